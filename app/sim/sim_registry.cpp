#include "app/sim/sim_registry.h"

#include <algorithm>
#include <map>

namespace tessaly_app::sim {

namespace {
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}
std::vector<StateField>& Fields() {
    static std::vector<StateField> fields;
    return fields;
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
    std::stable_sort(fields.begin(), fields.end(),
                     [](const StateField& a, const StateField& b) { return a.order < b.order; });
}

const std::vector<StateField>& StateFields() {
    return Fields();
}

const Json& Field(const Json& line, const char* name) {
    auto it = line.find(name);
    if (it == line.end())
        throw SimError(std::string("missing field \"") + name + "\"");
    return *it;
}

int IntField(const Json& line, const char* name) {
    const Json& v = Field(line, name);
    if (!v.is_number_integer())
        throw SimError(std::string("field \"") + name + "\" must be a whole number");
    return v.get<int>();
}

double NumberField(const Json& line, const char* name) {
    const Json& v = Field(line, name);
    if (!v.is_number())
        throw SimError(std::string("field \"") + name + "\" must be a number");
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
    if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 7)
        throw SimError(std::string("field \"") + name + "\" must hold levels 1 to 7");
    return value.get<int>() - 1;
}

}  // namespace tessaly_app::sim
