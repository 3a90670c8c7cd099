// The browser's store text: each entry the game cannot use is mended or left out alone, a damaged
// text gives what it holds before the damage, and what is written reads back the same.
#include "platform/store_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

bool Growing(std::string_view key) {
    return key == "TopScore" || key == "StatsMerges";
}

TEST(StoreText, EachBadEntryIsMendedOrLeftOutAlone) {
    struct Case {
        const char* text;
        StoreValues values;
        size_t mended;
    } cases[] = {
        {R"({"TopScore":1234,"userlanguage":"English","Music":0})",
         {{"Music", 0}, {"TopScore", 1234}, {"userlanguage", "English"}},
         0},
        // A growing key holds the number it shows; it is never below 0 nor beyond an int.
        {R"({"TopScore":"600","StatsMerges":60.5})", {{"StatsMerges", 60}, {"TopScore", 600}}, 2},
        {R"({"TopScore":1e30,"StatsMerges":null,"Music":1})", {{"Music", 1}}, 2},
        {R"({"TopScore":-5,"StatsMerges":"many"})", {}, 2},
        {R"({"TopScore":4294967296})", {}, 1},
        // Any other key: a whole number of the game's or a text, else left out.
        {R"({"Music":1.5,"Sound":true,"Startstimes":9999999999,"Adstimes":[1]})", {}, 4},
        // A lone surrogate, as JSON.stringify writes one, costs its own entry only; a pair and an
        // escaped backslash before a "u" are sound.
        {R"({"TopScore":60,"userlanguage":"\ud800","Music":1,"Face":"\ud83d\ude00",)"
         R"("Path":"a\\ud800","\udc00":2})",
         {{"Face", "\xF0\x9F\x98\x80"}, {"Music", 1}, {"Path", "a\\ud800"}, {"TopScore", 60}},
         2},
    };
    for (const Case& c : cases) {
        StoreText read = ReadStoreText(c.text, Growing);
        EXPECT_EQ(read.values, c.values) << c.text;
        EXPECT_EQ(read.mended.size(), c.mended) << c.text;
        EXPECT_EQ(read.damage, "") << c.text;
    }
}

TEST(StoreText, ADamagedTextGivesTheEntriesBeforeTheDamage) {
    StoreText cut = ReadStoreText(R"({"TopScore":60,"Music":1,"userlanguage":"Fren)", Growing);
    EXPECT_EQ(cut.values, (StoreValues{{"Music", 1}, {"TopScore", 60}}));
    EXPECT_EQ(cut.damage, "the text ends early");
    for (const char* other : {"[1,2]", "42", "", "nothing"}) {
        StoreText read = ReadStoreText(other, Growing);
        EXPECT_TRUE(read.values.empty()) << other;
        EXPECT_NE(read.damage, "") << other;
    }
}

TEST(StoreText, WhatIsWrittenReadsBackTheSame) {
    const StoreValues values{{"TopScore", 2147483647},
                             {"Min", -2147483647 - 1},
                             {"userlanguage",
                              "Fran\xC3\xA7"
                              "ais"},
                             {"Quote", "\"\\\n"}};
    StoreText read = ReadStoreText(WriteStoreText(values), Growing);
    EXPECT_EQ(read.values, values);
    EXPECT_TRUE(read.mended.empty());
    // Bytes that are not UTF-8 are written as U+FFFD, never as a text no reader takes.
    EXPECT_EQ(std::get<std::string>(
                  ReadStoreText(WriteStoreText({{"x", "\xFF"}}), Growing).values.at("x")),
              "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
