// Class-wide instances: the one way to reach a scene's (or the engine's) instance of a component.
#pragma once

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace engine {

// A component that the rest of the game reaches as "the" one of its type publishes itself in its
// Awake: Publish(*this). Anyone may then ask Instance<T>(). What it answers:
//   - none: null when no T has been published on the current engine (a new engine has none), or
//     when the one published has been removed, or when there is no engine;
//   - one: the component last published as a T, from its Awake on (so every Start of its scene
//     finds it), for as long as its object lives; while the object is only marked for
//     destruction it is still the instance, as it is still found by name;
//   - two: the later Publish replaces the earlier one, whether or not the earlier still lives
//     (KeepOnlyOne below keeps the first instead);
//   - after its object is removed at the end of a frame (OnDestroy has run on its subtree): null,
//     until another T is published;
//   - across scene loads: the old scene's instances are removed with its objects before the new
//     scene is built, so the new scene's Awakes publish on a clean slate and a Start never meets
//     the old scene's; an instance on an object that survives scene loads stays.
// Instances are kept per engine and looked up by the component's exact type T: a T published as
// T is not found as a base class of T. Main thread only; Instance acts on the current engine.
template <class T>
void Publish(T& component) {
    component.engine().Publish(&detail::kTypeTag<T>, component);
}

template <class T>
T* Instance() {
    Engine* current = Engine::CurrentOrNull();
    return current ? static_cast<T*>(current->Published(&detail::kTypeTag<T>)) : nullptr;
}

// For a component kept once across scene loads: when another live T is already published, marks
// this component's object for destruction (a copy that a scene load brings is removed before
// that scene's first frame) and returns false; otherwise publishes it, lets its object survive
// scene loads and returns true.
template <class T>
bool KeepOnlyOne(T& component) {
    Engine& e = component.engine();
    Component* kept = e.Published(&detail::kTypeTag<T>);
    if (kept && kept != &component) {
        e.Destroy(&component.gameObject());
        return false;
    }
    Publish(component);
    e.DontDestroyOnLoad(component.gameObject());
    return true;
}

}  // namespace engine
