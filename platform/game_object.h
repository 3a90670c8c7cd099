// A scene object: a name, a tag, an active flag, a rectangle transform, components and children.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace engine {

class Canvas;
class Component;
class Engine;
class Graphic;
class RectTransform;

namespace detail {
// One address per component type: what a component is, without a run-time type look-up.
template <class T>
inline const char kTypeTag = 0;
// The tag of c's own type (a template, so that Component need not be complete here).
template <class C>
const void* TagOf(const C* c) {
    return c->typeTag();
}
// True when T has no Update (FixedUpdate) of its own or of a base between it and Component, so
// that the frame need never call it. One it cannot see (declared private) counts as its own.
template <class T, class Base = Component>
constexpr bool InheritsUpdate() {
    return requires {
        requires std::is_same_v<decltype(&T::Update), void (Base::*)()>;
    };
}
template <class T, class Base = Component>
constexpr bool InheritsFixedUpdate() {
    return requires {
        requires std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>;
    };
}
}  // namespace detail

// Objects live in a tree. The scene owns its root objects, a parent owns its children and an
// object owns its components. Everywhere else objects are named by Ref handles.
class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;

    Engine& engine() const { return *engine_; }
    const LifeToken& lifeToken() const { return life_; }

    // The rectangle transform every object carries.
    RectTransform& transform() const { return *transform_; }

    // --- active state
    bool activeSelf() const { return active_; }
    // True when this object and all its ancestors are active (kept until an object is switched
    // on or off or moved to another parent).
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at index, or null when index is out of range.
    GameObject* GetChild(int index) const;
    // Position among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    // Moves this object to index among its siblings (clamped); later siblings draw on top.
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // The direct child with that name, or null.
    GameObject* FindChild(std::string_view childName) const;
    // True when ancestor is this object or one of its ancestors.
    bool IsSelfOrDescendantOf(const GameObject* ancestor) const;
    // Makes this object a child of parent (null: a scene root). With worldPositionStays the object
    // keeps its place, turn and size on screen; otherwise it keeps its local values.
    void SetParent(GameObject* parent, bool worldPositionStays = true);

    // --- components
    // Adds a component of type T; during scene or template set-up its Awake waits for the set-up
    // to end, otherwise it runs at once. Start runs before the object's first frame.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), &detail::kTypeTag<T>, std::is_base_of_v<Graphic, T>,
               !detail::InheritsUpdate<T>(), !detail::InheritsFixedUpdate<T>());
        return ref;
    }
    // The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // No class derives from T: its tag says it all.
            for (auto& c : components_)
                if (detail::TagOf(c.get()) == &detail::kTypeTag<T>)
                    return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
            return nullptr;
        }
    }
    // The first component of type T on this object or else on its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    // Every component of type T on this object, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // The first component of type T on this object or any descendant, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>())
            return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // True once Destroy has been asked for this object or one of its ancestors.
    bool markedForDestroy() const;
    // True once a Canvas has been added to this object (a quick answer for the drawing order,
    // which asks every object it visits whether it starts a layer).
    bool hasCanvas() const { return hasCanvas_; }

  private:
    friend class Engine;
    // Takes component in; mayUpdate (mayFixedUpdate) false keeps it out of the frame's lists of
    // Update (FixedUpdate) calls from the start.
    void Attach(std::unique_ptr<Component> component, const void* typeTag, bool graphic,
                bool mayUpdate, bool mayFixedUpdate);

    Engine* engine_;
    LifeToken life_ = std::make_shared<Life>();
    bool active_ = true;
    mutable bool activeInHierarchy_ = true;
    mutable uint64_t activeStamp_ = 0;  // the engine's activeVersion_ activeInHierarchy_ is for
    bool destroyMark_ = false;
    bool persistent_ = false;  // survives scene loads (only meaningful on roots)
    bool hasCanvas_ = false;
    GameObject* parent_ = nullptr;
    RectTransform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
