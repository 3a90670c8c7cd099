// The local localization service: its text files, fallbacks and the labels bound to keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/sim/local_localization.h"
#include "platform/sim/string_table.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

// Follows a text from its file to a label on the screen. The parser is tried first on strings
// alone; then the service reads whole folders and answers a key from the current language, else
// from English, else with the key itself; last come labels that take their text from the service.
// Faults in the files are collected, not thrown, and are read back from the parser's list, the
// service's problems() or the captured log. A service gets its folder and options when it is
// built, so the tests write their files first.
LocalizationOptions In(const std::filesystem::path& dir, std::vector<std::string> required = {}) {
    LocalizationOptions o;
    o.dir = dir;
    o.requiredKeys = std::move(required);
    return o;
}

// A folder of its own under the system's temporary folder, removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device r;
        path = std::filesystem::temp_directory_path() /
               ("tessaly-i18n-" + std::to_string(r()) + std::to_string(r()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error_code form does not throw, which a destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void Write(const std::string& name, const std::string& contents) const {
        // Binary mode keeps the bytes as given, and the temporary stream closes here, so the file
        // is complete when Write returns.
        std::ofstream(path / name, std::ios::binary) << contents;
    }
};

TEST(StringTable, ReadsKeysTextsEscapesAndTheNativeName) {
    std::vector<std::string> problems;
    // The text begins with a byte order mark and mixes both kinds of line end, and the parser has
    // to take both. The literal is split after \xA7 because the "a" that follows is a hex digit
    // and would be read as part of the escape.
    StringTable t = ParseStringTable(
        "\xEF\xBB\xBF# comment\r\n@native = Fran\xC3\xA7"
        "ais\n\n  TxtBest  =  Record  \n"
        "TxtHelp = one\\ntwo\\\\three\\tfour\nEq = a = b\n",
        "French.txt", problems);
    // The part after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(t.nativeName,
              "Fran\xC3\xA7"
              "ais");
    EXPECT_EQ(t.texts.at("TxtBest"), "Record");
    EXPECT_EQ(t.texts.at("TxtHelp"), "one\ntwo\\three\tfour");
    // The first equals sign ends the key, and later ones belong to the text.
    EXPECT_EQ(t.texts.at("Eq"), "a = b");
    // Comments and blank lines count too: comment 1, @native 2, blank 3, TxtBest 4.
    EXPECT_EQ(t.lines.at("TxtBest"), 4);
}

