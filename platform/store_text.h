// The text of the browser's store: one JSON object of keys, as the page keeps it in local storage
// ({"TopScore": 1234, "userlanguage": "English", ...}). Reading it mends what no copy of the game
// writes, entry by entry, so that one bad value never costs the others.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<int, std::string>;
using StoreValues = std::map<std::string, StoreValue, std::less<>>;

struct StoreText {
    // The entries the store can hold: whole numbers of the game's range and texts.
    StoreValues values;
    // One phrase for each entry that was mended or left out ("TopScore held the text \"600\";
    // read as 600", "Music held null; left out"); empty when every entry was sound.
    std::vector<std::string> mended;
    // Why the text is not a whole JSON object (empty when it is); values then holds the entries
    // read before the damage.
    std::string damage;
};

// Reads text. An entry whose value is a whole number within the game's integers, or a text,
// is kept as it is; anything else is left out, except under a key growing(key) calls only-growing
// (a best score, a record), whose value is read as the number it holds where it holds one (the
// text "600" as 600, 60.5 as 60) and which is never below 0. A value or key holding a lone UTF-16
// surrogate (as JSON.stringify writes "\ud800") is left out on its own.
StoreText ReadStoreText(std::string_view text,
                        const std::function<bool(std::string_view key)>& growing);

// The JSON text of values, as ReadStoreText reads it back (bytes that are not UTF-8 become U+FFFD).
std::string WriteStoreText(const StoreValues& values);

}  // namespace engine
