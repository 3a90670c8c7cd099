// The engine: scenes of objects, the frame loop, time, routines, delayed calls and tweens.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/services.h"
#include "platform/signal.h"
#include "platform/theme.h"
#include "platform/tween.h"

namespace engine {

class Component;
class Engine;

// A template of objects: a function that builds one object (with its children and components).
// Creating an object from it builds a fresh copy each time.
class Prefab {
  public:
    using Builder = std::function<GameObject&(Engine&)>;
    Prefab() = default;
    Prefab(std::string name, Builder build)
        : name_(std::move(name)), build_(std::make_shared<Builder>(std::move(build))) {}
    explicit operator bool() const { return static_cast<bool>(build_); }
    const std::string& name() const { return name_; }
    GameObject& Build(Engine& engine) const { return (*build_)(engine); }

  private:
    std::string name_;
    std::shared_ptr<const Builder> build_;
};

// The time of the engine. time and deltaTime are scaled by timeScale; the unscaled pair is not.
// realDeltaTime is the real time since the last frame as the caller of Frame tells it, without
// the frame's limit: at least unscaledDeltaTime, more after a gap the game's clock did not play
// (the statistics' time played reads it).
struct Time {
    double time = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double realDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    int64_t frameCount = 0;
};

struct EngineOptions {
    uint64_t seed = 1;
    // The store; null gives a store that lives in memory only.
    std::unique_ptr<Prefs> prefs;
};

// One engine drives one program's scenes on one thread. Engine::Frame(dt) runs, in order:
//   1. fixed steps: FixedUpdate once per elapsed fixed step (0.02 s);
//   2. Start of components created since the last frame;
//   3. input: queued pointer input becomes tap, drag and drop events; then events that services
//      posted to the main thread, and due engine timers;
//   4. Update;
//   5. delayed calls that are due;
//   6. routines waiting seconds, one frame or an operation, that are due;
//   7. tweens advance;
//   8. objects marked for destruction are removed (with their children);
//   9. the backend renders the scene;
//  10. routines waiting for the end of the frame resume; objects marked meanwhile are removed;
//  11. a requested scene load replaces the current scene.
// Exactly one Engine is current at a time; the free functions below act on it.
class Engine {
  public:
    Engine(Backend& backend, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine (the latest constructed that still lives).
    static Engine& Current();
    static Engine* CurrentOrNull();

    // --- scenes
    using SceneSetup = std::function<void(Engine&)>;
    // Registers a scene by name with the function that builds its objects.
    void RegisterScene(std::string name, SceneSetup setup);
    // Asks for the scene to replace the current one after the current frame. Unknown names log
    // an error and change nothing.
    void LoadScene(const std::string& name);
    // Replaces the current scene now (for start-up): every object of the old scene not marked to
    // survive is removed, the new one is built, then Awake and Start run on all its components.
    bool LoadSceneNow(const std::string& name);
    // LoadSceneNow in parts, for a start-up spread over several tasks: BuildSceneNow replaces
    // the scene and runs Awake as LoadSceneNow does, and leaves every Start waiting; each
    // StartSomeNow runs waiting Starts in the order LoadSceneNow (or the next frame) would,
    // until keepGoing() answers false after one of them, and returns true once none waits (the
    // scene is then what LoadSceneNow leaves). A frame run before that runs the rest first.
    bool BuildSceneNow(const std::string& name);
    bool StartSomeNow(const std::function<bool()>& keepGoing);
    const std::string& sceneName() const { return sceneName_; }
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }

    // --- the frame
    // Advances the clock by dt seconds of real time (at most 1/3 s: a longer dt plays as 1/3 s)
    // and runs one frame; realDeltaTime is dt itself.
    void Frame(float dt) { Frame(dt, dt); }
    // The same, where realSeconds of real time have passed since the last frame: more than dt
    // when the caller plays only part of a long gap (realDeltaTime takes the larger of the two).
    void Frame(float dt, double realSeconds);
    // Starts the fixed-step clock afresh: the next fixed step comes a whole step from now, as
    // after the engine's first frame (a game that must replay alone starts on it).
    void RestartFixedSteps() { fixedAccumulator_ = 0; }
    const Time& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }

