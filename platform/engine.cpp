/*
 * Runs a tree of game objects and their components frame by frame. Frame advances the clocks, then
 * runs starts, input, queued work, updates, routines and tweens in a fixed order, with removal,
 * rendering and the scene change at the end. A new component gets Awake from Attached or
 * FinishSetup, then waits in awaitingStart_ for its Start. Destroy sets a mark or a due time;
 * RemoveMarked later unlinks the object, RemoveObject ends it, and DropDeadWork discards the
 * queued work of dead owners. Component lists are cached against treeVersion_, so changes to the
 * tree go through TreeChanged.
 */
#include "platform/engine.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/rect_transform.h"

namespace engine {

namespace {
// Engines nest: the constructor puts the new one here and keeps the one before in previous_, and
// the destructor puts that back, so they should end in the reverse order of their creation.
Engine* g_current = nullptr;
// Times are sums of frame durations; a wait due at 0.25 s must not miss the frame at 0.25 s
// because fifteen sixtieths add up to 0.2499999.
constexpr double kEpsilon = 1e-6;
// A frame longer than this (a stall, a debugger) advances the clock by this much only.
constexpr float kMaxFrame = 1.0f / 3.0f;

// The engine's two timed queues, the delayed calls (Invoke) and the timers (Schedule): takes out
// of queue, which keeps its order, every entry for which isDue holds, and returns them in order of
// due time, the first added first among equal ones.
template <class Entry, class IsDue>
std::vector<Entry> TakeDue(std::vector<Entry>& queue, IsDue isDue) {
    if (std::none_of(queue.begin(), queue.end(), isDue))
        return {};  // most frames: nothing moved, nothing made
    // Due entries move to the front and firstKept marks the first one that stays; the stable form
    // keeps the rest in order. With a and c due, a b c d becomes a c, b d.
    auto firstKept = std::stable_partition(queue.begin(), queue.end(), isDue);
    std::vector<Entry> due(std::make_move_iterator(queue.begin()),
                           std::make_move_iterator(firstKept));
    queue.erase(queue.begin(), firstKept);
    // std::sort may reorder equal elements, so the running number settles ties: entries (due 2.0,
    // order 5), (1.5, 7), (2.0, 3) come out as orders 7, 3, 5.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    return due;
}
}  // namespace

Engine::Engine(Backend& backend, EngineOptions options)
    : backend_(backend),
      events_(*this),
      prefs_(options.prefs ? std::move(options.prefs) : std::make_unique<Prefs>()),
      random_(options.seed) {
    previous_ = g_current;
    g_current = this;
    events_.dragThreshold = backend.DragThreshold();
}

Engine::~Engine() {
    // The roots leave the member list before the first removal, so a search made in an OnDestroy
    // walks no half-emptied list. Persistent objects go second and can still be found while the
    // scene's OnDestroy calls run.
    auto sceneRoots = std::move(scene_.roots);
    for (auto& r : sceneRoots)
        RemoveObject(std::move(r));
    auto keptRoots = std::move(persistent_.roots);
    for (auto& r : keptRoots)
        RemoveObject(std::move(r));
    for (auto& w : waiting_)
        w.handle.destroy();
    waiting_.clear();
    if (g_current == this)
        g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current)
        detail::DeadHandle("Engine");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::SetPrefs(std::unique_ptr<Prefs> prefs) {
    if (prefs)
        prefs_ = std::move(prefs);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneSetup setup) {
    scenes_[std::move(name)] = std::move(setup);
}

// Just notes the name; Frame switches at its end, so the caller's scene lasts out the frame. The
// name is checked here because SwitchScene looks it up unchecked.
void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene not found: " + name);
        return;
    }
    pendingScene_ = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene not found: " + name);
        return false;
    }
    SwitchScene(name);
    return true;
}

bool Engine::BuildSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene not found: " + name);
        return false;
    }
    SwitchScene(name, false);
    return true;
}

