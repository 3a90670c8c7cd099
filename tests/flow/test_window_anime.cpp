// The pop-up panel's motion: slide in from the left over a darkening backdrop, out to the right.
#include <gtest/gtest.h>

#include "flow/window_anime_manager.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

using namespace Velmora::Tessaly;
using engine::Color;

namespace {

// Steps a headless engine frame by frame and reads the window's x and the backdrop's colour as the
// panel opens and closes. Build must come first: it loads a small scene and keeps raw pointers to
// its objects. A show or hide call then starts a motion, which advances only as Frames runs. The
// window enters from -700, rests at 0 and leaves to 700, while the backdrop's alpha moves between
// 0 and 0.5.
constexpr float kFrame = 1.0f / 60;

class WindowAnime : public ::testing::Test {
  protected:
    // Declared before the engine, which is constructed from it; members are initialised in the
    // order of declaration.
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
    WindowAnimeManager* anime = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* window = nullptr;
    engine::Image* backdrop = nullptr;

    // A panel with a backdrop and a window, each of which a case may leave out.
    void Build(bool withBackdrop, bool withWindow) {
        engine.RegisterScene("S", [&](engine::Engine& e) {
            root = &e.CreateObject("Panel");
            anime = &root->AddComponent<WindowAnimeManager>();
            anime->MainUI = root;
            if (withBackdrop) {
                backdrop = &e.CreateObject("Backdrop", root).AddComponent<engine::Image>();
                anime->MainUIBG = backdrop;
            }
            if (withWindow) {
                window = &e.CreateObject("Window", root);
                anime->WindowUI = window;
            }
        });
        // The scene builder captures Build's parameters by reference, so it has to run before
        // Build returns.
        ASSERT_TRUE(engine.LoadSceneNow("S"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    float X() const { return window->transform().anchoredPosition.x; }
};

TEST_F(WindowAnime, OpeningJumpsLeftThenSlidesInWhileTheBackdropDarkens) {
    Build(true, true);
    anime->ShowWindowAnime();
    Frames(1);
    EXPECT_FLOAT_EQ(X(), -700) << "the first frame shows the window off to the left";
    EXPECT_EQ(backdrop->color, Color(0, 0, 0, 0));
    Frames(10);
    EXPECT_GT(X(), -700);
    EXPECT_LT(X(), 0);
    EXPECT_GT(backdrop->color.a, 0);
    EXPECT_LT(backdrop->color.a, 0.5f);
    // This makes 22 frames after the first, about 0.367 s, just past the 0.35 s that the closing
    // test measures for a motion.
    Frames(12);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(backdrop->color.a, 0.5f);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(WindowAnime, ClosingSlidesRightAndSwitchesTheRootOffWhenTheBackdropHasCleared) {
    struct Case {
        bool backdrop, window, rootOffAtEnd;
    } cases[] = {{true, true, true}, {true, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        Build(c.backdrop, c.window);
        anime->HideWindowAnime();
        Frames(1);  // as if called from a tap in this frame: the motion takes its start here
        double start = engine.time().time;
        // The limit of one second ends the case without a backdrop, whose root stays on.
        while (root->activeSelf() && engine.time().time - start < 1.0)
            Frames(1);
        if (c.rootOffAtEnd) {
            EXPECT_FALSE(root->activeSelf());
            EXPECT_NEAR(engine.time().time - start, 0.35, 1e-4)
                << "the root goes off AnimeDuration after the call";
        } else {
            EXPECT_TRUE(root->activeSelf()) << "without a backdrop nothing switches the root off";
        }
        if (c.window) {
            EXPECT_FLOAT_EQ(X(), 700);
        }
        if (c.backdrop) {
            EXPECT_EQ(backdrop->color, Color(0, 0, 0, 0));
        }
        // Build sets only the pointers its case asks for, so these would otherwise still point
        // into the previous case's scene.
        backdrop = nullptr;
        window = nullptr;
    }
}

TEST_F(WindowAnime, AClosingCutShortByAnOpeningLeavesThePanelOpen) {
    Build(true, true);
    anime->HideWindowAnime();
    // Five frames are well short of the 21 that a closing of 0.35 s takes, so it is still under
    // way.
    Frames(5);
    anime->ShowWindowAnime();
    // Forty frames, about 0.67 s, run past the old closing's end as well as the new opening's, so
    // a leftover switch-off would show.
    Frames(40);
    EXPECT_TRUE(root->activeSelf()) << "the old closing motion must not end the new opening";
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(backdrop->color.a, 0.5f);
}

}  // namespace
