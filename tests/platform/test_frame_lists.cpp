// What the frame keeps between frames (its component lists, each object's active-in-hierarchy)
// must follow every change of the tree, and captures painted late must show the moment they
// were taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/texture.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Counter : public Component {
  public:
    int updates = 0, fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};

class Quiet : public Component {};  // no Update of its own

class FrameLists : public ::testing::Test {
  protected:
    HeadlessBackend backend{40, 30};
    Engine engine{backend};
};

TEST_F(FrameLists, UpdatesFollowSwitchesParentsAdditionsAndRemovals) {
    GameObject& root = engine.CreateObject("root");
    GameObject& child = engine.CreateObject("child", &root);
    GameObject& other = engine.CreateObject("other");
    auto& counter = child.AddComponent<Counter>();
    child.AddComponent<Quiet>();
    engine.Frame(kFrame);
    ASSERT_EQ(counter.updates, 1);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool active;
    };
    const Step steps[] = {
        {"the parent switched off", [&] { root.SetActive(false); }, false},
        {"moved under an active parent", [&] { child.SetParent(&other); }, true},
        {"that parent switched off", [&] { other.SetActive(false); }, false},
        {"moved back under the first, switched on again",
         [&] {
             root.SetActive(true);
             child.SetParent(&root);
         },
         true},
        {"itself switched off", [&] { child.SetActive(false); }, false},
        {"itself switched on", [&] { child.SetActive(true); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(child.activeInHierarchy(), step.active) << step.what;
        int before = counter.updates;
        engine.Frame(kFrame);
        EXPECT_EQ(counter.updates - before, step.active ? 1 : 0) << step.what;
    }

    // A component added after the lists were made is updated from its first frame on; one whose
    // object has gone is never called again.
    auto& late = other.AddComponent<Counter>();
    other.SetActive(true);
    engine.Frame(kFrame);
    EXPECT_EQ(late.updates, 1);
    engine.Destroy(&child);
    engine.Frame(kFrame);
    int fixedBefore = late.fixed;
    for (int i = 0; i < 6; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(late.updates, 8);
    EXPECT_EQ(late.fixed - fixedBefore, 5) << "0.1 s of fixed steps";
}

// A class's Update is seen when the component is added, wherever it is declared: the frame leaves
// out only the classes with none.
class FromCounter : public Counter {};  // declared in a base between it and Component
class Hidden : public Component {
  public:
    int updates = 0, fixed = 0;

  private:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};
class Overloaded : public Component {
  public:
    int updates = 0;
    void Update() override { ++updates; }
    void Update(int times) { updates += times; }
};

TEST_F(FrameLists, EveryKindOfUpdateIsCalledFromTheFirstFrame) {
    GameObject& obj = engine.CreateObject("obj");
    auto& inherited = obj.AddComponent<FromCounter>();
    auto& hidden = obj.AddComponent<Hidden>();
    auto& overloaded = obj.AddComponent<Overloaded>();
    obj.AddComponent<Quiet>();
    for (int i = 0; i < 3; ++i)
        engine.Frame(0.02f);
    EXPECT_EQ(inherited.updates, 3);
    EXPECT_EQ(inherited.fixed, 2) << "Start comes after the first frame's fixed step";
    EXPECT_EQ(hidden.updates, 3);
    EXPECT_EQ(hidden.fixed, 2);
    EXPECT_EQ(overloaded.updates, 3);
}

TEST_F(FrameLists, GetComponentFindsExactTypesAndBases) {
    GameObject& obj = engine.CreateObject("obj");
    auto& image = obj.AddComponent<Image>();
    EXPECT_EQ(obj.GetComponent<Image>(), &image);
    EXPECT_EQ(obj.GetComponent<Text>(), nullptr);
    EXPECT_EQ(obj.GetComponent<Graphic>(), &image);
    EXPECT_EQ(obj.GetComponent<RectTransform>(), &obj.transform());
    EXPECT_EQ(AsGraphic(&image), &image);
    EXPECT_EQ(AsGraphic(&obj.transform()), nullptr);
}

// A red square at the left, a half-transparent blue one turned a quarter over it.
void Scene(Engine& engine, Image*& red) {
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.transform().anchorMin = {0, 0};
    canvas.transform().anchorMax = {0, 0};
    canvas.transform().pivot = {0, 0};
    canvas.transform().SetSize({40, 30});
    GameObject& a = engine.CreateObject("a", &canvas);
    a.transform().PlaceAt({0, 0}, {10, 10}, {0, 0});
    red = &a.AddComponent<Image>();
    red->color = {1, 0, 0, 1};
    GameObject& b = engine.CreateObject("b", &canvas);
    b.transform().PlaceAt({0, 0}, {10, 20}, {10, 10});
    b.transform().pivot = {0.5f, 0.5f};
    b.transform().localEulerAngles.z = 90;
    b.AddComponent<Image>().color = {0, 0, 1, 0.5f};
}

TEST_F(FrameLists, ACapturePaintedWhenReadShowsTheMomentItWasTaken) {
    Image* red = nullptr;
    Scene(engine, red);
    engine.Frame(kFrame);
    auto target = std::make_shared<RenderTexture>(40, 30, 24);
    engine.mainCamera().targetTexture = target;
    engine.mainCamera().Render();
    Camera::active = target;
    Texture picture(40, 30, TextureFormat::RGB24);
    ASSERT_TRUE(Camera::ReadPixels(picture, 0, 0, 40, 30, 0, 0));
    EXPECT_TRUE(picture.deferred());
    red->color = {0, 1, 0, 1};  // later changes, and a later render of the same target
    engine.mainCamera().Render();
    Camera::active = nullptr;
    engine.mainCamera().targetTexture = nullptr;

    // Painted now, as the scene was then: compared with every pixel tested the slow way.
    std::vector<uint8_t> expected(size_t{40} * 30 * 3, 0);
    auto inside = [](float x, float y, float x0, float y0, float x1, float y1) {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            float cx = x + 0.5f, cy = y + 0.5f;
            float c[3] = {0, 0, 0};
            if (inside(cx, cy, 0, 0, 10, 10))
                c[0] = 255;
            // Turned a quarter about its centre (10, 10): 20 wide, 10 high.
            if (inside(cx, cy, 0, 5, 20, 15))
                for (int k = 0; k < 3; ++k)
                    c[k] = (k == 2 ? 255 * 0.5f : 0) + c[k] * 0.5f;
            for (int k = 0; k < 3; ++k)
                expected[(static_cast<size_t>(y) * 40 + x) * 3 + k] =
                    static_cast<uint8_t>(std::lround(c[k]));
        }
    EXPECT_EQ(picture.pixels(), expected);
    EXPECT_FALSE(picture.deferred());
    // The target itself now shows the later render: green where red was.
    const auto& now = target->pixels();
    EXPECT_EQ(now[(2 * 40 + 2) * 4 + 1], 255);
}

}  // namespace
