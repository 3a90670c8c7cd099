/*
 * Parks waiting routines with the engine: each wait passes its coroutine handle and a wait kind to
 * Engine::Suspend() through the promise's engine pointer, which starts null and so must be set
 * before the first wait.
 */
#include "platform/routine.h"

#include <exception>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on without it.
    try {
        // Rethrown only to learn its type; once this handler returns, the coroutine goes on to its
        // final suspend point.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown error");
    }
}

// Since await_ready() is false, even a wait of 0 seconds suspends.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().engine->Suspend(h, Engine::WaitKind::Seconds, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().engine->Suspend(h, Engine::WaitKind::SecondsRealtime, seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().engine->Suspend(h, Engine::WaitKind::EndOfFrame, 0);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().engine->Suspend(h, Engine::WaitKind::NextFrame, 0);
}

namespace detail {
void WaitForOperation(Routine::Handle h, std::shared_ptr<AsyncStateBase> state) {
    h.promise().engine->Suspend(h, Engine::WaitKind::Operation, 0, std::move(state));
}
}  // namespace detail

}  // namespace engine
