#pragma once
// A multicast SDK event on an ad object ("loaded", "closed", ...): handlers are added with
// their owners and raised in the order they were added; a handler whose owner has gone is
// skipped. Main thread only; owned by the ad object.

#include <vector>

#include "platform/sim/Callback.h"

namespace platform {

template <class... Args>
class AdEvent {
public:
    void Add(Callback<Args...> handler) { handlers_.push_back(std::move(handler)); }
    void Add(engine::Object& owner, std::function<void(Args...)> fn) {
        handlers_.emplace_back(owner, std::move(fn));
    }
    size_t HandlerCount() const { return handlers_.size(); }

    /// Runs every live handler. A handler may add handlers (they run from the next raise) or
    /// drop the ad object: the SDK keeps the object alive while its event is raised.
    void Raise(const Args&... args) const {
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
            const Callback<Args...> handler = handlers_[i];
            handler(args...);
        }
    }

private:
    std::vector<Callback<Args...>> handlers_;
};

}  // namespace platform
