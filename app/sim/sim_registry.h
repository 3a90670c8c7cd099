// The simulator's registries of commands and of state fields. Each command and each field
// registers itself from its own file through a registrar object, so a new control, command or
// field is added in a new file without editing a shared list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly_app::sim {

using Json = nlohmann::ordered_json;
class SimSession;

// The text of a line the simulator prints. Bytes that are not UTF-8 (stored text may hold any:
// a damaged saved game, a key set aside as it was) become U+FFFD, so a line always prints.
inline std::string Printable(const Json& line) {
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}
// A text of the scenario as a message shows it: in quotes, escaped as JSON writes it, so that a
// NUL (\u0000) or a control character neither cuts the message short nor hides in it.
inline std::string Quoted(const std::string& text) {
    return Printable(Json(text));
}

// A scenario line the simulator cannot run: malformed fields or an unknown name. Stops the run
// with exit code 2.
class SimError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Command {
    std::string name;
    // Runs the command's line; throws SimError for a malformed field.
    std::function<void(SimSession&, const Json& line)> run;
};

struct StateField {
    // Fields print in ascending order.
    int order;
    std::string name;
    std::function<Json(SimSession&)> read;
    // Fields of the game scene read null while another scene (the main menu) is loaded.
    bool needsGameScene = true;
};

// Adds a command; a second command of the same name replaces the first.
void AddCommand(Command command);
// The command of that name, or null.
const Command* FindCommand(const std::string& name);
// Adds a field of the state object.
void AddStateField(StateField field);
// Every state field, in order.
const std::vector<StateField>& StateFields();

struct CommandRegistrar {
    CommandRegistrar(std::string name, std::function<void(SimSession&, const Json&)> run) {
        AddCommand({std::move(name), std::move(run)});
    }
};
struct StateFieldRegistrar {
    StateFieldRegistrar(int order, std::string name, std::function<Json(SimSession&)> read,
                        bool needsGameScene = true) {
        AddStateField({order, std::move(name), std::move(read), needsGameScene});
    }
};

// What the invariants learn of the frame that has just run.
struct FrameFacts {
    // A new game began in place during the frame (the generator's Reset ran).
    bool restarted = false;
};

// Why an invariant takes new baselines.
enum class Baseline {
    SceneLoaded,  // the game scene has just been built: a new game, before its first frame
    SetUp,        // a set-up command (`board`) has moved pieces without playing
};

// A property of the game that holds after every frame; checked in --check mode.
class Invariant {
  public:
    virtual ~Invariant() = default;
    // Takes the baselines that later checks compare with.
    virtual void Rebase(SimSession& session, Baseline why) = 0;
    // Empty while the property holds after the frame; otherwise what is wrong, in one line.
    virtual std::string Check(SimSession& session, const FrameFacts& frame) = 0;
};

struct InvariantEntry {
    // Names the property in a report: "the score never falls within a game".
    std::string name;
    // A fresh checker with no baselines; each checked session makes its own.
    std::function<std::unique_ptr<Invariant>()> make;
};

// Adds an invariant to every later checked session.
void AddInvariant(InvariantEntry entry);
// Every invariant, in the order they were added.
const std::vector<InvariantEntry>& Invariants();

struct InvariantRegistrar {
    InvariantRegistrar(std::string name, std::function<std::unique_ptr<Invariant>()> make) {
        AddInvariant({std::move(name), std::move(make)});
    }
};

// --- reading a line's fields; each throws SimError naming the field
const Json& Field(const Json& line, const char* name);
int IntField(const Json& line, const char* name);
// A whole number from min to max; anything else (a fraction, a number beyond them) is refused
// rather than cut down to fit.
int IntField(const Json& line, const char* name, int min, int max);
double NumberField(const Json& line, const char* name);
// A number from min to max.
double NumberField(const Json& line, const char* name, double min, double max);
// True when v is a whole number from min to max.
bool IsWholeNumber(const Json& v, int64_t min, int64_t max);
bool BoolField(const Json& line, const char* name);
std::string StringField(const Json& line, const char* name);
// A level number 1..7 in a JSON value, as a level index 0..6.
int LevelOf(const Json& value, const char* name);

}  // namespace tessaly_app::sim