TEST(StringTable, ReportsEachMalformedLineWithFileAndLine) {
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"no equals sign here", "no \"=\""},
        {" = text without key", "is not a key"},
        {"Bad key = text", "is not a key"},
        {"TxtBest =   ", "is empty"},
        {"TxtBest = back\\qslash", "unknown escape \\q"},
        {"TxtBest = trailing\\", "lone \\"},
        {"TxtBest = bad \xC3\x28 bytes", "not valid UTF-8"},
        {"TxtBest = overlong \xC0\xAF", "not valid UTF-8"},
        {"@colour = red", "unknown setting @colour"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        StringTable t =
            ParseStringTable(std::string("Good = yes\n") + c.line + "\n", "X.txt", problems);
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_NE(problems[0].find("X.txt:2: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(t.texts.count("Good"), 1u) << "a bad line must not spoil the good ones";
        EXPECT_EQ(t.texts.count("TxtBest"), 0u) << c.line;
    }
    std::vector<std::string> problems;
    // A repeated key keeps its first text, and the report names both lines.
    StringTable t = ParseStringTable("A = first\nA = second\n", "X.txt", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("X.txt:2: key A repeats line 1"), std::string::npos);
    EXPECT_EQ(t.texts.at("A"), "first");
}

TEST(LocalLocalization, ShippedTextsLoadWithoutProblems) {
    LogCapture log;
    LocalLocalization l(In(TESSALY_SOURCE_DIR "/data/i18n"));
    EXPECT_TRUE(l.problems().empty()) << l.problems().front();
    EXPECT_EQ(l.CurrentLanguage(), "English");
    for (const auto& language : l.Languages()) {
        ASSERT_TRUE(l.ChangeLanguage(language));
        EXPECT_EQ(l.GetText("AppName"), "Tessaly") << language;
        EXPECT_NE(l.NativeName(language), "") << language;
    }
}

// French ends up short of three keys: TxtScore because its line has no equals sign, TxtBomb
// because it is absent, and TxtGameOver because the options require it. TxtTypo is unknown since
// English has no such key. English itself lacks only TxtGameOver. Empty.txt is reported and left
// out of the languages, and notes.md is passed over.
TEST(LocalLocalization, DamagedFilesAreReportedAndMissingTextsFallBackToEnglish) {
    TempDir dir;
    dir.Write("English.txt", "TxtBest = Best\nTxtScore = Score\nTxtBomb = Bomb\n");
    dir.Write("French.txt", "TxtBest = Record\nTxtScore Score\nTxtTypo = x\n");
    dir.Write("Empty.txt", "");
    dir.Write("notes.md", "not a language");
    LogCapture log;
    LocalLocalization l(In(dir.path, {"TxtGameOver"}));

    auto reported = [&](const std::string& fragment) {
        int n = 0;
        // Each matching line adds 1, so comparing the count with 1 also catches a report written
        // twice.
        for (auto& line : log.Lines())
            n += line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos;
        return n;
    };
    std::string french = (dir.path / "French.txt").string();
    EXPECT_EQ(reported(french + ":2: no \"=\""), 1);
    EXPECT_EQ(reported(french + ": 3 missing keys (English used): TxtBomb, TxtGameOver, TxtScore"),
              1);
    EXPECT_EQ(reported(french + ":3: unknown key TxtTypo"), 1);
    EXPECT_EQ(reported((dir.path / "English.txt").string() + ": 1 missing key (keys shown)"), 1);
    EXPECT_EQ(reported("Empty.txt: cannot be read or is empty"), 1);
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English", "French"}));

    ASSERT_TRUE(l.ChangeLanguage("French"));
    EXPECT_EQ(l.GetText("TxtBest"), "Record");
    EXPECT_EQ(l.GetText("TxtScore"), "Score") << "a text French lacks comes from English";
    // Neither French nor English has this text, so the last resort is the key.
    EXPECT_EQ(l.GetText("TxtGameOver"), "TxtGameOver") << "never an empty label";
}

// A language file that is a FIFO, a link to a device or far too large is left out with one line
// each, without waiting on it, in both ways of starting.
TEST(LocalLocalization, OnlyRegularTextFilesOfASaneSizeAreRead) {
    for (const bool all : {true, false}) {
        TempDir dir;
        dir.Write("English.txt", "TxtBest = Best\n");
        // Opening a pipe for reading waits for a writer, and none ever comes here, so a service
        // that simply opened it would hang the test.
        ASSERT_EQ(::mkfifo((dir.path / "Zzz.txt").c_str(), 0644), 0);
        // The device behind this link delivers bytes without end, so reading it to the end would
        // never finish.
        std::filesystem::create_symlink("/dev/zero", dir.path / "French.txt");
        // The text alone fills the limit, and the ten characters before it take the file just
        // over.
        dir.Write("German.txt",
                  "TxtBest = " + std::string(LocalLocalization::kMaxTextFileBytes, 'x'));
        LogCapture log;
        LocalizationOptions options = In(dir.path);
        options.readAllAtStart = all;
        LocalLocalization l(options);
        EXPECT_EQ(l.problems().size(), 3u) << all;
        for (const char* name : {"Zzz.txt", "French.txt", "German.txt"}) {
            int said = 0;
            for (const std::string& p : l.problems())
                said += p.find(name) != std::string::npos;
            EXPECT_EQ(said, 1) << name;
        }
        EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English"}));
        EXPECT_FALSE(l.ChangeLanguage("French"));
        EXPECT_EQ(l.GetText("TxtBest"), "Best");
    }
}

// A page's start: only English is parsed; the names come from the "@native" lines, and a
// language is parsed (its problems reported) when it is switched to.
TEST(LocalLocalization, ReadingOneLanguageAtStartAnswersAsReadingAll) {
    TempDir dir;
    dir.Write("English.txt", "@native = English\nTxtBest = Best\nTxtScore = Score\n");
    // A byte order mark and blanks in front of @native must not hide the name from the quick look
    // at the file.
    dir.Write("French.txt", "\xEF\xBB\xBF  @native = Français\nTxtBest = Record\nTxtTypo = x\n");
    dir.Write("German.txt", "TxtBest = Rekord\nTxtScore = Punkte\n");
    dir.Write("Empty.txt", "");
    LogCapture log;
    LocalizationOptions options = In(dir.path);
    options.readAllAtStart = false;
    LocalLocalization l(options);
    EXPECT_TRUE(l.problems().empty()) << "only English is read, and it is sound";
    // Empty is still listed, unlike after a full read, because nobody has parsed it yet.
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"Empty", "English", "French", "German"}));
    EXPECT_TRUE(l.HasLanguage("French"));
    EXPECT_EQ(l.NativeName("French"), "Français");
    EXPECT_EQ(l.NativeName("German"), "German") << "no @native line";
    EXPECT_TRUE(l.problems().empty()) << "names are read without parsing the files";

    ASSERT_TRUE(l.ChangeLanguage("French"));
    EXPECT_EQ(l.GetText("TxtBest"), "Record");
    EXPECT_EQ(l.GetText("TxtScore"), "Score") << "from English";
    EXPECT_EQ(l.NativeName("French"), "Français");
    ASSERT_EQ(l.problems().size(), 2u);  // French: TxtScore missing, TxtTypo unknown
    EXPECT_NE(l.problems()[1].find("unknown key TxtTypo"), std::string::npos);

    // The failed switch also strikes Empty from the languages and leaves French in use.
    EXPECT_FALSE(l.ChangeLanguage("Empty")) << "a file without texts is found out when asked";
    EXPECT_FALSE(l.HasLanguage("Empty"));
    EXPECT_EQ(l.CurrentLanguage(), "French");
    ASSERT_TRUE(l.ChangeLanguage("German"));
    EXPECT_EQ(l.GetText("TxtScore"), "Punkte");
}

