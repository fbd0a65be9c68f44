#include "engine/anim/AnimationEvents.h"

#include <fmt/core.h>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

AnimationEvents::AnimationEvents() {
    // Room is taken up front so that collecting does not allocate while at most kMaxEvents are
    // queued.
    fired_.reserve(AnimatorControllerLoader::kMaxEvents);
}

void AnimationEvents::ReportOnce(std::string_view key, GameObject& owner, std::string_view who,
                                 std::string_view file, std::string_view problem) {
    if (!reported_.First(key)) {
        return;
    }
    Log::ErrorF("{} on \"{}\" ({}): {}", who, owner.Path(), file, problem);
}

void AnimationEvents::Dispatch(GameObject& owner, std::string_view who, std::string_view file) {
    // Handlers may start more events on other components; this list is only ours.
    for (size_t i = 0; i < fired_.size(); ++i) {
        const AnimationClip::Event& e = *fired_[i];
        GameObject* target = &owner;
        if (!e.target.empty()) {
            Transform* child = owner.Xform().Find(e.target);
            if (!child) {
                ReportOnce(e.target, owner, who, file,
                           fmt::format("event target \"{}\" is not a child", e.target));
                continue;
            }
            target = &child->Owner();
        }
        // A message without a receiver is logged only for an active target; an inactive one is
        // passed over in silence.
        if (!owner.World().SendMessage(*target, e.operation, e.argument,
                                       SendMessageOptions::DontRequireReceiver) &&
            target->ActiveInHierarchy()) {
            ReportOnce(e.operation, owner, who, file,
                       fmt::format("no component of \"{}\" receives the event operation \"{}\"",
                                   target->Path(), e.operation));
        }
    }
    // Cleared so that the next step does not send these events again.
    fired_.clear();
}

}  // namespace engine
