/*
 * Speaks texts through one libspeechd connection, opened on a background thread so that
 * construction does not block. The first call that needs the connection waits for it in
 * Connection, which stores and logs the outcome on the calling thread. Say then maps the language
 * tag to a voice language, sets it when it differs from the last one set, and queues the text. A
 * failed request ends in Lost, which closes the connection for good, so later calls do nothing.
 * Members are read and written without a lock, so the public calls must come from one thread at a
 * time.
 */
#include "platform/speech/speech_dispatcher.h"

#include <fcntl.h>
#include <libspeechd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace engine {

namespace {

SPDConnection* Spd(void* connection) {
    return static_cast<SPDConnection*>(connection);
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Starts the service as libspeechd's own autospawn does (speech-dispatcher --spawn, which returns
// once the service listens at path, or at once when it will not start); false with the reason.
bool Spawn(const std::string& path, std::string& why) {
    const char* args[] = {
        "speech-dispatcher", "--spawn", "--communication-method", "unix_socket", "--socket-path",
        path.c_str(),        nullptr};
    pid_t pid = 0;
    // A plain program and arguments (no shell between), its lines kept out of the game's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&pid, args[0], &quiet, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        why = "speech-dispatcher could not be started";
        return false;
    }
    int status = 0;
    // Waiting also reaps the child; an end by signal or a non-zero exit code counts as failure.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "speech-dispatcher did not start";
        return false;
    }
    return true;
}

// Opens the connection, or gives null with the reason in why. Where the service listens on a
// Unix socket (the usual case) and nothing is there, the library is not asked (it keeps a few
// bytes of a failed attempt for good): the service is started first when that is allowed.
SPDConnection* Open(const SpeechDispatcherOptions& options, std::string& why) {
    const char* unix = "unix_socket:";
    SPDConnectionAddress* address = nullptr;
    if (!options.address.empty()) {
        // The form of SPEECHD_ADDRESS, which libspeechd reads only from the environment.
        if (options.address.rfind(unix, 0) != 0) {
            why = "the address " + options.address + " is not unix_socket:PATH";
            return nullptr;
        }
        // Allocated with calloc and strdup because SPDConnectionAddress__free releases both with
        // free; the zeroed fields stay null.
        address = static_cast<SPDConnectionAddress*>(std::calloc(1, sizeof(SPDConnectionAddress)));
        address->method = SPD_METHOD_UNIX_SOCKET;
        address->unix_socket_name =
            strdup(options.address.substr(std::char_traits<char>::length(unix)).c_str());
    } else {
        char* error = nullptr;
        address = spd_get_default_address(&error);
        if (!address) {
            why = error ? error : "no address of the service";
            std::free(error);
            return nullptr;
        }
    }
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name) {
        const std::string path = address->unix_socket_name;
        std::error_code ec;
        // Spawn runs only when the path is missing and autospawn is on; the path is then checked
        // again, since a zero exit code alone does not prove that the socket exists. With
        // autospawn off, why is still empty and gets the general reason below.
        if (!std::filesystem::exists(path, ec) &&
            (!options.autospawn || !Spawn(path, why) || !std::filesystem::exists(path, ec))) {
            if (why.empty())
                why = "nothing listens at " + path;
            SPDConnectionAddress__free(address);
            return nullptr;
        }
    }
    char* error = nullptr;
    // The 0 turns off the library's own autospawn, as starting the service was handled above.
    SPDConnection* connection =
        spd_open2(options.client.c_str(), "moves", nullptr, SPD_MODE_SINGLE, address, 0, &error);
    SPDConnectionAddress__free(address);
    if (!connection)
        why = error ? error : "no reason given";
    std::free(error);
    return connection;
}

}  // namespace

SpeechDispatcher::SpeechDispatcher(SpeechDispatcherOptions options) : options_(std::move(options)) {
    // The task works on its own copy of the options and hands its result back through the future,
    // so it never touches this object.
    connecting_ = std::async(std::launch::async, [options = options_] {
        Opened opened;
        opened.connection = Open(options, opened.why);
        return opened;
    });
}

SpeechDispatcher::~SpeechDispatcher() {
    // Waits for an attempt still under way, so a connection that opens late is closed too; after
    // Lost there is none left to close.
    if (void* connection = Connection())
        spd_close(Spd(connection));
}

void* SpeechDispatcher::Connection() {
    // A future gives its result only once. settled_ stays true after Lost, so a null connection is
    // final.
    if (!settled_) {
        Opened opened = connecting_.get();
        connection_ = opened.connection;
        settled_ = true;
        if (connection_)
            Log::Info("Speech: connected to the speech service");
        else
            Log::Info("Speech: no speech service (" + opened.why +
                      "); spoken moves are unavailable");
    }
    return connection_;
}

bool SpeechDispatcher::Available() {
    return Connection() != nullptr;
}

void SpeechDispatcher::Lost(const char* what) {
    Log::Error(std::string("Speech: the speech service stopped answering (") + what +
               "); spoken moves are unavailable");
    spd_close(Spd(connection_));
    connection_ = nullptr;
}

std::string SpeechDispatcher::VoiceLanguage(const std::string& tag) {
    if (!voicesRead_) {
        // Set before the query, so a failed one is not repeated for each text.
        voicesRead_ = true;
        if (SPDVoice** voices = spd_list_synthesis_voices(Spd(connection_))) {
            for (SPDVoice** v = voices; *v; ++v)
                if ((*v)->language)
                    voiceLanguages_.emplace(Lower((*v)->language), (*v)->language);
            free_spd_voices(voices);
        }
    }
    if (auto known = voices_.find(tag); known != voices_.end())
        return known->second;
    const std::string want = Lower(tag);
    // The search goes from exact to loose: the whole tag, its part before the hyphen, then the
    // first regional variant in sorted order. If the service offers only zh-CN and zh-HK, the tag
    // zh takes zh-CN; fr-CA without an exact match takes fr where that is offered.
    const std::string primary = want.substr(0, want.find('-'));
    std::string found;
    if (auto exact = voiceLanguages_.find(want); exact != voiceLanguages_.end())
        found = exact->second;
    else if (auto base = voiceLanguages_.find(primary); base != voiceLanguages_.end())
        found = base->second;
    else
        for (const auto& [lower, given] : voiceLanguages_)
            if (lower.rfind(primary + "-", 0) == 0) {
                found = given;
                break;
            }
    if (found.empty())
        Log::Info("Speech: the speech service has no voice for " + tag +
                  "; its default voice speaks");
    // An empty result is stored as well, so the log line for a missing voice comes once per tag.
    voices_[tag] = found;
    return found;
}

void SpeechDispatcher::Say(const std::string& text, const std::string& language) {
    if (!Connection() || text.empty())
        return;
    const std::string voice = VoiceLanguage(language);
    if (!voice.empty() && voice != language_) {
        if (spd_set_language(Spd(connection_), voice.c_str()) != 0) {
            Lost("setting the language");
            return;
        }
        language_ = voice;
    }
    if (spd_say(Spd(connection_), SPD_TEXT, text.c_str()) < 0)
        Lost("saying a text");
}

void SpeechDispatcher::Stop() {
    if (Connection() && spd_cancel(Spd(connection_)) != 0)
        Lost("stopping");
}

}  // namespace engine