TEST(LocalLocalization, AMissingFolderOrFallbackStillAnswersEveryKey) {
    LogCapture log;
    LocalLocalization none(In("/nonexistent/tessaly/i18n"));
    // The missing folder is one problem in all, not one for each language or key.
    EXPECT_EQ(none.problems().size(), 1u);
    EXPECT_EQ(none.GetText("TxtBest"), "TxtBest");
    EXPECT_FALSE(none.ChangeLanguage("French"));

    TempDir dir;
    dir.Write("German.txt", "TxtBest = Rekord\n");
    LocalLocalization noEnglish(In(dir.path));
    EXPECT_TRUE(log.Contains("English.txt is missing"));
    // With no English to start in, the service takes the one language it found.
    EXPECT_EQ(noEnglish.CurrentLanguage(), "German");
    EXPECT_EQ(noEnglish.GetText("TxtBest"), "Rekord");
}

class BoundTexts : public ::testing::Test {
  protected:
    TempDir dir;
    HeadlessBackend backend;
    Engine engine{backend};
    std::unique_ptr<LocalLocalization> l;

    void SetUp() override {
        // The files come before the service that reads them, and the service is handed to the
        // engine before a scene loads, so that labels find it when they start.
        dir.Write("English.txt", "TxtBest = Best\nTxtScore = Score\n");
        dir.Write("German.txt", "TxtBest = Rekord\nTxtScore = Punkte\n");
        l = std::make_unique<LocalLocalization>(In(dir.path));
        engine.services().localization = l.get();
    }
    Text& Label(const std::string& key, GameObject* parent = nullptr) {
        GameObject& o = engine.CreateObject(key, parent);
        Text& t = o.AddComponent<Text>();
        // The key is set after the component has been added, so the label cannot look up its text
        // during AddComponent. The object is named after its key, which lets a test find it by
        // that name.
        o.AddComponent<LocalizedText>().key = key;
        return t;
    }
};

TEST_F(BoundTexts, EveryBoundLabelFollowsALanguageChangeAtOnce) {
    Text* best = nullptr;
    Text* hidden = nullptr;
    engine.RegisterScene("S", [&](Engine& e) {
        best = &Label("TxtBest");
        GameObject& panel = e.CreateObject("Panel");
        // The panel is closed before its label is made, so the label has never been active when
        // its text is checked.
        panel.SetActive(false);
        hidden = &Label("TxtScore", &panel);
    });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    EXPECT_EQ(best->text, "Best");
    EXPECT_EQ(hidden->text, "Score") << "a label in a closed panel starts in the language too";

    ASSERT_TRUE(l->ChangeLanguage("German"));
    // No frame runs between the change and these checks, so ChangeLanguage itself must write the
    // new texts, in the closed panel too.
    EXPECT_EQ(best->text, "Rekord");
    EXPECT_EQ(hidden->text, "Punkte");

    LogCapture log;
    EXPECT_FALSE(l->ChangeLanguage("Klingon"));
    EXPECT_EQ(l->CurrentLanguage(), "German");
    EXPECT_EQ(best->text, "Rekord");
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Localization: no texts for language \"Klingon\"; keeping German"),
              1);
}

TEST_F(BoundTexts, ARemovedLabelIsNoLongerRefreshed) {
    engine.RegisterScene("S", [&](Engine&) { Label("TxtBest"); });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    GameObject* label = engine.Find("TxtBest");
    engine.Destroy(label);
    // The frame lets the removal take place before the language changes.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.Find("TxtBest"), nullptr);
    EXPECT_TRUE(l->ChangeLanguage("German"));  // would touch the removed label under ASan
}

// The engine gets no localization service here. The log capture has to exist before the scene
// loads, as that is when the label reports the lack.
TEST(LocalizedTextAlone, WithoutAServiceTheLabelShowsItsKey) {
    HeadlessBackend backend;
    Engine engine{backend};
    LogCapture log;
    Text* t = nullptr;
    engine.RegisterScene("S", [&](Engine& e) {
        GameObject& o = e.CreateObject("Label");
        t = &o.AddComponent<Text>();
        o.AddComponent<LocalizedText>().key = "TxtBest";
    });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    EXPECT_EQ(t->text, "TxtBest");
    EXPECT_TRUE(log.Contains("no localization service"));
}

}  // namespace
