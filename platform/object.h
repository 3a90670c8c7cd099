// Weak handles to scene objects and components.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

// Shared by an object, its components and every handle to them; cleared when the object is
// removed at the end of a frame.
struct Life {
    bool alive = true;
};
using LifeToken = std::shared_ptr<Life>;

namespace detail {
// Reports the use of a handle whose object is gone and stops the program: it is a programming
// error, like a null dereference, and must not pass silently.
[[noreturn]] void DeadHandle(const char* type);
}  // namespace detail

// A handle that does not own what it points to. Once the object (or the object that carries the
// component) has been destroyed, the handle reads as absent: `if (!ref)` is true, get() is null.
// "A destroyed piece reads as empty" is a property of the handle, not something each caller must
// remember.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object)
            life_ = object->lifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_)
            life_ = other.lifeToken();
    }

    // True while the object exists.
    explicit operator bool() const { return ptr_ && life_ && life_->alive; }
    // The object, or null once it is gone.
    T* get() const { return *this ? ptr_ : nullptr; }
    // The object; using a handle whose object is gone stops the program.
    T* operator->() const {
        if (!*this)
            detail::DeadHandle(typeid(T).name());
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

    // Handles compare by the object they name; every absent handle equals every other.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const LifeToken& lifeToken() const { return life_; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    T* ptr_ = nullptr;
    LifeToken life_;
};

}  // namespace engine