// Asks keepGoing after a Start, and only while more are left in the batch; true means nothing
// waits any longer. Example: A, B and C wait, A's Start adds D and keepGoing says no: the queue
// becomes B, C, D and the result is false. Components added by the last Start of a batch also give
// false, and the next call takes them.
bool Engine::StartSomeNow(const std::function<bool()>& keepGoing) {
    // A queue in RunStarts' order: the waiting components, then those their Starts add.
    auto batch = std::move(awaitingStart_);
    awaitingStart_.clear();
    size_t next = 0;
    while (next < batch.size()) {
        Ref<Component> c = batch[next++];
        if (!c || c->started_ || c->gameObject().markedForDestroy())
            continue;
        c->started_ = true;
        c->Start();
        if (next < batch.size() && !keepGoing())
            break;
    }
    awaitingStart_.insert(awaitingStart_.begin(), batch.begin() + static_cast<long>(next),
                          batch.end());
    if (!awaitingStart_.empty())
        return false;
    RemoveMarked();
    DropDeadWork();
    return true;
}

// Takes the name by value because Frame passes pendingScene_ itself, which the first line clears.
// The name must be registered. The old scene's objects and their queued work end before the new
// scene is built; persistent objects stay.
void Engine::SwitchScene(std::string name, bool start) {
    pendingScene_.clear();
    auto old = std::move(scene_.roots);
    scene_.roots.clear();
    for (auto& r : old)
        RemoveObject(std::move(r));
    DropDeadWork();
    sceneName_ = name;
    size_t first = awaitingAwake_.size();
    ++setupDepth_;
    scenes_.find(name)->second(*this);
    --setupDepth_;
    FinishSetup(first);
    if (!start)
        return;
    RunStarts();
    RemoveMarked();
    DropDeadWork();
}

// ---------------------------------------------------------------- objects

std::vector<std::unique_ptr<GameObject>>& Engine::RootsOf(const GameObject& obj) {
    return obj.persistent_ ? persistent_.roots : scene_.roots;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    TreeChanged();
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        scene_.roots.push_back(std::move(obj));
    }
    return ref;
}

// Outside a setup, Awake runs before this returns. The component is queued after its own Awake, so
// those that its Awake attaches are started ahead of it.
void Engine::Attached(Component& component) {
    if (setupDepth_ > 0) {
        awaitingAwake_.emplace_back(&component);
        return;
    }
    component.awoken_ = true;
    component.Awake();
    awaitingStart_.emplace_back(&component);
}

void Engine::FinishSetup(size_t first) {
    // The batch is cut out of awaitingAwake_ before the first Awake, because an Awake may call
    // Instantiate, which adds to that list and takes from it.
    std::vector<Ref<Component>> batch(awaitingAwake_.begin() + static_cast<long>(first),
                                      awaitingAwake_.end());
    awaitingAwake_.resize(first);
    for (auto& c : batch) {
        if (!c || c->awoken_)
            continue;
        c->awoken_ = true;
        c->Awake();
        awaitingStart_.push_back(c);
    }
}

// Holds the Awakes back until the object is placed, so they find its final position and parent.
// Within an outer setup they stay held: if a scene has queued 2 components and the prefab adds 3,
// all 5 wait for SwitchScene's FinishSetup.
GameObject& Engine::Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
    size_t first = awaitingAwake_.size();
    ++setupDepth_;
    GameObject& obj = prefab.Build(*this);
    --setupDepth_;
    if (obj.parent_)
        obj.SetParent(nullptr, true);
    obj.transform().localEulerAngles = {0, 0, 0};
    obj.transform().SetPosition(position);
    if (parent)
        obj.SetParent(parent, true);
    if (setupDepth_ == 0)
        FinishSetup(first);
    return obj;
}

// Null is ignored. Without a delay the object stays in the tree, marked, until the next
// RemoveMarked. A delay counts in scaled time: asked at time 10 with 2.5, it falls due at 12.5,
// and the wait stands still while timeScale is 0.
void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj || !obj->life_->alive)
        return;
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(obj), time_.time + delay});
        return;
    }
    obj->destroyMark_ = true;
    anyMarked_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent_)
        root = root->parent_;
    if (root->persistent_)
        return;
    auto it = std::find_if(scene_.roots.begin(), scene_.roots.end(),
                           [root](auto& p) { return p.get() == root; });
    if (it == scene_.roots.end())
        return;
    // Ownership is taken out of the slot first; erasing a slot that still owned the root would
    // destroy the tree.
    auto owned = std::move(*it);
    scene_.roots.erase(it);
    TreeChanged();
    root->persistent_ = true;
    persistent_.roots.push_back(std::move(owned));
}

