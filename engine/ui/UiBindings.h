#pragma once
// Runs a widget's operation bindings (the list field a button, slider or toggle loads from
// scene data): checks each binding once, logging a content error for a target without the
// operation, then calls the good ones by name on every component of the target that has the
// operation. "SetActive" with a true/false argument, when no component of the target has
// such an operation, sets the target's active flag, so data can show and hide panels.
// Owned by its widget, one per binding list.

#include <cstdint>
#include <vector>

#include "engine/scene/OperationBinding.h"
#include "engine/scene/Value.h"

namespace engine {

class Component;

class UiBindings {
public:
    /// field: the list's data name, for error lines; valueKind: what the widget passes to a
    /// binding without an argument of its own (None for a button).
    UiBindings(const char* field, ParamKind valueKind) : field_(field), valueKind_(valueKind) {}

    /// Checks every binding (once; later calls do nothing). Bad ones are logged, naming the
    /// widget, the field, the target object and the operation, and skipped from then on.
    void Check(const Component& widget, const std::vector<OperationBinding>& bindings);
    /// Checks if not yet done, then calls each good binding with its own argument, or with
    /// value when it has none. A target destroyed since is logged once and skipped.
    void Call(const Component& widget, const std::vector<OperationBinding>& bindings,
              const Value& value);

private:
    enum class State : uint8_t { Good, SetsActive, Bad };

    State CheckOne(const Component& widget, const OperationBinding& binding, size_t index) const;

    const char* field_;
    ParamKind valueKind_;
    bool checked_ = false;
    std::vector<State> states_;
};

}  // namespace engine
