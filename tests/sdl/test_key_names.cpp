// The desktop's keys reach the game under the names the browser gives them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/key_names.h"

namespace {

// Both Enter keys share one name, so the game cannot tell them apart. Letters are looked up by SDL
// keycode, which follows the keyboard layout, not the key's position.
TEST(KeyNames, AreTheBrowsersNamesAndKeysTheGameNeverUsesHaveNone) {
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {SDLK_LEFT, "ArrowLeft"},
        {SDLK_RIGHT, "ArrowRight"},
        {SDLK_UP, "ArrowUp"},
        {SDLK_DOWN, "ArrowDown"},
        {SDLK_RETURN, "Enter"},
        {SDLK_KP_ENTER, "Enter"},
        {SDLK_SPACE, " "},
        {SDLK_TAB, "Tab"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_r, "r"},
        {SDLK_t, "t"},
        {SDLK_b, "b"},
        {SDLK_p, "p"},
        {SDLK_F1, ""},
        {SDLK_LSHIFT, ""},
        {SDLK_1, ""},
    };
    // KeyName must return a string type for this to compare text; with a plain char pointer
    // EXPECT_EQ would compare addresses.
    for (const auto& c : cases)
        EXPECT_EQ(engine::sdl::KeyName(c.code), c.name) << c.code;
}

}  // namespace