namespace {
template <class Pred>
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, const Pred& pred) {
    for (auto& o : list) {
        if (pred(*o))
            return o.get();
        if (GameObject* hit = FindIn(o->children(), pred))
            return hit;
    }
    return nullptr;
}

// An object's children are read after its own visit, so children added by that visit are visited
// too. visit must not add or remove siblings of the object, since the loop over their list is
// still running.
void Visit(const std::vector<std::unique_ptr<GameObject>>& list,
           const std::function<void(GameObject&)>& visit) {
    for (auto& o : list) {
        visit(*o);
        Visit(o->children(), visit);
    }
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
    auto byName = [name](const GameObject& o) { return o.name == name; };
    if (GameObject* hit = FindIn(scene_.roots, byName))
        return hit;
    return FindIn(persistent_.roots, byName);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto byTag = [tag](const GameObject& o) { return o.tag == tag; };
    if (GameObject* hit = FindIn(scene_.roots, byTag))
        return hit;
    return FindIn(persistent_.roots, byTag);
}

void Engine::Publish(const void* typeTag, Component& component) {
    for (auto& [tag, instance] : published_)
        if (tag == typeTag) {
            instance = &component;
            return;
        }
    published_.emplace_back(typeTag, &component);
}

Component* Engine::Published(const void* typeTag) const {
    for (const auto& [tag, instance] : published_)
        if (tag == typeTag)
            return instance.get();
    return nullptr;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    Visit(scene_.roots, visit);
    Visit(persistent_.roots, visit);
}

// Returns a list of its own, so the caller may create or move roots while going through it;
// ForEachRoot walks the live lists and allows no such change in visit.
std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : scene_.roots)
        out.push_back(r.get());
    for (auto& r : persistent_.roots)
        out.push_back(r.get());
    return out;
}

void Engine::ForEachRoot(const std::function<void(GameObject&)>& visit) const {
    for (auto& r : scene_.roots)
        visit(*r);
    for (auto& r : persistent_.roots)
        visit(*r);
}

int Engine::ObjectCount() const {
    int n = 0;
    ForEachObject([&n](GameObject&) { ++n; });
    return n;
}

bool Engine::DestroyScheduled(const GameObject& obj) const {
    return std::any_of(delayedDestroys_.begin(), delayedDestroys_.end(),
                       [&obj](const Delayed& d) { return d.object.get() == &obj; });
}

// The caller has already taken obj out of its list. TreeChanged comes first, so a component list
// asked for in an OnDestroy is rebuilt without this subtree.
void Engine::RemoveObject(std::unique_ptr<GameObject> obj) {
    TreeChanged();
    // Every OnDestroy of the subtree runs while all of it still exists; then all handles die.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (auto& c : o.children_)
            collect(*c);
    };
    collect(*obj);
    for (GameObject* o : subtree) {
        std::vector<Component*> comps;
        for (auto& c : o->components_)
            comps.push_back(c.get());
        for (Component* c : comps)
            if (c->awoken_)
                c->OnDestroy();
    }
    for (GameObject* o : subtree)
        o->life_->alive = false;
    obj.reset();
    TreeChanged();
}

void Engine::RemoveMarked() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (it->due <= time_.time + kEpsilon) {
            it->object->destroyMark_ = true;
            anyMarked_ = true;
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may ask for more removals; they are honoured in the same step.
    for (int guard = 0; anyMarked_ && guard < 64; ++guard) {
        // Cleared before the sweep, so that a mark set in an OnDestroy calls for one more round.
        // After 64 rounds the mark stays set and the rest is left to the next call, so a long
        // chain of marks cannot hang the frame.
        anyMarked_ = false;
        std::vector<std::unique_ptr<GameObject>> doomed;
        std::function<void(std::vector<std::unique_ptr<GameObject>>&)> sweep =
            [&](std::vector<std::unique_ptr<GameObject>>& list) {
                for (auto it = list.begin(); it != list.end();) {
                    if ((*it)->destroyMark_) {
                        doomed.push_back(std::move(*it));
                        it = list.erase(it);
                    } else {
                        sweep((*it)->children_);
                        ++it;
                    }
                }
            };
        sweep(scene_.roots);
        sweep(persistent_.roots);
        // Removal waits until both sweeps are over, because an OnDestroy may change the lists they
        // walk.
        for (auto& d : doomed)
            RemoveObject(std::move(d));
    }
}

