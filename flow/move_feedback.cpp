/*
 * Awake subscribes to three events and turns them into speech or vibration. Services and the
 * player's choices are looked up as an event arrives, so a changed choice applies from the next
 * event on.
 */
#include "flow/move_feedback.h"

#include <string>
#include <string_view>

#include "core/access_choices.h"
#include "core/game_events.h"
#include "core/sound_names.h"
#include "flow/interface_state.h"
#include "flow/language.h"
#include "flow/move_narrator.h"
#include "platform/engine.h"
#include "platform/speech.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

void MoveFeedback::Awake() {
    Subscribe<MoveAnnounced>([this](const MoveAnnounced& said) {
        engine::Speech* speech = engine().services().speech;
        if (!speech || !SpokenMoves())
            return;
        // InterfaceLanguage gives a name while the speech service takes a tag: "French" becomes
        // "fr". A name that does not parse is spoken as English.
        std::optional<Language> language = ParseLanguage(InterfaceLanguage(engine()));
        speech->Say(said.text, std::string(LanguageTag(language.value_or(Language::English))));
    });
    // In step with what the player sees and hears: the merge's puff, the clearing's sound.
    Subscribe<GameEvents::SoundWanted>([this](const GameEvents::SoundWanted& sound) {
        // A null name becomes an empty view, which matches no sound; building a string_view from
        // null is undefined.
        const std::string_view name = sound.name ? sound.name : "";
        if (name == SoundNames::NormalMerge)
            Buzz(kMergeBuzz);
        else if (name == SoundNames::TopLevelMerge || name == SoundNames::BombPowerup ||
                 name == SoundNames::OtherPowerup)
            Buzz(kClearingBuzz);
    });
    Subscribe<GameEvents::DropRefused>(
        [this](const GameEvents::DropRefused&) { Buzz(kRefusedBuzz); });
}

void MoveFeedback::Buzz(int milliseconds) {
    engine::SystemServices* system = engine().services().system;
    if (system && system->CanVibrate() && Haptics())
        system->Vibrate(milliseconds);
}

}  // namespace Velmora::Tessaly
