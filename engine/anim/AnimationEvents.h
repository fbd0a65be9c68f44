#pragma once
// The animation events passed in one step of an Animator or ClipPlayer, sent afterwards as
// named messages to the animated object or the child each event names. An event that nobody
// receives is a content error, logged once per operation. Owned by the playing component.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/ReportedNames.h"

namespace engine {

class GameObject;

class AnimationEvents {
public:
    AnimationEvents();

    void Collect(const AnimationClip::Event& event) { fired_.push_back(&event); }
    /// Sends the collected events in order and forgets them. `who` names the component in
    /// error lines ("Animator", "ClipPlayer"), `file` the content file.
    void Dispatch(GameObject& owner, std::string_view who, std::string_view file);

private:
    void ReportOnce(std::string_view key, GameObject& owner, std::string_view who,
                    std::string_view file, std::string_view problem);

    std::vector<const AnimationClip::Event*> fired_;
    ReportedNames reported_;
};

}  // namespace engine