void Engine::DropDeadWork() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto& owner = it->handle.promise().owner;
        if (!owner || !owner->alive) {
            it->handle.destroy();
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(invokes_, [](const Invocation& i) { return !i.owner->alive; });
    std::erase_if(timers_,
                  [](const Timer& t) { return t.hasOwner && (!t.owner || !t.owner->alive); });
    std::erase_if(awaitingStart_, [](const Ref<Component>& c) { return !c; });
}

// ---------------------------------------------------------------- routines and delayed calls

void Engine::StartRoutine(Routine routine, Component& owner) {
    Routine::Handle h = routine.Release();
    if (!h)
        return;
    // The promise is filled in before Resume, since the first stretch may already reach a wait.
    // owner later tells whether the component still lives; the bare component pointer is for
    // StopRoutines to compare.
    h.promise().engine = this;
    h.promise().owner = owner.lifeToken();
    h.promise().component = &owner;
    Resume(h);
}

void Engine::StopRoutines(const Component& owner) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->handle.promise().component == &owner) {
            it->handle.destroy();
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
}

void Engine::Resume(Routine::Handle h) {
    // Afterwards the routine is either suspended at a wait or finished. done() reads the frame, so
    // a finished routine has to stay suspended at its end until it is destroyed here.
    h.resume();
    if (h.done())
        h.destroy();
}

void Engine::Suspend(Routine::Handle h, WaitKind kind, double seconds,
                     std::shared_ptr<AsyncStateBase> op) {
    double due = 0;
    if (kind == WaitKind::Seconds)
        due = time_.time + seconds;
    if (kind == WaitKind::SecondsRealtime)
        due = time_.unscaledTime + seconds;
    // The frame number keeps a timed or next-frame wait from ending in the frame it began: 0
    // seconds asked in frame 10 end in frame 11 at the earliest.
    waiting_.push_back({h, kind, due, time_.frameCount, inEndOfFrame_, std::move(op)});
}

// Takes the ready waits out first and resumes them afterwards, because a resumed routine may wait
// again, start others or stop some, and so change waiting_.
void Engine::RunWaits(bool endOfFrame) {
    std::vector<Routine::Handle> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        bool ready = false;
        bool later = it->frame < time_.frameCount;
        switch (it->kind) {
            case WaitKind::Seconds:
                ready = !endOfFrame && later && it->due <= time_.time + kEpsilon;
                break;
            case WaitKind::SecondsRealtime:
                ready = !endOfFrame && later && it->due <= time_.unscaledTime + kEpsilon;
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame && later;
                break;
            case WaitKind::Operation:
                ready = !endOfFrame && it->op && it->op->done;
                break;
            case WaitKind::EndOfFrame:
                // A wait begun in frame 7's updates ends with frame 7; one begun while frame 7's
                // end-of-frame routines run has the flag set and ends with frame 8.
                ready = endOfFrame && (!it->duringEndOfFrame || later);
                break;
        }
        if (ready) {
            due.push_back(it->handle);
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto h : due) {
        auto& owner = h.promise().owner;
        if (owner && owner->alive)
            Resume(h);
        else
            h.destroy();
    }
}

// Counts in scaled time, a negative delay as 0. The frame number keeps even a zero delay from
// running before the next frame.
void Engine::AddInvoke(Component& owner, std::string name, std::function<void()> call,
                       float delay) {
    invokes_.push_back({owner.lifeToken(), &owner, std::move(name), std::move(call),
                        time_.time + std::max(0.0f, delay), time_.frameCount, invokeOrder_++});
}

bool Engine::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& i) {
        // The address alone could match a dead component whose memory a new one now uses, so the
        // entry's owner must be alive too.
        return i.component == &owner && i.owner->alive && i.name == name;
    });
}

void Engine::CancelInvokes(const Component& owner) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.component == &owner; });
}

void Engine::RunInvokes() {
    auto due = TakeDue(invokes_, [this](const Invocation& i) {
        return i.owner->alive && i.frame < time_.frameCount && i.due <= time_.time + kEpsilon;
    });
    for (auto& i : due)
        if (i.owner->alive)
            i.call();
}

// ---------------------------------------------------------------- the queue

void Engine::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(work));
}

