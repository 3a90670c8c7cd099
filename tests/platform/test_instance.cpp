// Class-wide instances: what engine::Instance<T>() answers with none, one, two, after a removal,
// across scene loads and on a new engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"

using namespace engine;

namespace {

// Published in Awake, as the game's scene-wide components are.
class Published final : public Component {
  public:
    void Awake() override { Publish(*this); }
};

// Kept once across scene loads; a later copy removes itself.
class KeptOnce final : public Component {
  public:
    bool kept = false;
    void Awake() override { kept = KeepOnlyOne(*this); }
};

// What the instance was when this component started.
class Looker final : public Component {
  public:
    Published* seen = nullptr;
    void Start() override { seen = Instance<Published>(); }
};

int CountKept(const Engine& e) {
    int n = 0;
    e.ForEachObject([&](GameObject& obj) { n += obj.GetComponent<KeptOnce>() ? 1 : 0; });
    return n;
}

// A case plays against a fresh engine whose scenes are built by `scene` (by name) and returns
// what it found, compared with what it expected.
struct World {
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(backend);
    // The components each scene's set-up made, by kind.
    std::vector<Published*> published;
    std::vector<Looker*> lookers;
    std::vector<KeptOnce*> kept;

    // Registers a scene whose objects carry these kinds, in order: 'p' Published, 'l' Looker,
    // 'k' KeptOnce.
    void Scene(const std::string& name, std::string kinds) {
        engine->RegisterScene(name, [this, kinds](Engine& e) {
            for (char kind : kinds) {
                GameObject& obj = e.CreateObject(std::string(1, kind));
                if (kind == 'p')
                    published.push_back(&obj.AddComponent<Published>());
                else if (kind == 'l')
                    lookers.push_back(&obj.AddComponent<Looker>());
                else
                    kept.push_back(&obj.AddComponent<KeptOnce>());
            }
        });
    }
    void Load(const std::string& name) { ASSERT_TRUE(engine->LoadSceneNow(name)); }
};

struct Case {
    const char* name;
    std::function<void(World&)> play;
};

TEST(Instance, AnswersAsItsHeaderSays) {
    const std::vector<Case> cases = {
        {"none: nothing published",
         [](World& w) {
             w.Scene("S", "l");
             w.Load("S");
             EXPECT_EQ(Instance<Published>(), nullptr);
             EXPECT_EQ(w.lookers[0]->seen, nullptr);
         }},
        {"one: every Start of its scene finds it, whatever the order of the objects",
         [](World& w) {
             w.Scene("S", "lpl");
             w.Load("S");
             EXPECT_EQ(Instance<Published>(), w.published[0]);
             EXPECT_EQ(w.lookers[0]->seen, w.published[0]) << "made before the instance";
             EXPECT_EQ(w.lookers[1]->seen, w.published[0]);
         }},
        {"two: the later one",
         [](World& w) {
             w.Scene("S", "pp");
             w.Load("S");
             EXPECT_EQ(Instance<Published>(), w.published[1]);
         }},
        {"destroyed: still there while marked, none once removed",
         [](World& w) {
             w.Scene("S", "p");
             w.Load("S");
             w.engine->Destroy(&w.published[0]->gameObject());
             EXPECT_EQ(Instance<Published>(), w.published[0]) << "only marked";
             w.engine->Frame(1.0f / 60);
             EXPECT_EQ(Instance<Published>(), nullptr);
         }},
        {"scene load: the old scene's is gone before the new scene starts",
         [](World& w) {
             w.Scene("A", "p");
             w.Scene("B", "l");
             w.Scene("C", "p");
             w.Load("A");
             w.Load("B");
             EXPECT_EQ(w.lookers[0]->seen, nullptr);
             EXPECT_EQ(Instance<Published>(), nullptr);
             w.Load("C");
             EXPECT_EQ(Instance<Published>(), w.published[1]);
         }},
        {"kept once: the first survives scene loads, a later copy removes itself",
         [](World& w) {
             w.Scene("A", "k");
             w.Load("A");
             w.Load("A");
             EXPECT_EQ(Instance<KeptOnce>(), w.kept[0]);
             EXPECT_TRUE(w.kept[0]->kept);
             EXPECT_EQ(CountKept(*w.engine), 1) << "removed before the scene's first frame";
         }},
        {"a new engine: none of the old one's",
         [](World& w) {
             w.Scene("S", "pk");
             w.Load("S");
             w.engine.reset();
             EXPECT_EQ(Instance<Published>(), nullptr) << "no engine";
             w.engine = std::make_unique<Engine>(w.backend);
             EXPECT_EQ(Instance<Published>(), nullptr);
             w.published.clear();
             w.kept.clear();
             w.Scene("S", "k");
             w.Load("S");
             ASSERT_EQ(w.kept.size(), 1U);
             EXPECT_TRUE(w.kept[0]->kept) << "the old engine's copy does not count";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        c.play(world);
    }
}

}  // namespace
