// One component of a kind for the whole run: the first one woken survives scene loads, and a
// later copy (the same scene loaded again brings its own) removes its object.
#pragma once

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace engine {

// For T::Awake, with T's class-wide handle. When instance is absent or already self, publishes
// self in it, lets self's object survive scene loads and returns true. When instance holds another
// one, marks self's object for removal (at the end of the frame) and returns false, and the caller
// sets nothing up; the one kept and its handle are untouched.
template <class T>
bool KeepOnlyOne(T& self, Ref<T>& instance) {
    if (instance && instance.get() != &self) {
        self.engine().Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    self.engine().DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace engine
