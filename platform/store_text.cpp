/*
 * Converts the store's JSON text to a map of ints and strings and back, keeping as many entries as
 * it can. ReadStoreText first has WithoutLoneSurrogates swap lone surrogate escapes for a
 * sentinel, then lets TopLevel collect the top-level members up to the first damage, and finally
 * judges each collected entry: kept, converted, or left out with a phrase in mended. Among
 * repeated keys the last entry decides, even when it is one that gets left out. WriteStoreText
 * does the reverse without any checks of its own.
 */
#include "platform/store_text.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/json_text.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// What a lone surrogate becomes before the reader sees it: U+10FFFD, a code point of the last
// private plane that no text of the game holds, so that the entry holding it is found and left
// out on its own (the reader would refuse the whole text).
constexpr std::string_view kSentinelEscape = "\\udbff\\udffd";
// The UTF-8 bytes the reader makes of kSentinelEscape; the two must change together, or marked
// entries would pass as sound.
constexpr std::string_view kSentinel = "\xF4\x8F\xBF\xBD";

int HexAt(std::string_view text, size_t at) {
    // Checking the length first lets callers pass a position past the end and simply get -1.
    if (at + 4 > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// text with each lone surrogate escape inside its strings replaced by kSentinelEscape.
std::string WithoutLoneSurrogates(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Escapes are consumed whole further down, so an escaped quote never reaches this toggle
        // and cannot end the string early.
        if (!inString || c != '\\') {
            inString = c == '"' ? !inString : inString;
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == 'u') {
            const int code = HexAt(text, i + 2);
            const bool high = code >= 0xD800 && code <= 0xDBFF;
            const bool low = code >= 0xDC00 && code <= 0xDFFF;
            // substr throws when its start lies past the end, but a valid high surrogate means the
            // six characters from i exist, so i + 6 is at most the size.
            if (high && text.substr(i + 6, 2) == "\\u" && HexAt(text, i + 8) >= 0xDC00 &&
                HexAt(text, i + 8) <= 0xDFFF) {
                out.append(text.substr(i, 12));  // a whole pair
                // The loop's own ++i adds the twelfth step.
                i += 11;
                continue;
            }
            if (high || low) {
                out += kSentinelEscape;
                i += 5;
                continue;
            }
        }
        out.append(text.substr(i, 2));  // any other escape, or a stray backslash at the end
        ++i;
    }
    return out;
}

// The members of the top-level object, in order, each value whole (a nested value as an empty
// object or array: the store holds none). Stops at the first damage.
struct TopLevel : nlohmann::json_sax<Json> {
    // A list rather than a map, so that repeated keys survive for ReadStoreText to judge in order.
    std::vector<std::pair<std::string, Json>> entries;
    std::string member;  // the key of the member being read
    int depth = 0;
    bool notAnObject = false;

    bool Scalar(Json value) {
        if (depth == 0) {
            // Returning false makes the parser stop; here the whole text is a bare value such as
            // 5.
            notAnObject = true;
            return false;
        }
        if (depth == 1)
            entries.emplace_back(member, std::move(value));
        return true;
    }
    bool Open(Json empty) {
        if (depth == 0 && !empty.is_object()) {
            notAnObject = true;
            return false;
        }
        // Recorded before depth grows: in {"a": {"b": 1}} a is stored as an empty object at depth
        // 1, and b at depth 2 is skipped.
        if (depth == 1)
            entries.emplace_back(member, std::move(empty));
        ++depth;
        return true;
    }
    bool null() override { return Scalar(nullptr); }
    bool boolean(bool v) override { return Scalar(v); }
    bool number_integer(number_integer_t v) override { return Scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v); }
    bool string(string_t& v) override { return Scalar(v); }
    bool binary(binary_t&) override { return Scalar(nullptr); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& name) override {
        if (depth == 1)
            member = name;
        return true;
    }
    bool end_object() override {
        --depth;
        return true;
    }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override {
        --depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Ends the parse without an exception; the entries collected so far stay usable.
        return false;
    }
};

