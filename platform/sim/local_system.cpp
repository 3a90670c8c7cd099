/*
 * Answers the game's questions about the device from the process environment, the process list and
 * a small file, and hands addresses and clipboard text to desktop programs. Locale names are split
 * into language, script and region once, and both the language name and the digit separator are
 * chosen from those parts. Opening an address and copying text share one path: find the program in
 * PATH, start it without a shell, then collect its exit. In record mode both stop before that path
 * and keep what they were given. The identifier and the screen reader answer are cached in the
 * object.
 */
#include "platform/sim/local_system.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/log.h"
#include "platform/service_error.h"

// POSIX leaves it to the program to declare this variable; the started programs get this same
// environment.
extern char** environ;

namespace engine {

namespace {

struct LocaleParts {
    std::string language;  // lower case: "fr"
    std::string region;    // upper case: "FR"
    std::string script;    // "Hans", "Hant" or empty
};

// The first piece is the language; a later piece of four characters is the script and one of
// another length the region. "zh-hant-tw" gives "zh", "Hant", "TW", and "fr_FR.UTF-8" is cut to
// "fr_FR" first, giving "fr" and "FR".
LocaleParts SplitLocale(std::string_view locale) {
    // language[_REGION][.codeset][@modifier], or the BCP 47 form language-Script-REGION.
    locale = locale.substr(0, locale.find_first_of(".@"));
    LocaleParts parts;
    size_t start = 0;
    int index = 0;
    // The test is <= because a trailing separator, as in "fr_", leaves start equal to the size;
    // substr accepts that and gives an empty piece. An empty locale makes one pass and leaves the
    // language empty.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        std::string_view piece = locale.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string s(piece);
        if (index == 0) {
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            parts.language = s;
        } else if (s.size() == 4) {
            s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
            parts.script = s;
        } else {
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            parts.region = s;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
        ++index;
    }
    return parts;
}

// Keys are lower case, as SplitLocale leaves the language. Some languages are listed under two
// codes ("he" and "iw", "id" and "in"). Chinese is absent because LanguageOfLocale settles it
// before looking here.
const std::unordered_map<std::string, std::string>& LanguageNames() {
    static const std::unordered_map<std::string, std::string> names = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
        {"nl", "Dutch"},      {"en", "English"},       {"et", "Estonian"},   {"fo", "Faroese"},
        {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},     {"el", "Greek"},
        {"he", "Hebrew"},     {"iw", "Hebrew"},        {"is", "Icelandic"},  {"id", "Indonesian"},
        {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},   {"ko", "Korean"},
        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},  {"nn", "Norwegian"},
        {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"}, {"ro", "Romanian"},
        {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
        {"es", "Spanish"},    {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"},  {"vi", "Vietnamese"},    {"hu", "Hungarian"},  {"hi", "Hindi"},
        {"bn", "Bengali"},    {"bs", "Bosnian"},       {"cy", "Welsh"},      {"hr", "Croatian"},
        {"sq", "Albanian"},   {"sr", "Serbian"},       {"sw", "Swahili"},    {"ta", "Tamil"},
    };
    return names;
}

bool IsExecutable(const std::filesystem::path& p) {
    // For a folder X_OK means it may be entered, so a folder named like the program would pass
    // without the second test.
    return ::access(p.c_str(), X_OK) == 0 && !std::filesystem::is_directory(p);
}

// The program's full path, looked up in PATH as the shell would; empty when not installed.
std::filesystem::path FindProgram(const std::string& name, const char* path) {
    // A name with a slash is a path already and is not searched for in PATH.
    if (name.find('/') != std::string::npos)
        return IsExecutable(name) ? std::filesystem::path(name) : std::filesystem::path();
    // The fixed list stands in only when PATH is unset. Empty entries, as in "/bin::/usr/bin", are
    // skipped below and not read as the current folder.
    std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && IsExecutable(std::filesystem::path(dir) / name))
            return std::filesystem::path(dir) / name;
    return {};
}

// Starts program with args (no shell: each argument reaches it as it is) and stdin from fd (or
// inherited when fd < 0). Returns the child's id, or -1 with the reason in error.
pid_t Spawn(const std::filesystem::path& program, const std::vector<std::string>& args, int fd,
            std::string& error) {
    // argv holds bare pointers into name and copies, so both must stay alive and unchanged until
    // posix_spawn returns. copies is complete before the first pointer is taken, and the closing
    // null marks the end of the list.
    std::vector<char*> argv;
    std::string name = program.filename().string();
    argv.push_back(name.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplication happens in the child, so the caller's own stdin is untouched and the caller
    // still has to close fd.
    if (fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, fd, 0);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, which is why rc and not errno goes to strerror.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::strerror(rc);
        return -1;
    }
    return pid;
}

// Collects the child so that it does not stay behind as a zombie. A signal arriving during the
// wait only restarts it; a child that was killed by a signal gives -1 instead of an exit code.
int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Addresses come from settings files; a stray control character must not garble the log.
std::string Printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable. A newline comes out
        // as the four characters \x0A, so one message stays on one log line.
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Must accept exactly what DeviceUniqueIdentifier writes: four words of eight lower-case hex
// digits. If the format there changes, stored identifiers are rejected here and replaced.
bool IsHexIdentifier(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::string LanguageOfLocale(std::string_view locale) {
    LocaleParts p = SplitLocale(locale);
    // "C.UTF-8" arrives here as "c", because the codeset is cut off and the language lowered.
    if (p.language.empty() || p.language == "c" || p.language == "posix")
        return "Unknown";
    if (p.language == "zh") {
        // Script or region alone is enough: "zh-Hant" and "zh_HK" both give the traditional form,
        // while a plain "zh" falls through to the simplified one.
        if (p.script == "Hant" || p.region == "TW" || p.region == "HK" || p.region == "MO")
            return "ChineseTraditional";
        return "ChineseSimplified";
    }
    auto it = LanguageNames().find(p.language);
    return it == LanguageNames().end() ? "Unknown" : it->second;
}

// Regional exceptions come before the table, which knows languages only: "de_CH" leaves with the
// Swiss mark, "de_DE" reaches the table and gets ".". The result is UTF-8 and may be longer than
// one byte, so it must be handled as a string and not as a single character.
std::string GroupSeparatorOfLocale(std::string_view locale) {
    static const std::string kNoBreakSpace = "\xC2\xA0";
    LocaleParts p = SplitLocale(locale);
    if ((p.language == "de" || p.language == "it") && (p.region == "CH" || p.region == "LI"))
        return "\xE2\x80\x99";  // Swiss usage: 1’234’567
    if (p.language == "es" && (p.region == "MX" || p.region == "US"))
        return ",";
    if (p.language == "pt" && p.region == "PT")
        return kNoBreakSpace;
    static const std::unordered_map<std::string, std::string> separators = {
        {"de", "."},           {"es", "."},           {"it", "."},           {"nl", "."},
        {"tr", "."},           {"pt", "."},           {"da", "."},           {"id", "."},
        {"el", "."},           {"ro", "."},           {"hr", "."},           {"sr", "."},
        {"sl", "."},           {"vi", "."},           {"ca", "."},           {"bs", "."},
        {"fr", kNoBreakSpace}, {"ru", kNoBreakSpace}, {"pl", kNoBreakSpace}, {"cs", kNoBreakSpace},
        {"sk", kNoBreakSpace}, {"sv", kNoBreakSpace}, {"fi", kNoBreakSpace}, {"nb", kNoBreakSpace},
        {"nn", kNoBreakSpace}, {"no", kNoBreakSpace}, {"uk", kNoBreakSpace}, {"hu", kNoBreakSpace},
        {"bg", kNoBreakSpace}, {"lt", kNoBreakSpace}, {"lv", kNoBreakSpace}, {"et", kNoBreakSpace},
        {"be", kNoBreakSpace},
    };
    auto it = separators.find(p.language);
    return it == separators.end() ? "," : it->second;
}

bool IsOpenableUrl(std::string_view url) {
    size_t colon = url.find(':');
    // Something must stand on both sides of the colon; ":x" and "http:" fail here.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size())
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Market addresses need no host, so they skip the check for "//" below.
    if (scheme == "market")
        return true;
    if (scheme != "http" && scheme != "https")
        return false;
    // A web address needs a host: "https://x", not "https:" or "https:///".
    std::string_view rest = url.substr(colon + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

LocalSystemServices::LocalSystemServices(SystemOptions options) : options_(std::move(options)) {}

const char* LocalSystemServices::Env(const char* name) const {
    return options_.getenv ? options_.getenv(name) : std::getenv(name);
}

// A variable that is set but empty counts as unset. With none of the three set the result is
// empty, which the callers turn into "Unknown" and ",".
std::string LocalSystemServices::Locale(const char* category) const {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* v = Env(name);
        if (v && *v)
            return v;
    }
    return {};
}

std::string LocalSystemServices::DeviceLanguage() const {
    return LanguageOfLocale(Locale("LC_MESSAGES"));
}

bool LocalSystemServices::ScreenReaderRunning() const {
    // The steady clock does not jump when the system time is changed, so the pause between two
    // looks stays true.
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (screenReaderCheckedAt_ >= 0 && now - screenReaderCheckedAt_ < kScreenReaderRecheck)
        return screenReader_;
    // The time is noted before the scan, so a process list that cannot be opened also counts as a
    // look and answers false until the next one. The initial -1 means no look has been made yet.
    screenReaderCheckedAt_ = now;
    screenReader_ = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(options_.procDir, ec)) {
        const std::string pid = entry.path().filename().string();
        // Process folders are named by number; other entries of the folder are passed over.
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), ::isdigit))
            continue;
        struct stat info {};
        // A process may end between the listing and this call, so a failed stat just moves on to
        // the next entry.
        if (::stat(entry.path().c_str(), &info) != 0 || info.st_uid != ::getuid())
            continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "orca") {
            screenReader_ = true;
            break;
        }
    }
    return screenReader_;
}

