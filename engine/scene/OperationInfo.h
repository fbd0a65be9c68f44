#pragma once
// One operation of a registered component type: a member function reachable by name from
// messages, delayed calls, button bindings and animation events.

#include <functional>
#include <string>

#include "engine/scene/Value.h"

namespace engine {

class Component;

struct OperationInfo {
    std::string name;
    ParamKind param = ParamKind::None;
    /// Calls the member function; the argument has already been checked against `param`.
    std::function<void(Component&, const Value&)> call;

    /// True when `arg` may be passed: a matching kind, or any argument to an operation that
    /// takes none (the argument is then ignored), or an int to a float operation.
    bool Accepts(const Value& arg) const;
    /// Calls with a checked argument; returns false (calling nothing) when it does not fit.
    bool CallWith(Component& target, const Value& arg) const;
};

}  // namespace engine
