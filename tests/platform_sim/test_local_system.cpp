// The local device services: language and number format from the locale, the kept identifier,
// and the guarded opening of addresses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "platform/log.h"
#include "platform/service_error.h"
#include "platform/sim/local_system.h"

using namespace engine;

namespace {

// Sets up the surroundings of the device services by hand and checks what they answer: locale
// names, a map in place of the environment, a folder for the identifier, a script as the opener
// and a made-up process folder. SystemOptions carries these into a service when it is built, so a
// test that needs other surroundings builds another service. What a service did is then read from
// its return value, its records, the captured log or the files left in the folder.
SystemOptions Kept(const std::filesystem::path& dir) {
    SystemOptions o;
    o.dataDir = dir;
    return o;
}
// With record set, the service keeps opened addresses and clipboard text where a test can read
// them back through openedUrls() and clipboard().
SystemOptions Recording() {
    SystemOptions o;
    o.record = true;
    return o;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device r;
        // Two random numbers in the name keep test runs at the same time out of each other's
        // folders.
        path = std::filesystem::temp_directory_path() /
               ("tessaly-system-" + std::to_string(r()) + std::to_string(r()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error_code form reports a failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// An encoding or modifier after the locale does not change the answer. Chinese needs more than its
// language code: TW and HK give the traditional script, a bare zh the simplified one, and an
// explicit Hant outweighs the region CN.
TEST(LocalSystem, LanguageOfLocale) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"fr_FR.UTF-8", "French"},
        {"fr_CA", "French"},
        {"en_US.UTF-8", "English"},
        {"de_DE@euro", "German"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant-CN", "ChineseTraditional"},
        {"pt_BR", "Portuguese"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},
        {"nb_NO", "Norwegian"},
        {"tr_TR", "Turkish"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

// The region counts as well as the language: es_ES groups with a dot but es_MX with a comma, and
// pt_BR differs from pt_PT. The separator is a string and not a char because the no-break space
// and the Swiss quotation mark take two and three bytes in UTF-8.
TEST(LocalSystem, GroupSeparatorOfLocale) {
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        const char* locale;
        std::string separator;
    } cases[] = {
        {"en_US.UTF-8", ","},
        {"de_DE.UTF-8", "."},
        {"fr_FR.UTF-8", nbsp},
        {"es_ES", "."},
        {"es_MX", ","},
        {"pt_BR", "."},
        {"pt_PT", nbsp},
        {"ru_RU", nbsp},
        {"ja_JP", ","},
        {"de_CH", "\xE2\x80\x99"},
        {"C", ","},
        {"", ","},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupSeparatorOfLocale(c.locale), c.separator) << c.locale;
}

// LC_ALL outweighs the rest; then LC_MESSAGES decides the language and LC_NUMERIC the separator,
// with LANG last. In the second row that gives German texts with the English comma, though LANG is
// French. An empty variable counts as unset, so the fourth row falls through to LANG.
TEST(LocalSystem, TheLocaleVariablesAreReadInOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
        const char* separator;
    } cases[] = {
        {{{"LANG", "fr_FR.UTF-8"}}, "French", "\xC2\xA0"},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LC_NUMERIC", "en_US"}}, "German", ","},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ja_JP"}}, "Japanese", ","},
        {{{"LC_ALL", ""}, {"LANG", "de_DE"}}, "German", "."},
        {{}, "Unknown", ","},
    };
    for (const Case& c : cases) {
        SystemOptions o;
        // The returned pointer leads into the map of the case, which outlives the service built in
        // this round.
        o.getenv = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        LocalSystemServices s(o);
        EXPECT_EQ(s.DeviceLanguage(), c.language) << c.language;
        EXPECT_EQ(s.NumberGroupSeparator(), c.separator) << c.language;
    }
}