std::string LocalSystemServices::NumberGroupSeparator() const {
    return GroupSeparatorOfLocale(Locale("LC_NUMERIC"));
}

std::string LocalSystemServices::DeviceUniqueIdentifier() {
    // Tested ahead of the cached value, so a test can make a read fail even after the identifier
    // is known.
    if (failIdentifierReads > 0) {
        --failIdentifierReads;
        throw ServiceError("device identifier could not be read");
    }
    if (!identifier_.empty())
        return identifier_;
    std::filesystem::path file =
        options_.dataDir.empty() ? std::filesystem::path() : options_.dataDir / "device_id";
    if (!file.empty()) {
        std::ifstream in(file);
        std::string stored;
        // A missing file is the normal first run and passes silently. A line of the wrong form is
        // reported, and the new identifier made below replaces it.
        if (in && std::getline(in, stored)) {
            if (IsHexIdentifier(stored))
                return identifier_ = stored;
            Log::Error("Device identifier in " + file.string() + " is damaged; making a new one");
        }
    }
    std::random_device source;
    char buf[33];
    // Each 32-bit word is padded to eight digits, so the text has 32 characters whatever the
    // values; the 33rd byte is the terminator.
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", source(), source(), source(), source());
    identifier_ = buf;
    if (!file.empty()) {
        // Written beside and renamed, so a crash never leaves half an identifier behind.
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        std::filesystem::path temp = file;
        temp += ".tmp";
        std::ofstream out(temp, std::ios::trunc);
        out << identifier_ << '\n';
        // Closing flushes the buffer, so a full disk shows in the stream's state before the rename
        // is decided.
        out.close();
        // The comma runs the rename and then tests ec, and only when the file was written well; a
        // bad temporary file thus does not replace the old one. On failure the identifier still
        // holds for this run.
        if (!out || (std::filesystem::rename(temp, file, ec), ec))
            Log::Error("Device identifier could not be kept in " + file.string() +
                       "; a new one will be made next run");
    }
    return identifier_;
}

