/*
 * Holds the simulator's commands, state fields and invariants, and reads typed values out of a
 * scenario line. Registrar objects fill the three lists as their files are initialized; a run then
 * looks a command up by name, and its handler pulls its values through the readers here. Those
 * check presence, JSON type and range before they convert, and throw a SimError naming the field
 * on a mismatch, so a bad value is refused rather than cut to fit.
 */
#include "app/sim/sim_registry.h"

#include <algorithm>
#include <climits>
#include <map>

namespace tessaly_app::sim {

namespace {
// The lists are static inside functions, so each is built on first use: a registrar may run before
// this file's own globals are initialized.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}
std::vector<StateField>& Fields() {
    static std::vector<StateField> fields;
    return fields;
}
std::vector<InvariantEntry>& InvariantList() {
    static std::vector<InvariantEntry> invariants;
    return invariants;
}
}  // namespace

void AddCommand(Command command) {
    std::string name = command.name;
    Commands()[name] = std::move(command);
}

const Command* FindCommand(const std::string& name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : &it->second;
}

void AddStateField(StateField field) {
    auto& fields = Fields();
    fields.push_back(std::move(field));
    // Sorted again at each addition, as registration order across files is not fixed; the stable
    // sort keeps fields of equal order as they were added.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const StateField& a, const StateField& b) { return a.order < b.order; });
}

const std::vector<StateField>& StateFields() {
    return Fields();
}

void AddInvariant(InvariantEntry entry) {
    InvariantList().push_back(std::move(entry));
}

const std::vector<InvariantEntry>& Invariants() {
    return InvariantList();
}

const Json& Field(const Json& line, const char* name) {
    auto it = line.find(name);
    if (it == line.end())
        throw SimError(std::string("missing field \"") + name + "\"");
    return *it;
}

bool IsWholeNumber(const Json& v, int64_t min, int64_t max) {
    // Non-negative numbers are parsed as unsigned. Read as int64_t, 18446744073709551615 would
    // become -1 and could pass, so it is compared unsigned; a negative max is ruled out first
    // because its cast would be huge.
    if (v.is_number_unsigned())
        return max >= 0 && v.get<uint64_t>() <= static_cast<uint64_t>(max) &&
               (min <= 0 || v.get<uint64_t>() >= static_cast<uint64_t>(min));
    return v.is_number_integer() && v.get<int64_t>() >= min && v.get<int64_t>() <= max;
}

int IntField(const Json& line, const char* name) {
    const Json& v = Field(line, name);
    if (!IsWholeNumber(v, INT_MIN, INT_MAX))
        throw SimError(std::string("field \"") + name + "\" must be a whole number");
    return v.get<int>();
}

int IntField(const Json& line, const char* name, int min, int max) {
    const Json& v = Field(line, name);
    if (!IsWholeNumber(v, min, max))
        throw SimError(std::string("field \"") + name + "\" must be a whole number from " +
                       std::to_string(min) + " to " + std::to_string(max));
    return v.get<int>();
}

double NumberField(const Json& line, const char* name) {
    const Json& v = Field(line, name);
    if (!v.is_number())
        throw SimError(std::string("field \"") + name + "\" must be a number");
    return v.get<double>();
}

double NumberField(const Json& line, const char* name, double min, double max) {
    const Json& v = Field(line, name);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) {
        auto text = [](double d) {
            std::string t = std::to_string(d);
            // Six decimals lose their trailing zeros: "0.500000" becomes "0.5", and "10.000000"
            // becomes "10." and then "10".
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.')
                t.pop_back();
            return t;
        };
        throw SimError(std::string("field \"") + name + "\" must be a number from " + text(min) +
                       " to " + text(max));
    }
    return v.get<double>();
}

bool BoolField(const Json& line, const char* name) {
    const Json& v = Field(line, name);
    if (!v.is_boolean())
        throw SimError(std::string("field \"") + name + "\" must be true or false");
    return v.get<bool>();
}

std::string StringField(const Json& line, const char* name) {
    const Json& v = Field(line, name);
    if (!v.is_string())
        throw SimError(std::string("field \"") + name + "\" must be a string");
    return v.get<std::string>();
}

int LevelOf(const Json& value, const char* name) {
    if (!IsWholeNumber(value, 1, 7))
        throw SimError(std::string("field \"") + name + "\" must hold levels 1 to 7");
    return value.get<int>() - 1;
}

}  // namespace tessaly_app::sim
