#pragma once
// Timed routines as C++20 coroutines. A component member function returning Routine may
// `co_await WaitSeconds{2}` (game time: holds while the time scale is 0),
// `co_await WaitRealtime{3}` (real time) or `co_await NextFrame{}`. Start it with
// Component::StartRoutine: it runs at once to its first wait, then the world resumes it in
// the routine phase of a later frame. It ends with its owner. Its frame comes from the
// RoutineFramePool, so starting routines in a steady frame does not reach the heap.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/scene/RoutineFramePool.h"

namespace engine {

using RoutineId = uint64_t;

/// Wait this many seconds of game time (scaled); 0 resumes in the next frame.
struct WaitSeconds {
    float seconds;
};
/// Wait this many seconds of real time, whatever the time scale.
struct WaitRealtime {
    float seconds;
};
/// Resume in the next frame.
struct NextFrame {};

enum class WaitKind { NextFrame, GameTime, RealTime };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        double waitSeconds = 0.0;

        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Free(frame, size);
        }

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        co::suspend_always await_transform(WaitSeconds w) noexcept {
            return Suspend(WaitKind::GameTime, w.seconds);
        }
        co::suspend_always await_transform(WaitRealtime w) noexcept {
            return Suspend(WaitKind::RealTime, w.seconds);
        }
        co::suspend_always await_transform(NextFrame) noexcept {
            return Suspend(WaitKind::NextFrame, 0.0);
        }

    private:
        co::suspend_always Suspend(WaitKind kind, double seconds) noexcept {
            waitKind = kind;
            waitSeconds = seconds;
            return {};
        }
    };

    using Handle = co::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

}  // namespace engine
