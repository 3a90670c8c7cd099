// Saying what is wrong with a text that should be JSON, for the lines that report it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Why text is not JSON, and where: the key whose value the reader was on, and what it read there
// ("\"score\": 1e400 is a number beyond what a double holds", "\"score\": NaN is not a JSON
// value", "at byte 9: the text ends early"). A very long token is cut short with its length
// ("123456789012345678901234… (100000 characters)"). Empty when text is JSON.
std::string WhyNotJson(std::string_view text);

}  // namespace engine
