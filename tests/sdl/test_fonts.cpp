// Fonts: the script a text needs, and missing font files.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/sdl/text_cache.h"

using engine::LogCapture;
using engine::sdl::Fonts;
using engine::sdl::Script;
using engine::sdl::ScriptOf;
using engine::sdl::TextCache;

namespace {

// One Han letter outweighs any Latin around it, and kana outweigh Han, so the order of these
// checks matters for mixed text. The last case holds the first two bytes of the three-byte 最 (E6
// 9C 80): a decoder that accepted the cut-off sequence could answer Chinese instead of Latin.
TEST(ScriptOfText, PicksTheFontFamilyByTheLettersUsed) {
    struct Case {
        const char* text;
        Script script;
    };
    const Case cases[] = {
        {"", Script::Latin},
        {"Best score", Script::Latin},
        {"Meilleur résultat", Script::Latin},
        {"Лучший счёт", Script::Latin},  // DejaVu covers Cyrillic
        {"Καλύτερο", Script::Latin},     // and Greek
        {"最高分", Script::Chinese},
        {"最高スコア", Script::Japanese},  // kana make kanji Japanese
        {"최고 점수", Script::Korean},
        {"Score: 最高", Script::Chinese},
        {"\xE6\x9C", Script::Latin},  // a cut-off sequence is not a letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptOf(c.text), c.script) << c.text;
}

// Gives each test an empty font folder of its own, so the fonts installed on the machine cannot
// satisfy a lookup that should fail.
class MissingFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() /
            ("tessaly-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and test name give the same path in a later run, so leftovers of an
        // aborted run go first; a folder that is not there is no error.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // remove_all deletes a symbolic link itself, not its target, so the installed font linked by a
    // test survives.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Counts lines, not mentions: an error line naming both packages counts once for each of them.
    int LinesNaming(const LogCapture& log, const std::string& package) {
        int n = 0;
        for (auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error &&
                line.text.find(package) != std::string::npos)
                ++n;
        return n;
    }
    std::filesystem::path dir;
};

TEST_F(MissingFonts, NoFontAtAllNamesBothPackagesOnceAndDrawsNothing) {
    // Capturing starts before Fonts is built, so an error logged by its constructor would be
    // counted too.
    LogCapture log;
    Fonts fonts({dir});
    EXPECT_EQ(fonts.Get(Script::Latin, false, 20), nullptr);
    // A second size misses the same file again, yet the count below must stay at one line.
    EXPECT_EQ(fonts.Get(Script::Latin, false, 30), nullptr);
    EXPECT_EQ(fonts.Get(Script::Japanese, true, 20), nullptr);
    EXPECT_EQ(LinesNaming(log, "fonts-dejavu-core"), 1);
    EXPECT_EQ(LinesNaming(log, "fonts-noto-cjk"), 1);
}

TEST_F(MissingFonts, WithoutTheCjkFontCjkTextFallsBackToTheLatinFont) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(system))
        GTEST_FAIL() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    // Only the regular face is linked, so the bold request below has no file of its own to open.
    std::filesystem::create_symlink(system, dir / "DejaVuSans.ttf");
    LogCapture log;
    Fonts fonts({dir});
    EXPECT_NE(fonts.Get(Script::Latin, false, 20), nullptr);
    EXPECT_NE(fonts.Get(Script::Chinese, false, 20), nullptr) << "falls back rather than nothing";
    EXPECT_NE(fonts.Get(Script::Latin, true, 20), nullptr) << "bold made from the regular face";
    EXPECT_EQ(LinesNaming(log, "fonts-noto-cjk"), 1);
    EXPECT_EQ(LinesNaming(log, "fonts-dejavu-core"), 0);
}

TEST(SystemFonts, BothFamiliesAreFoundOnThisMachine) {
    Fonts fonts;
    for (Script s : {Script::Latin, Script::Chinese, Script::Japanese, Script::Korean})
        for (bool bold : {false, true})
            EXPECT_NE(fonts.Get(s, bold, 24), nullptr)
                << "script " << static_cast<int>(s) << (bold ? " bold" : "")
                << ": install fonts-dejavu-core and fonts-noto-cjk";
}

// A score drawn anew at every move makes a picture as wide as its box each time; the ones that
// no frame shows any more go once the cache passes its budget, the texts still shown stay.
TEST(TextCacheBudget, PassingScoresAreLetGoAndTextsInUseStay) {
    Fonts fonts;
    if (!fonts.Get(Script::Latin, false, 24))
        GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    // The software renderer draws into this surface, so the test needs no window.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner block ends the cache before SDL_DestroyRenderer, which frees the renderer's
        // textures itself; a cache living longer would be left with dangling ones.
        TextCache cache(renderer, fonts);
        // The serial stands for this one drawing of the label: if it changed in a later frame, the
        // label was dropped and drawn again while still in use.
        const uint64_t label = cache.Get("Score", 19, false, 200, 0).serial;
        constexpr int kMoves = 100, kFramesPerMove = 30;
        long scoreBytes = 0;
        for (int frame = 0; frame < kMoves * kFramesPerMove; ++frame) {
            EXPECT_EQ(cache.Get("Score", 19, false, 200, 0).serial, label) << "frame " << frame;
            // Integer division holds a score for 30 frames: frames 0 to 29 show "0", frame 30
            // shows "30" and the last, 2999, shows "2970".
            const TextCache::Entry& score =
                cache.Get(std::to_string(frame / kFramesPerMove * 30), 62, false, 320, 0);
            ASSERT_NE(score.texture, nullptr);
            // Four bytes a pixel; the value left after the loop is the size of the last score,
            // used in the bound below.
            scoreBytes = static_cast<long>(score.width) * score.height * 4;
            cache.EndFrame();
        }
        // The budget, and beyond it at most what the last frame drew.
        EXPECT_LE(cache.bytes(), TextCache::kKeepBytes + scoreBytes) << cache.size() << " texts";
        EXPECT_GT(cache.releasedBytes(), 0);
        // With nothing released there would be 101 texts, the label and 100 scores; fewer than 25
        // may remain.
        EXPECT_LT(cache.size(), static_cast<size_t>(kMoves / 4));
        // A text that was let go is drawn again when it is asked for.
        const TextCache::Entry& again = cache.Get("0", 62, false, 320, 0);
        EXPECT_NE(again.texture, nullptr);
        EXPECT_GT(again.width, 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
