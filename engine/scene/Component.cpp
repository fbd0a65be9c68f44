#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Component::Xform() const {
    return owner_->Xform();
}

engine::World& Component::World() const {
    return owner_->World();
}

void Component::SetEnabled(bool enabled) {
    // The world makes the change rather than this method setting enabled_, since OnEnable or
    // OnDisable may have to run at once.
    owner_->World().SetComponentEnabled(*this, enabled);
}

std::string_view Component::TypeName() const {
    return type_ ? std::string_view(type_->Name()) : std::string_view("(unregistered)");
}

RoutineId Component::StartRoutine(Routine routine) {
    return World().Scheduler().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    World().Scheduler().StopRoutinesOf(*this);
}

void Component::Invoke(const Message<>& operation, float delaySeconds) {
    InvokeRepeating(operation, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(const Message<>& operation, float delaySeconds,
                                float repeatSeconds) {
    const OperationInfo* op = type_ ? type_->FindOperation(operation.name) : nullptr;
    if (!op) {
        Log::ErrorF("Invoke: {} on \"{}\" has no operation \"{}\"", TypeName(), owner_->Path(),
                    operation.name);
        return;
    }
    World().Scheduler().Invoke(*this, *op, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(const Message<>& operation) {
    World().Scheduler().CancelInvoke(*this, operation.name);
}

bool Component::IsInvoking(const Message<>& operation) const {
    return World().Scheduler().IsInvoking(*this, operation.name);
}

}  // namespace engine