    // --- objects
    // Creates an empty active object as a child of parent (null: a root of the current scene).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Creates an object from a template at a world position with no turn, as a scene root (or as
    // a child of parent, keeping that world position). Awake runs at once on its components.
    GameObject& Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent = nullptr);
    // Marks obj (and its children) for removal at the end of the frame; with a delay, marks it in
    // the first frame at least delay seconds later. Null or absent handles are ignored.
    void Destroy(GameObject* obj, float delay = 0);
    // Lets a root object (and its children) survive scene loads.
    void DontDestroyOnLoad(GameObject& obj);
    // The first object with that name, active or not, in the current scene or among the
    // surviving objects (depth first, roots in order); null when none.
    GameObject* Find(std::string_view name) const;
    // The first object with that tag, likewise.
    GameObject* FindWithTag(std::string_view tag) const;
    // Calls visit for every live object, depth first in drawing order.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // The roots of the current scene and of the surviving objects, in drawing order.
    std::vector<GameObject*> Roots() const;
    // Calls visit for each of those roots, in that order, without making a list.
    void ForEachRoot(const std::function<void(GameObject&)>& visit) const;
    // Every live object, counted (for checks of leaks and lifetimes).
    int ObjectCount() const;
    // True while obj waits for a removal asked with a delay (an effect that ends on its own).
    bool DestroyScheduled(const GameObject& obj) const;
    // Changes whenever an object or component is added or removed or an object moves in the
    // tree, so that lists made from a walk of the tree know when to be made again.
    uint64_t treeVersion() const { return treeVersion_; }
    // Every live component whose own type has that tag (detail::kTypeTag<T>), in tree order (the
    // scene's roots, then the surviving ones, each depth first). Made from a walk of the tree at
    // the first ask after the tree changed; the list is valid until the tree next changes.
    const std::vector<Component*>& ComponentsOfType(const void* typeTag) const;

    // --- the parts
    Backend& backend() { return backend_; }
    EventSystem& input() { return events_; }
    Tweens& tweens() { return tweens_; }
    Prefs& prefs() { return *prefs_; }
    Random& random() { return random_; }
    // The outside services; set by the program before the first scene loads.
    Services& services() { return services_; }
    // The main camera.
    Camera& mainCamera() { return camera_; }
    // Replaces the store (for start-up once the data folder is known).
    void SetPrefs(std::unique_ptr<Prefs> prefs);
    // The look every widget is drawn in (platform/theme.h); the standard one until set. A new
    // theme shows from the next frame drawn.
    const Theme& theme() const { return theme_; }
    void SetTheme(Theme theme) { theme_ = std::move(theme); }

    // --- the game's events
    // One signal per event type (docs/engine.md, Events): Emit sends, Component::Subscribe
    // listens. The signals live as long as the engine.
    EventBus& signals() { return signals_; }

    // --- class-wide instances (the game reaches them through platform/instance.h)
    // Makes component this engine's instance under typeTag, in place of any earlier one.
    void Publish(const void* typeTag, Component& component);
    // The component last published under typeTag, or null when none was or its object has since
    // been removed.
    Component* Published(const void* typeTag) const;

    // --- the main-thread queue
    // Hands work to the main thread from any thread; it runs in the input step of the next frame.
    void Post(std::function<void()> work);
    // Runs work on the main thread at least delay seconds (unscaled) from now, in the input step;
    // with an owner, it is dropped once the owner is gone.
    void Schedule(float delay, std::function<void()> work, LifeToken owner = nullptr);

    // --- the application
    // Tells every component that the application goes to the background (true) or returns;
    // the store is saved when it goes to the background.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Saves the store; call when the program quits.
    void Quit();

    // True while something is due to happen without input: a routine, delayed call, tween,
    // timer, posted work, pending start or removal, held pointer or requested scene load.
    bool HasPendingWork() const;
    // Seconds of unscaled time until the next timed work is due (a large number when none).
    double SecondsUntilNextWork() const;

    // --- used by components and routines
    void StartRoutine(Routine routine, Component& owner);
    // Ends every waiting routine that owner started; they are never resumed.
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, std::string name, std::function<void()> call, float delay);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    void CancelInvokes(const Component& owner);
    void Attached(Component& component);
    enum class WaitKind { Seconds, SecondsRealtime, EndOfFrame, NextFrame, Operation };
    void Suspend(Routine::Handle h, WaitKind kind, double seconds,
                 std::shared_ptr<AsyncStateBase> op = nullptr);

  private:
    struct Scene {
        std::vector<std::unique_ptr<GameObject>> roots;
    };
    struct Waiting {
        Routine::Handle handle;
        WaitKind kind;
        double due;
        int64_t frame;  // frame in which the wait began
        bool duringEndOfFrame;
        std::shared_ptr<AsyncStateBase> op;
    };
    struct Invocation {
        LifeToken owner;
        const Component* component;
        std::string name;
        std::function<void()> call;
        double due;
        int64_t frame;
        uint64_t order;
    };
    struct Timer {
        double due;
        uint64_t order;
        std::function<void()> work;
        LifeToken owner;
        bool hasOwner;
    };
    struct Delayed {
        Ref<GameObject> object;
        double due;
    };

    friend class GameObject;
    std::vector<std::unique_ptr<GameObject>>& RootsOf(const GameObject& obj);
    void RunFixedSteps();
    void RunStarts();
    void RunPosted();
    void RunUpdates();
    void RunInvokes();
    void RunWaits(bool endOfFrame);
    void Resume(Routine::Handle h);
    void RemoveMarked();
    void RemoveObject(std::unique_ptr<GameObject> obj);
    void DropDeadWork();
    void CollectComponents(std::vector<Component*>& out);
    void TreeChanged() { ++treeVersion_; }
    void RefreshLists();
    void AppendCalled(const std::vector<std::unique_ptr<GameObject>>& list);
    void FinishSetup(size_t firstNew);
    void SwitchScene(std::string name, bool start = true);

    Backend& backend_;
    Time time_;
    double fixedAccumulator_ = 0;
    EventSystem events_;
    Tweens tweens_;
    std::unique_ptr<Prefs> prefs_;
    Random random_;
    Services services_;
    Theme theme_;
    EventBus signals_;
    Camera camera_{*this};
    std::map<std::string, SceneSetup, std::less<>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    Scene scene_;
    Scene persistent_;
    int setupDepth_ = 0;
    std::vector<Ref<Component>> awaitingAwake_;
    std::vector<Ref<Component>> awaitingStart_;
    std::vector<Waiting> waiting_;
    std::vector<Invocation> invokes_;
    uint64_t invokeOrder_ = 0;
    std::vector<Timer> timers_;
    uint64_t timerOrder_ = 0;
    std::vector<Delayed> delayedDestroys_;
    std::vector<std::pair<const void*, Ref<Component>>> published_;
    bool anyMarked_ = false;
    bool inEndOfFrame_ = false;
    bool paused_ = false;
    mutable std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<Component*> scratch_;
    // The components that may have an Update or a FixedUpdate, in tree order, made again after
    // the tree changes (lists per kind of call).
    uint64_t treeVersion_ = 1;
    uint64_t activeVersion_ = 1;  // bumped when an object is switched on or off or moved
    uint64_t listsVersion_ = 0;
    std::vector<Component*> updating_;
    std::vector<Component*> fixedUpdating_;
    // The lists of ComponentsOfType, each with the treeVersion_ it was made for.
    struct TypeList {
        const void* typeTag;
        uint64_t version;
        std::vector<Component*> components;
    };
    mutable std::vector<TypeList> typeLists_;
    Engine* previous_ = nullptr;
};

