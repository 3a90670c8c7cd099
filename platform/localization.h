// Texts by key in the player's language, and the text widgets that follow the language.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace engine {

namespace detail {
struct LanguageListeners;
}

// The localization service: string tables per language, the current language and its change.
// Only the language change is shared code: it refreshes every bound text in the same call, so no
// frame ever shows two languages at once.
class Localization {
  public:
    // Keeps a refresh action registered until it is destroyed (or the service is gone).
    class Subscription {
      public:
        Subscription() = default;
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Reset();

      private:
        friend class Localization;
        std::weak_ptr<detail::LanguageListeners> listeners_;
        int id_ = 0;
    };

    Localization();
    virtual ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The names of the languages that have texts (as their data files name them), sorted.
    virtual std::vector<std::string> Languages() const = 0;
    // True when the language of that exact name has texts.
    virtual bool HasLanguage(std::string_view name) const = 0;
    // The language the texts are shown in.
    virtual const std::string& CurrentLanguage() const = 0;
    // The language's name in that language ("Français"); the name itself when the data gives none.
    virtual std::string NativeName(std::string_view language) const = 0;
    // The key's text in the current language; the fallback language's text when the current one
    // lacks it; the key itself (never an empty text) when no language has it.
    virtual std::string GetText(std::string_view key) const = 0;
    // Goes on to the service's next scene, when one is set; otherwise logs and does nothing.
    virtual void GoToNextScene() = 0;

    // Switches to a language that has texts and refreshes every subscribed text before it
    // returns. A language without texts changes nothing, logs one error line and returns false.
    bool ChangeLanguage(std::string_view name);

    // Runs refresh after every successful language change while the subscription lives.
    [[nodiscard]] Subscription Subscribe(std::function<void()> refresh);

  protected:
    // Makes name the current language; false (changing nothing) when it has no texts.
    virtual bool SwitchTo(std::string_view name) = 0;

  private:
    std::shared_ptr<detail::LanguageListeners> listeners_;
};

// Binds the Text widget on the same object to a text key: the widget shows the key's text when
// the component starts and after every language change. Without a localization service the
// widget shows the key itself, with one error line.
class LocalizedText final : public Component {
  public:
    std::string key;
    // Replaces "{0}" in the key's text (a number the text speaks of); empty leaves it as it is.
    // Set it, then Refresh.
    std::string arg;

    void Awake() override;
    void Start() override;
    void OnDestroy() override { subscription_.Reset(); }
    // Shows the key's text in the current language now.
    void Refresh();

  private:
    Localization::Subscription subscription_;
};

}  // namespace engine
