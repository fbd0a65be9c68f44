/*
 * Sorts each binding into good, sets-active or bad, then uses that verdict on every call. Check
 * fills states_ with one entry per binding, at the same index, and Call runs it first, so a widget
 * may call before its own start-up check. Content errors are thus logged when checked, not at each
 * press or drag.
 */
#include "engine/ui/UiBindings.h"

#include <variant>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr const char* kSetActive = "SetActive";

// Lets CheckOne test an operation before the widget has a real value to pass. Other kinds give a
// default Value.
Value SampleOf(ParamKind kind) {
    switch (kind) {
        case ParamKind::Int:
            return 0;
        case ParamKind::Float:
            return 0.0f;
        case ParamKind::Bool:
            return false;
        default:
            return {};
    }
}

bool HasArgument(const OperationBinding& binding) {
    return !std::holds_alternative<std::monostate>(binding.argument);
}

}  // namespace

void UiBindings::Check(const Component& widget, const std::vector<OperationBinding>& bindings) {
    // Widgets hand out their list for editing, so a changed number of bindings has all of them
    // checked again. With the same number the earlier verdicts stand.
    if (checked_ && states_.size() == bindings.size()) {
        return;
    }
    checked_ = true;
    states_.assign(bindings.size(), State::Bad);
    for (size_t i = 0; i < bindings.size(); ++i) {
        states_[i] = CheckOne(widget, bindings[i], i);
    }
}

UiBindings::State UiBindings::CheckOne(const Component& widget, const OperationBinding& binding,
                                       size_t index) const {
    const GameObject* target = binding.target.Get();
    if (!target || binding.operation.empty()) {
        return State::Bad;  // the scene loader has already reported the bad entry
    }
    const Value arg = HasArgument(binding) ? binding.argument : SampleOf(valueKind_);
    const OperationInfo* misfit = nullptr;
    for (const auto& component : target->Components()) {
        const TypeInfo* type = component->Type();
        const OperationInfo* op = type ? type->FindOperation(binding.operation) : nullptr;
        if (op && op->Accepts(arg)) {
            return State::Good;
        }
        // Remembers a component that has the operation but refuses the argument, and keeps
        // looking, since a later one may accept it. It only serves to make the error more exact.
        misfit = op ? op : misfit;
    }
    const std::string where = fmt::format("{}: {}: field \"{}\"[{}]", widget.Owner().Path(),
                                          widget.TypeName(), field_, index);
    if (misfit) {
        Log::ErrorF("{}: operation \"{}\" of object \"{}\" takes {}, the binding gives {}", where,
                    binding.operation, target->Path(), ParamKindName(misfit->param),
                    ParamKindName(KindOf(arg)));
        return State::Bad;
    }
    // Reached only when no component has an operation of this name, so a component's own SetActive
    // takes precedence over the object's flag.
    if (binding.operation == kSetActive) {
        if (KindOf(arg) == ParamKind::Bool) {
            return State::SetsActive;
        }
        Log::ErrorF("{}: \"SetActive\" on object \"{}\" needs a true or false argument", where,
                    target->Path());
        return State::Bad;
    }
    Log::ErrorF("{}: object \"{}\" has no operation \"{}\"", where, target->Path(),
                binding.operation);
    return State::Bad;
}

void UiBindings::Call(const Component& widget, const std::vector<OperationBinding>& bindings,
                      const Value& value) {
    Check(widget, bindings);
    // Both sizes are read again on each turn, because a called operation could change the list.
    for (size_t i = 0; i < bindings.size() && i < states_.size(); ++i) {
        if (states_[i] == State::Bad) {
            continue;
        }
        const OperationBinding& binding = bindings[i];
        GameObject* target = binding.target.Get();
        if (!target) {
            Log::ErrorF("{}: {}: field \"{}\"[{}]: the target object of \"{}\" is gone; skipped",
                        widget.Owner().Path(), widget.TypeName(), field_, i, binding.operation);
            // Marking it bad keeps a repeating widget, such as a dragged slider, from logging the
            // same loss each time.
            states_[i] = State::Bad;
            continue;
        }
        // A binding's own argument wins: one that gives 3 sends 3 wherever the slider stands.
        const Value& arg = HasArgument(binding) ? binding.argument : value;
        if (states_[i] == State::SetsActive) {
            if (const bool* active = std::get_if<bool>(&arg)) {
                target->SetActive(*active);
            }
        } else {
            // Like every named message, the call reaches only an active target.
            target->World().SendMessage(*target, binding.operation, arg,
                                        SendMessageOptions::DontRequireReceiver);
        }
    }
}

}  // namespace engine
