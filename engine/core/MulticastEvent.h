#pragma once
// A class-level event with any number of handlers, called in the order they were added.
// Add returns a token that Remove takes. Raising with no handler does nothing; a handler may
// add or remove handlers while the event is being raised (they take effect at the next raise).
// Main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler handler) {
        const Token token = nextToken_++;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }

    void Remove(Token token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }

    void Raise(Args... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            entry.handler(args...);
        }
    }

    size_t HandlerCount() const { return handlers_.size(); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token nextToken_ = 1;
};

}  // namespace engine