std::string Shown(const Json& value) {
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr size_t kLongest = 40;
    return text.size() <= kLongest ? text : text.substr(0, kLongest) + "\xE2\x80\xA6";
}

// The whole number a growing key's value holds: a whole number, a fraction (rounded down) or a
// text of one; nothing when it holds none within 0 and INT_MAX.
std::optional<int> RecordIn(const Json& value) {
    double number = NAN;
    if (value.is_number_integer()) {
        // The library counts unsigned values as integers too, so they are tested first: one above
        // INT64_MAX would come out wrong as int64_t.
        if (value.is_number_unsigned())
            return value.get<uint64_t>() <= INT_MAX ? std::optional<int>(value.get<int>())
                                                    : std::nullopt;
        const int64_t whole = value.get<int64_t>();
        return whole >= 0 && whole <= INT_MAX ? std::optional<int>(static_cast<int>(whole))
                                              : std::nullopt;
    }
    if (value.is_number_float()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        // (strtod, not from_chars: the browser's C++ library reads no floating point with it.)
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        // strtod skips leading spaces and would read an empty text as 0 with nothing left over, so
        // both are refused here.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
            return std::nullopt;
        number = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Tested before the cast, which is undefined out of range. 2147483647.5 still passes and
    // floors to INT_MAX; -0.5 is refused rather than rounded.
    if (!std::isfinite(number) || number < 0 || number >= static_cast<double>(INT_MAX) + 1)
        return std::nullopt;
    return static_cast<int>(std::floor(number));
}

}  // namespace

StoreText ReadStoreText(std::string_view text,
                        const std::function<bool(std::string_view key)>& growing) {
    StoreText result;
    const std::string clean = WithoutLoneSurrogates(text);
    TopLevel reader;
    if (!Json::sax_parse(clean, &reader, nlohmann::json::input_format_t::json, false)) {
        result.damage = reader.notAnObject ? "not a JSON object" : WhyNotJson(clean);
        // Guarantees a reason after a failed parse, since an empty damage means the text was
        // whole.
        if (result.damage.empty())
            result.damage = "not a JSON object";
    }
    for (const auto& entry : reader.entries) {
        const std::string& key = entry.first;
        const Json& value = entry.second;
        auto leftOut = [&](const std::string& why) {
            // Drops an earlier entry of the same key: {"Music": 1, "Music": null} yields no Music.
            result.values.erase(key);
            result.mended.push_back(key + " " + why + "; left out");
        };
        if (key.find(kSentinel) != std::string::npos) {
            result.mended.push_back("a key holding a lone surrogate; left out");
            continue;
        }
        if (value.is_string() &&
            value.get_ref<const std::string&>().find(kSentinel) != std::string::npos) {
            leftOut("held a text with a lone surrogate");
            continue;
        }
        // Asked before any look at the type, so a growing key holding "600" is stored as the
        // number 600 and never as a text.
        if (growing(key)) {
            const std::optional<int> record = RecordIn(value);
            if (!record) {
                leftOut("held " + Shown(value) + ", no record of 0 or more");
            } else {
                if (!value.is_number_integer())
                    result.mended.push_back(key + " held " + Shown(value) + "; read as " +
                                            std::to_string(*record));
                result.values.insert_or_assign(key, *record);
            }
            continue;
        }
        // Outside growing keys nothing is converted: -5 is kept, while 3000000000 and 60.0 are
        // left out.
        if (value.is_string()) {
            result.values.insert_or_assign(key, value.get<std::string>());
        } else if (value.is_number_integer() && value.is_number_unsigned()
                       ? value.get<uint64_t>() <= INT_MAX
                       : value.is_number_integer() && value.get<int64_t>() >= INT_MIN &&
                             value.get<int64_t>() <= INT_MAX) {
            result.values.insert_or_assign(key, value.get<int>());
        } else {
            leftOut("held " + Shown(value) + ", neither a whole number of the game's nor a text");
        }
    }
    return result;
}

std::string WriteStoreText(const StoreValues& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value))
            doc[key] = *number;
        else
            doc[key] = std::get<std::string>(value);
    }
    // With replace, invalid UTF-8 becomes U+FFFD; the default handler would throw.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
