#pragma once
// A listener handed to Orvan Ads, checked for life before each use: it reads as null once
// the object behind it (a component, usually) is destroyed. Main thread only.

#include <concepts>

#include "engine/core/Object.h"

namespace platform::orvan {

template <class Listener>
class ListenerRef {
public:
    ListenerRef() = default;
    /// Any engine object that implements the listener interface (a component, a test probe).
    template <class T>
    requires std::derived_from<T, Listener> && std::derived_from<T, engine::Object> ListenerRef(
        T& listener)  // NOLINT(google-explicit-constructor): passed as the SDK's argument
        : listener_(&listener), owner_(static_cast<engine::Object*>(&listener)) {}

    /// The listener, or null when none was given or it has gone.
    Listener* Get() const { return listener_ && owner_.IsAlive() ? listener_ : nullptr; }

private:
    Listener* listener_ = nullptr;
    engine::WeakRef<engine::Object> owner_;
};

}  // namespace platform::orvan