bool LocalSystemServices::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL refused (only http, https and market addresses open): " +
                   Printable(url));
        return false;
    }
    // Logged as it is, since IsOpenableUrl has already refused control characters.
    Log::Info("OpenURL " + url);
    if (options_.record) {
        opened_.push_back(url);
        return true;
    }
    auto program = FindProgram(options_.opener, Env("PATH"));
    if (program.empty()) {
        Log::Error("OpenURL: " + options_.opener + " is not installed; open " + url + " by hand");
        return false;
    }
    std::string error;
    pid_t pid = Spawn(program, {url}, -1, error);
    if (pid < 0) {
        Log::Error("OpenURL: cannot start " + program.string() + ": " + error);
        return false;
    }
    // Recorded once the opener has started; its exit code is not looked at.
    opened_.push_back(url);
    // Either way the child is collected. The thread captures just the id, so it may outlive this
    // object.
    if (options_.waitForOpener)
        WaitFor(pid);
    else
        std::thread([pid] { WaitFor(pid); }).detach();  // the browser may take its time
    return true;
}

bool LocalSystemServices::SetClipboardText(const std::string& text) {
    if (options_.record) {
        clipboard_ = text;
        Log::Info("Clipboard set (" + std::to_string(text.size()) + " bytes)");
        return true;
    }
    std::filesystem::path program;
    std::vector<std::string> args;
    const char* path = Env("PATH");
    // Wayland's tool is tried first. A session that also sets DISPLAY falls back to xclip when
    // wl-copy is not found.
    if (const char* w = Env("WAYLAND_DISPLAY"); w && *w)
        program = FindProgram("wl-copy", path);
    if (program.empty()) {
        if (const char* d = Env("DISPLAY"); d && *d) {
            program = FindProgram("xclip", path);
            // Without these arguments xclip fills the primary selection, the one pasted with the
            // middle button.
            args = {"-selection", "clipboard"};
        }
    }
    if (program.empty()) {
        Log::Info("Clipboard: no wl-copy or xclip for this display; text not copied: " +
                  Printable(text));
        return false;
    }
    // The text goes through a file rather than a pipe: the tool may exit early, and a write to a
    // closed pipe would end the game with SIGPIPE.
    char name[] = "/tmp/tessaly-clip-XXXXXX";
    // mkstemp writes the chosen name into the array, so it cannot be a constant string. The name
    // is removed at once while the open descriptor keeps the file usable; nothing is left in /tmp,
    // even after a crash further on.
    int fd = ::mkstemp(name);
    if (fd < 0) {
        Log::Error(std::string("Clipboard: no temporary file: ") + std::strerror(errno));
        return false;
    }
    ::unlink(name);
    // The child's stdin shares this descriptor's position. Without the seek back to the start the
    // tool would begin at the end and read nothing.
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::lseek(fd, 0, SEEK_SET) == 0;
    std::string error;
    pid_t pid = written ? Spawn(program, args, fd, error) : -1;
    ::close(fd);
    // The wait is short because both tools leave a background process serving the clipboard and
    // return. When the write or the tool failed, error is empty and the message goes without a
    // reason.
    if (pid < 0 || WaitFor(pid) != 0) {
        Log::Error("Clipboard: " + program.string() + " failed" +
                   (error.empty() ? "" : ": " + error));
        return false;
    }
    // Set on success only, so a failed copy leaves the previous text in clipboard().
    clipboard_ = text;
    return true;
}

}  // namespace engine
