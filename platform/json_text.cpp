#include "platform/json_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Follows where the reader is (the key of each open object, the index in each open array) and
// keeps what it says when it stops.
struct WhereReader : nlohmann::json_sax<Json> {
    struct Level {
        bool object;
        std::string key;
        size_t index = 0;
        bool keyRead = false;  // an object's key is read and its value not yet
    };
    std::string_view text;
    std::vector<Level> levels;
    std::string why;

    // The token the reader stopped on: the characters around byte position that belong to it.
    std::string TokenAt(size_t position) const {
        auto apart = [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':' ||
                   c == '[' || c == ']' || c == '{' || c == '}';
        };
        size_t end = std::min(position, text.size());
        if (end > 0 && apart(text[end - 1])) {
            // Stopped on a delimiter: what came right before it, else the delimiter itself.
            size_t begin = end - 1;
            while (begin > 0 && !apart(text[begin - 1]))
                --begin;
            return begin < end - 1 ? std::string(text.substr(begin, end - 1 - begin))
                                   : std::string(1, text[end - 1]);
        }
        size_t begin = end, stop = end;
        while (begin > 0 && !apart(text[begin - 1]))
            --begin;
        while (stop < text.size() && !apart(text[stop]))
            ++stop;
        return std::string(text.substr(begin, stop - begin));
    }

    // A value ends: the next one in an array has the next index.
    bool Value() {
        if (!levels.empty() && !levels.back().object)
            ++levels.back().index;
        if (!levels.empty())
            levels.back().keyRead = false;
        return true;
    }
    std::string Where() const {
        std::string path;
        for (const Level& level : levels)
            path += level.object ? (path.empty() ? "" : ".") + level.key
                                 : "[" + std::to_string(level.index) + "]";
        return path.empty() ? std::string() : "\"" + path + "\": ";
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        levels.push_back({true, "", 0});
        return true;
    }
    bool key(string_t& name) override {
        levels.back().key = name;
        levels.back().keyRead = true;
        return true;
    }
    bool end_object() override {
        levels.pop_back();
        return Value();
    }
    bool start_array(std::size_t) override {
        levels.push_back({false, "", 0});
        return true;
    }
    bool end_array() override {
        levels.pop_back();
        return Value();
    }
    bool parse_error(std::size_t position, const std::string& /*last*/,
                     const nlohmann::detail::exception& error) override {
        constexpr size_t kShown = 24;
        const bool ended = position > text.size();
        const std::string token = ended ? std::string() : TokenAt(position);
        const std::string shown = token.size() <= kShown
                                      ? token
                                      : token.substr(0, kShown) + "\xE2\x80\xA6 (" +
                                            std::to_string(token.size()) + " characters)";
        // out_of_range.406: a number the reader cannot hold.
        const std::string at = " (at byte " + std::to_string(position) + ")";
        if (error.id == 406)
            why = Where() + shown + " is a number beyond what a double holds";
        else if (token.empty())
            why = "the text ends early";
        else if (levels.empty() || !levels.back().object || levels.back().keyRead)
            why = Where() + shown + " is not a JSON value" + at;
        else
            why = shown + " stands where a key or the end of an object belongs" + at;
        return false;
    }
};

}  // namespace

std::string WhyNotJson(std::string_view text) {
    WhereReader reader;
    reader.text = text;
    if (Json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true))
        return {};
    return reader.why.empty() ? "not JSON" : reader.why;
}

}  // namespace engine
