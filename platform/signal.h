// Typed signals: how a lower layer tells the layers above it that something happened, without
// knowing who listens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a connection needs of its signal: to take one handler out by its number.
class SignalSlots {
  public:
    virtual ~SignalSlots() = default;
    virtual void Disconnect(uint64_t id) = 0;
};
}  // namespace detail

// One handler's place on a signal. It owns the connection: destroying it (or Disconnect)
// takes the handler off, so a component that keeps its connections as members stops hearing
// once it is removed. Outliving the signal is harmless. Move-only; an empty one does nothing.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalSlots> slots, uint64_t id)
        : slots_(std::move(slots)), id_(id) {}
    Connection(Connection&& other) noexcept
        : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Takes the handler off; it is not called again, not even later in an emission under way.
    void Disconnect() {
        if (id_ == 0)
            return;
        if (auto slots = slots_.lock())
            slots->Disconnect(id_);
        slots_.reset();
        id_ = 0;
    }
    // True until Disconnect (or the signal's end).
    bool connected() const { return id_ != 0 && !slots_.expired(); }

  private:
    std::weak_ptr<detail::SignalSlots> slots_;
    uint64_t id_ = 0;
};

// A list of handlers called in the order they were connected, on the thread that emits (the main
// thread, for every signal of the game). During an emission, a handler connected then is first
// called by the next emission; one disconnected then (by itself or another) is not called again;
// a handler may emit the same signal again (that emission runs at once, to its end) or destroy
// the signal itself (the emission under way still reaches the rest of its handlers).
template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Adds handler at the end of the list; keep the connection as long as it should hear.
    [[nodiscard]] Connection Connect(Handler handler) {
        uint64_t id = ++slots_->lastId;
        slots_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Connection(slots_, id);
    }

    // Calls every connected handler with args, in order; returns how many were called.
    size_t Emit(Args... args) {
        std::shared_ptr<Slots> slots = slots_;  // a handler may end this signal
        ++slots->emitting;
        size_t called = 0;
        const size_t count = slots->entries.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Handler> handler = slots->entries[i].handler;  // null: disconnected
            if (!handler)
                continue;
            ++called;
            (*handler)(args...);
        }
        if (--slots->emitting == 0)
            slots->Compact();
        return called;
    }

    // The number of connected handlers.
    size_t size() const {
        size_t n = 0;
        for (const Entry& entry : slots_->entries)
            n += entry.handler ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

  private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct Slots final : detail::SignalSlots {
        std::vector<Entry> entries;
        uint64_t lastId = 0;
        int emitting = 0;
        void Disconnect(uint64_t id) override {
            for (Entry& entry : entries)
                if (entry.id == id)
                    entry.handler.reset();
            if (emitting == 0)
                Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& entry) { return !entry.handler; });
        }
    };
    std::shared_ptr<Slots> slots_;
};

// One signal per event type, made on first use: what an engine carries for the game's events
// (Engine::signals(), Emit, Component::Subscribe). An event is a plain struct of what happened.
class EventBus {
  public:
    template <class Event>
    Signal<const Event&>& Of() {
        std::shared_ptr<void>& signal = signals_[std::type_index(typeid(Event))];
        if (!signal)
            signal = std::make_shared<Signal<const Event&>>();
        return *static_cast<Signal<const Event&>*>(signal.get());
    }

  private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> signals_;
};

}  // namespace engine
