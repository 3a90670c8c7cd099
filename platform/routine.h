// Timed routines: C++20 coroutines started on a component and resumed by the engine's frame.
#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "platform/coroutine.h"
#include "platform/object.h"

namespace engine {

class Engine;

// The result type of a routine. A routine is started with Component::StartRoutine, runs at once
// up to its first wait, and ends when it returns or when its component's object is destroyed
// (then it is never resumed; its locals are released).
class Routine {
  public:
    struct promise_type {
        Engine* engine = nullptr;
        LifeToken owner;
        const void* component = nullptr;  // the component that started it
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    // Gives up ownership of the coroutine (the engine takes it when the routine starts).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// co_await WaitForSeconds{0.75f}: resumes at the first later frame whose scaled time has reached
// the start of the wait plus the seconds.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{0.5f}: as WaitForSeconds, on unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitForEndOfFrame{}: resumes after this frame has been rendered; a wait begun during
// that end-of-frame step resumes at the next frame's end.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame, with the routines that wait seconds.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The shared state of an asynchronous operation.
struct AsyncStateBase {
    bool done = false;
    virtual ~AsyncStateBase() = default;
};

namespace detail {
void WaitForOperation(Routine::Handle h, std::shared_ptr<AsyncStateBase> state);
}

// An asynchronous operation that ends with an error code (0 means success) and, on success, a
// result. Services complete it on the main thread; a routine that co_awaits it resumes in the
// frame in which it completed (with the routines that wait seconds), or at once when it was
// already complete.
template <class T>
class AsyncOperation {
  public:
    struct State : AsyncStateBase {
        int error = 0;
        T result{};
    };

    AsyncOperation() : state_(std::make_shared<State>()) {}

    bool IsDone() const { return state_->done; }
    int Error() const { return state_->error; }
    const T& Result() const { return state_->result; }

    // Ends the operation; later calls are ignored.
    void Complete(int error, T result = {}) const {
        if (state_->done)
            return;
        state_->error = error;
        state_->result = std::move(result);
        state_->done = true;
    }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(Routine::Handle h) const { detail::WaitForOperation(h, state_); }
    const AsyncOperation& await_resume() const noexcept { return *this; }

  private:
    std::shared_ptr<State> state_;
};

// An operation with no result beyond its error code.
struct NoResult {};
using AsyncStatus = AsyncOperation<NoResult>;

}  // namespace engine
