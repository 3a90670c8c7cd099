/*
 * Looks the reminder texts up together on the first read and keeps them, so every getter returns a
 * reference into one shared cache. Forget empties that cache.
 */
#include "services/notification_config.h"

#include <optional>

#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"

namespace Velmora::Plus {
namespace {

struct Texts {
    std::string title, lifeFull, nextDay, day3, day7;
};

// An empty optional means "not looked up yet". As a function-local static it is created on first
// use, whatever the order in which other statics are initialised.
std::optional<Texts>& Cached() {
    static std::optional<Texts> texts;
    return texts;
}

const Texts& Get() {
    std::optional<Texts>& texts = Cached();
    if (!texts) {
        engine::Engine* current = engine::Engine::CurrentOrNull();
        engine::Localization* loc = current ? current->services().localization : nullptr;
        // Without localization the key itself stands in for the text, and it is cached like a real
        // one until Forget.
        auto text = [loc](const char* key) { return loc ? loc->GetText(key) : std::string(key); };
        if (!loc)
            engine::Log::Error("No localization service: the reminders show their text keys");
        // The order must follow the fields of Texts: Notice01 fills lifeFull, Notice04 fills day7.
        texts = Texts{text("NoticeTitle"), text("Notice01"), text("Notice02"), text("Notice03"),
                      text("Notice04")};
    }
    return *texts;
}

}  // namespace

const std::string& NotificationConfig::NoticeTitle() {
    return Get().title;
}
const std::string& NotificationConfig::lift_full() {
    return Get().lifeFull;
}
const std::string& NotificationConfig::next_day_text() {
    return Get().nextDay;
}
const std::string& NotificationConfig::day3_text() {
    return Get().day3;
}
const std::string& NotificationConfig::day7_text() {
    return Get().day7;
}

// Destroys the cached strings, so references obtained from the getters earlier must not be used
// afterwards.
void NotificationConfig::Forget() {
    Cached().reset();
}

}  // namespace Velmora::Plus
