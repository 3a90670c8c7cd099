/*
 * Keeps the refresh actions to run when the language changes, and fills text widgets from their
 * keys. Each service shares one listener table with its subscriptions, which hold it weakly, so
 * either side may go first. ChangeLanguage switches through the derived service's SwitchTo, then
 * runs the actions, and a LocalizedText's action rereads its key through GetText.
 */
#include "platform/localization.h"

#include <map>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace engine {

namespace detail {
struct LanguageListeners {
    std::map<int, std::function<void()>> actions;
    // Starts at 1, so id 0 in an empty or moved-from subscription matches no entry.
    int nextId = 1;
};
}  // namespace detail

Localization::Subscription::~Subscription() {
    Reset();
}

Localization::Subscription::Subscription(Subscription&& other) noexcept
    : listeners_(std::move(other.listeners_)), id_(std::exchange(other.id_, 0)) {}

Localization::Subscription& Localization::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the subscription held so far; overwriting its id first would leave its action
        // registered with nothing to remove it.
        Reset();
        listeners_ = std::move(other.listeners_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Localization::Subscription::Reset() {
    if (auto listeners = listeners_.lock())
        listeners->actions.erase(id_);
    listeners_.reset();
    id_ = 0;
}

Localization::Localization() : listeners_(std::make_shared<detail::LanguageListeners>()) {}

Localization::~Localization() = default;

bool Localization::ChangeLanguage(std::string_view name) {
    if (!SwitchTo(name)) {
        Log::Error("Localization: no texts for language \"" + std::string(name) + "\"; keeping " +
                   CurrentLanguage());
        return false;
    }
    // A refresh may end other subscriptions (a text whose object goes away), so walk a copy.
    auto actions = listeners_->actions;
    // Runs in order of subscription. The count check skips an action that an earlier one has just
    // ended, and one added meanwhile waits for the next change.
    for (auto& [id, action] : actions)
        if (listeners_->actions.count(id) && action)
            action();
    return true;
}

Localization::Subscription Localization::Subscribe(std::function<void()> refresh) {
    Subscription s;
    int id = listeners_->nextId++;
    listeners_->actions.emplace(id, std::move(refresh));
    s.listeners_ = listeners_;
    s.id_ = id;
    return s;
}

void LocalizedText::Awake() {
    // Subscribing at load means a language chosen by another component's Start already reaches
    // texts that start after it.
    if (auto* service = engine().services().localization)
        subscription_ = service->Subscribe([this] { Refresh(); });
}

void LocalizedText::Start() {
    Refresh();
}

void LocalizedText::Refresh() {
    auto* text = GetComponent<Text>();
    if (!text) {
        Log::Error("LocalizedText \"" + key + "\" on " + gameObject().name + " has no Text");
        return;
    }
    auto* service = engine().services().localization;
    if (!service) {
        // Once the key is shown, further refreshes log nothing.
        if (text->text != key)
            Log::Error("LocalizedText: no localization service; showing the key " + key);
        text->text = key;
        return;
    }
    text->text = service->GetText(key);
    // Only the first "{0}" is replaced: "Score {0}" with arg "12" becomes "Score 12".
    if (auto at = text->text.find("{0}"); at != std::string::npos && !arg.empty())
        text->text.replace(at, 3, arg);
}

}  // namespace engine