// Counts in unscaled time, so it also falls due while timeScale is 0. Unlike an Invoke it carries
// no frame number: a zero delay asked during events_.Process() runs in the same frame's RunPosted.
void Engine::Schedule(float delay, std::function<void()> work, LifeToken owner) {
    bool hasOwner = static_cast<bool>(owner);
    timers_.push_back({time_.unscaledTime + std::max(0.0f, delay), timerOrder_++, std::move(work),
                       std::move(owner), hasOwner});
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> work;
    {
        // The work is swapped out under the lock and run without it: work that posts again would
        // otherwise lock a mutex its own thread holds. What it posts waits for the next call.
        std::lock_guard<std::mutex> lock(postMutex_);
        work.swap(posted_);
    }
    for (auto& w : work)
        w();
    auto due =
        TakeDue(timers_, [this](const Timer& t) { return t.due <= time_.unscaledTime + kEpsilon; });
    for (auto& t : due)
        if (!t.hasOwner || (t.owner && t.owner->alive))
            t.work();
}

// ---------------------------------------------------------------- the frame

namespace {
void AppendComponents(const std::vector<std::unique_ptr<GameObject>>& list,
                      std::vector<Component*>& out) {
    for (auto& o : list) {
        for (auto& c : o->components())
            out.push_back(c.get());
        AppendComponents(o->children(), out);
    }
}
}  // namespace

// The components that may have an Update or a FixedUpdate, in tree order.
void Engine::AppendCalled(const std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto& o : list) {
        for (auto& c : o->components()) {
            if (c->hasUpdate_)
                updating_.push_back(c.get());
            if (c->hasFixedUpdate_)
                fixedUpdating_.push_back(c.get());
        }
        AppendCalled(o->children());
    }
}

void Engine::RefreshLists() {
    if (listsVersion_ == treeVersion_)
        return;
    updating_.clear();
    fixedUpdating_.clear();
    AppendCalled(scene_.roots);
    AppendCalled(persistent_.roots);
    listsVersion_ = treeVersion_;
}

namespace {
void AppendOfType(const std::vector<std::unique_ptr<GameObject>>& list, const void* typeTag,
                  std::vector<Component*>& out) {
    for (auto& o : list) {
        for (auto& c : o->components())
            if (c->typeTag() == typeTag)
                out.push_back(c.get());
        AppendOfType(o->children(), typeTag, out);
    }
}
}  // namespace

// Matches the exact type tag, in tree order, scene before persistent objects. The reference is to
// the cached list, which is refilled after a tree change, so a caller should not keep it.
const std::vector<Component*>& Engine::ComponentsOfType(const void* typeTag) const {
    auto it = std::find_if(typeLists_.begin(), typeLists_.end(),
                           [typeTag](const TypeList& l) { return l.typeTag == typeTag; });
    if (it == typeLists_.end()) {
        typeLists_.push_back({typeTag, 0, {}});
        it = typeLists_.end() - 1;
    }
    if (it->version != treeVersion_) {
        it->components.clear();
        AppendOfType(scene_.roots, typeTag, it->components);
        AppendOfType(persistent_.roots, typeTag, it->components);
        it->version = treeVersion_;
    }
    return it->components;
}

void Engine::CollectComponents(std::vector<Component*>& out) {
    out.clear();
    AppendComponents(scene_.roots, out);
    AppendComponents(persistent_.roots, out);
}

// Turns uneven frames into steps of fixedDeltaTime and carries the remainder. With a step of 0.02,
// a frame of 0.05 runs two steps and leaves 0.01, so the next such frame has 0.06 and runs three.
// The step must be above zero for the loop to end.
void Engine::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    while (fixedAccumulator_ + kEpsilon >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        RefreshLists();
        scratch_ = fixedUpdating_;
        for (Component* c : scratch_)
            if (c->hasFixedUpdate_ && c->started_ && c->enabled_ && c->lifeToken()->alive &&
                c->gameObject().activeInHierarchy())
                c->FixedUpdate();
    }
}