// --- the current engine, as the game code calls it
// Sends event to every handler of its type subscribed on the current engine, at once and in the
// order they subscribed; returns how many there were.
template <class Event>
size_t Emit(const Event& event) {
    return Engine::Current().signals().Of<Event>().Emit(event);
}
inline GameObject* Find(std::string_view name) {
    return Engine::Current().Find(name);
}
inline void Destroy(GameObject* obj, float delay = 0) {
    Engine::Current().Destroy(obj, delay);
}
inline void Destroy(GameObject& obj, float delay = 0) {
    Engine::Current().Destroy(&obj, delay);
}
template <class T>
void Destroy(const Ref<T>& obj, float delay = 0) {
    if (obj)
        Engine::Current().Destroy(&obj->gameObject(), delay);
}
inline void Destroy(const Ref<GameObject>& obj, float delay = 0) {
    Engine::Current().Destroy(obj.get(), delay);
}
inline GameObject& Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, position, parent);
}
inline const Time& GetTime() {
    return Engine::Current().time();
}
inline Prefs& PlayerPrefs() {
    return Engine::Current().prefs();
}
inline Random& Rng() {
    return Engine::Current().random();
}
inline int ScreenWidth() {
    return Engine::Current().backend().ScreenWidth();
}
inline int ScreenHeight() {
    return Engine::Current().backend().ScreenHeight();
}

}  // namespace engine
