// The simulator's registries of commands and of state fields. Each command and each field
// registers itself from its own file through a registrar object, so a new control, command or
// field is added in a new file without editing a shared list.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly_app::sim {

using Json = nlohmann::ordered_json;
class SimSession;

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

// --- reading a line's fields; each throws SimError naming the field
const Json& Field(const Json& line, const char* name);
int IntField(const Json& line, const char* name);
double NumberField(const Json& line, const char* name);
bool BoolField(const Json& line, const char* name);
std::string StringField(const Json& line, const char* name);
// A level number 1..7 in a JSON value, as a level index 0..6.
int LevelOf(const Json& value, const char* name);

}  // namespace tessaly_app::sim
