#pragma once
// A callback handed to an SDK stand-in, tied to the lifetime of the object that handed it:
// once that owner is destroyed the callback does nothing, so an SDK event that arrives late
// can never reach a dead component. Main thread only.

#include <functional>
#include <utility>

#include "engine/core/Object.h"

namespace platform {

template <class... Args>
class Callback {
public:
    Callback() = default;
    /// fn runs only while owner is alive (a component, usually the one whose member fn is).
    Callback(engine::Object& owner, std::function<void(Args...)> fn)
        : owner_(&owner), fn_(std::move(fn)), guarded_(true) {}
    /// For callers that outlive the SDK (the app, tests): fn always runs.
    explicit Callback(std::function<void(Args...)> fn) : fn_(std::move(fn)) {}

    bool IsSet() const { return static_cast<bool>(fn_); }
    /// False once a guarded callback's owner has gone.
    bool IsAlive() const { return fn_ && (!guarded_ || owner_.IsAlive()); }

    void operator()(const Args&... args) const {
        if (IsAlive()) {
            fn_(args...);
        }
    }

private:
    engine::WeakRef<engine::Object> owner_;
    std::function<void(Args...)> fn_;
    bool guarded_ = false;
};

}  // namespace platform