TEST(LocalSystem, TheDeviceIdentifierIsMadeOnceAndKept) {
    TempDir dir;
    std::string first;
    {
        LocalSystemServices s(Kept(dir.path));
        first = s.DeviceUniqueIdentifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(s.DeviceUniqueIdentifier(), first);
    }
    // The first service is gone by now, so only the file in the folder can carry the identifier
    // over.
    LocalSystemServices again(Kept(dir.path));
    EXPECT_EQ(again.DeviceUniqueIdentifier(), first) << "the next run reads the same identifier";
    // This one is not given the folder, so it must come up with an identifier of its own.
    LocalSystemServices elsewhere;
    EXPECT_NE(elsewhere.DeviceUniqueIdentifier(), first);

    // The temporary stream closes at the end of the statement, so the bad contents are on disk
    // before the next service reads them.
    std::ofstream(dir.path / "device_id") << "garbage\n";
    LogCapture log;
    LocalSystemServices damaged(Kept(dir.path));
    std::string fresh = damaged.DeviceUniqueIdentifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, first);
    EXPECT_TRUE(log.Contains("is damaged"));

    // The counter makes one read fail. The call after it succeeds and returns the replacement made
    // above, so a failed read does not cost the player the identifier.
    damaged.failIdentifierReads = 1;
    EXPECT_THROW(damaged.DeviceUniqueIdentifier(), ServiceError);
    EXPECT_EQ(damaged.DeviceUniqueIdentifier(), fresh);
}

// The scheme is matched without regard to case, and a web address needs a host after its slashes.
// Blanks, line breaks and a leading dash are refused. Each attempt writes one log line, Info when
// opened and Error when refused, and a refused address is not recorded.
TEST(LocalSystem, OnlyWebAndStoreAddressesOpen) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://www.example.com/page?a=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.example.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"-n https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"https:", false},
        {"https:///path", false},
        {"", false},
        {"example.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.opens) << c.url;
        LocalSystemServices s(Recording());
        LogCapture log;
        EXPECT_EQ(s.OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(s.openedUrls().size(), c.opens ? 1u : 0u) << c.url;
        EXPECT_EQ(log.Lines().size(), 1u) << c.url;
        // The EXPECT above does not stop the test, so an empty log must be kept away from the
        // index.
        if (!log.Lines().empty()) {
            EXPECT_EQ(log.Lines()[0].level, c.opens ? LogLevel::Info : LogLevel::Error) << c.url;
        }
    }
}

TEST(LocalSystem, TheOpenerGetsTheAddressAsOnePlainArgument) {
    TempDir dir;
    auto script = dir.path / "opener";
    auto out = dir.path / "argv";
    auto witness = dir.path / "pwned";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // A shell would run the parts in $( ) and backquotes and so create the witness file. ${IFS}
    // takes the place of a space, because an address with a blank would be refused before the
    // opener started.
    std::string url = "https://example.com/?q=$(touch${IFS}" + witness.string() + ")&x=`id`;ls";

    SystemOptions o;
    o.opener = script.string();
    // Without the wait, the test could read the argv file before the script had written it.
    o.waitForOpener = true;
    LocalSystemServices s(o);
    ASSERT_TRUE(s.OpenURL(url));
    std::string argv;
    std::getline(std::ifstream(out), argv);
    EXPECT_EQ(argv, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(witness)) << "the address went through a shell";

    o.opener = (dir.path / "missing-opener").string();
    LocalSystemServices none(o);
    LogCapture log;
    EXPECT_FALSE(none.OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("is not installed"));
}

TEST(LocalSystem, ClipboardRecordsOrSaysWhyNot) {
    LocalSystemServices recording(Recording());
    EXPECT_TRUE(recording.SetClipboardText("hello"));
    EXPECT_EQ(recording.clipboard(), "hello");

    SystemOptions o;
    o.getenv = [](const char*) -> const char* { return nullptr; };  // no display at all
    LocalSystemServices headless(o);
    LogCapture log;
    EXPECT_FALSE(headless.SetClipboardText("hello"));
    EXPECT_TRUE(log.Contains("no wl-copy or xclip"));
}

}  // namespace

// Each running process is a folder named by its number, with the program's name in its comm file.
// The test makes the folders itself, so they belong to the user running it, and a new service is
// built for each question.
TEST(LocalSystem, AScreenReaderRunsWhileAnOrcaProcessOfThisUserRuns) {
    TempDir proc;
    auto process = [&](const char* pid, const char* name) {
        std::filesystem::create_directories(proc.path / pid);
        std::ofstream(proc.path / pid / "comm") << name << "\n";
    };
    process("17", "bash");
    process("self", "orca");  // not a process number: not looked at
    engine::SystemOptions options;
    options.procDir = proc.path;
    EXPECT_FALSE(engine::LocalSystemServices(options).ScreenReaderRunning());
    process("4242", "orca");
    EXPECT_TRUE(engine::LocalSystemServices(options).ScreenReaderRunning());
    // A process folder that does not exist answers false and raises nothing.
    options.procDir = proc.path / "missing";
    EXPECT_FALSE(engine::LocalSystemServices(options).ScreenReaderRunning());
}