// Components added by a Start are started in the next round of the same call. After 64 rounds the
// rest waits for the next call, so Starts that go on adding components cannot hold the frame.
void Engine::RunStarts() {
    for (int guard = 0; !awaitingStart_.empty() && guard < 64; ++guard) {
        auto batch = std::move(awaitingStart_);
        awaitingStart_.clear();
        for (auto& c : batch) {
            if (!c || c->started_ || c->gameObject().markedForDestroy())
                continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates() {
    RefreshLists();
    scratch_ = updating_;
    // The flags are tested at the call and not just when the list is built, since an earlier
    // Update may disable a component or deactivate its object.
    for (Component* c : scratch_)
        if (c->hasUpdate_ && c->started_ && c->enabled_ && c->gameObject().activeInHierarchy())
            c->Update();
}

void Engine::Frame(float dt, double realSeconds) {
    // Example: dt 0.5 with timeScale 2 is cut to 0.333, so unscaledTime gains 0.333 and time
    // 0.667, while realDeltaTime is 0.5 if realSeconds is.
    dt = std::clamp(dt, 0.0f, kMaxFrame);
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.realDeltaTime = std::max(static_cast<double>(dt), realSeconds);
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;

    RunFixedSteps();    // 1
    // Comes before the updates, so a component made in the last frame gets its Start ahead of its
    // first Update; its first FixedUpdate follows a frame later at the earliest.
    RunStarts();        // 2
    events_.Process();  // 3
    RunPosted();
    RunUpdates();                                            // 4
    RunInvokes();                                            // 5
    RunWaits(false);                                         // 6
    tweens_.Step(time_.deltaTime, time_.unscaledDeltaTime);  // 7
    RemoveMarked();                                          // 8
    DropDeadWork();
    backend_.Render(*this);  // 9
    inEndOfFrame_ = true;    // 10
    RunWaits(true);
    inEndOfFrame_ = false;
    RemoveMarked();
    DropDeadWork();
    // Last, when this frame's component calls are over. The new scene's Awakes and Starts run
    // here, and its first Update comes with the next frame.
    if (!pendingScene_.empty())
        SwitchScene(pendingScene_);  // 11
}

// ---------------------------------------------------------------- the application

void Engine::SetApplicationPaused(bool paused) {
    paused_ = paused;
    CollectComponents(scratch_);
    auto comps = scratch_;
    for (Component* c : comps)
        if (c->awoken_ && c->lifeToken()->alive)
            c->OnApplicationPause(paused);
    // Saved after the handlers, so what they write to the prefs is included.
    if (paused)
        prefs_->Save(Prefs::Moment::Pausing);
}

void Engine::Quit() {
    prefs_->Save(Prefs::Moment::Quitting);
}

bool Engine::HasPendingWork() const {
    if (!invokes_.empty() || !timers_.empty() || !awaitingStart_.empty() ||
        !delayedDestroys_.empty() || anyMarked_ || !tweens_.empty() || !pendingScene_.empty() ||
        events_.pointerHeld() || events_.hasQueuedInput())
        return true;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        if (!posted_.empty())
            return true;
    }
    return std::any_of(waiting_.begin(), waiting_.end(), [](const Waiting& w) {
        // An unfinished operation gives a frame nothing to do, so a wait for one does not count
        // until it is done.
        return w.kind != WaitKind::Operation || (w.op && w.op->done);
    });
}

// Gives 0 for work that is ready or overdue and the largest double when nothing waits. Times on
// the scaled clock are divided by timeScale, so 3 seconds to go at scale 2 give 1.5; a scale of 0
// is taken as 1 to avoid dividing by zero.
double Engine::SecondsUntilNextWork() const {
    double best = std::numeric_limits<double>::max();
    float scale = time_.timeScale > 0 ? time_.timeScale : 1;
    auto consider = [&best](double s) { best = std::min(best, std::max(0.0, s)); };
    if (!awaitingStart_.empty() || anyMarked_ || !tweens_.empty() || !pendingScene_.empty() ||
        events_.pointerHeld() || events_.hasQueuedInput())
        consider(0);
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        if (!posted_.empty())
            consider(0);
    }
    for (auto& w : waiting_) {
        switch (w.kind) {
            case WaitKind::Seconds:
                consider((w.due - time_.time) / scale);
                break;
            case WaitKind::SecondsRealtime:
                consider(w.due - time_.unscaledTime);
                break;
            case WaitKind::Operation:
                if (w.op && w.op->done)
                    consider(0);
                break;
            default:
                consider(0);
                break;
        }
    }
    for (auto& i : invokes_)
        consider((i.due - time_.time) / scale);
    for (auto& t : timers_)
        consider(t.due - time_.unscaledTime);
    for (auto& d : delayedDestroys_)
        consider((d.due - time_.time) / scale);
    return best;
}

}  // namespace engine
