// The base of every component: lifecycle calls, routines and delayed calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/signal.h"

namespace engine {

class RectTransform;

// Behaviour attached to a GameObject. The engine calls, in this order of a life:
//   Awake()          at scene load for every component of the scene, or at once for a component
//                    added or created from a template at run time (after the whole template is
//                    built);
//   Start()          before the object's first frame (at scene load, after every Awake);
//   FixedUpdate()    once per elapsed fixed step, while the object is active in the hierarchy;
//   Update()         once per frame, likewise;
//   OnDestroy()      when the object is removed at the end of a frame.
// OnApplicationPause(paused) runs when the application goes to the background (true) or returns.
// FixedUpdate and Update never run before Start.
class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    // The base versions only note that this component has none, so the frame stops calling it.
    virtual void FixedUpdate() { hasFixedUpdate_ = false; }
    virtual void Update() { hasUpdate_ = false; }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    GameObject& gameObject() const { return *object_; }
    RectTransform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }
    const LifeToken& lifeToken() const { return object_->lifeToken(); }

    bool enabled() const { return enabled_; }
    // Switches the component on or off; OnEnable / OnDisable run when the state changes.
    void SetEnabled(bool enabled);

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

    // Starts a routine on this component: it runs at once up to its first wait and ends with
    // this component's object.
    void StartRoutine(Routine routine);
    // Ends every routine this component started that is waiting; none of them resumes. (A routine
    // that calls it goes on to its own next wait.)
    void StopAllRoutines();

    // Calls method on this component after delay seconds of scaled time, in the delayed-call step
    // of the first later frame that is due. Cancelled when the object is destroyed.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        T* self = static_cast<T*>(this);
        InvokeNamed(
            {}, [self, method] { (self->*method)(); }, delay);
    }
    // As above, under a name that IsInvoking can find: Invoke(&Tile::TriggerMagic, 0.25f,
    // "TriggerMagic").
    template <class T>
    void Invoke(void (T::*method)(), float delay, std::string name) {
        T* self = static_cast<T*>(this);
        InvokeNamed(
            std::move(name), [self, method] { (self->*method)(); }, delay);
    }
    // As Invoke, with a name that IsInvoking and CancelInvoke can find.
    void InvokeNamed(std::string name, std::function<void()> call, float delay);
    // True while a delayed call of that name is pending on this component.
    bool IsInvoking(std::string_view name) const;
    // Cancels every pending delayed call of this component.
    void CancelInvoke();

    // Calls handler with every Event emitted on this component's engine (engine::Emit), until the
    // component is removed; from Awake or Start, so that the scene's first frame already hears.
    template <class Event, class Handler>
    void Subscribe(Handler handler) {
        subscriptions_.push_back(signals().Of<Event>().Connect(std::move(handler)));
    }

    bool started() const { return started_; }
    // What identifies the component's own type (see GameObject::GetComponent).
    const void* typeTag() const { return typeTag_; }
    // True for a Graphic (an Image, Text or RawImage): AsGraphic in widgets.h casts it.
    bool isGraphic() const { return graphic_; }

  private:
    friend class GameObject;
    friend class Engine;
    EventBus& signals() const;
    std::vector<Connection> subscriptions_;
    GameObject* object_ = nullptr;
    const void* typeTag_ = nullptr;
    bool graphic_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // Whether the frame calls Update (FixedUpdate): off from the start for a class that has none
    // (GameObject::AddComponent sees it), otherwise until the base version has run once.
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
};

}  // namespace engine
