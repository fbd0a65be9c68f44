#pragma once
// A simple clip player for props and labels: plays one clip at a time from the clips of a
// file in assets/animators (spins, bobs, pops, coin flights), with its events. Unlike an
// Animator it has no states or parameters, and it leaves the transforms where the clip left
// them when it stops. Advanced by the AnimationSystem.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationChannels.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipCursor.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class ClipPlayer final : public Component {
public:
    static constexpr const char* kTypeName = "ClipPlayer";

    std::string animation;     ///< file in assets/animators (without ".json") holding the clips
    std::string clip;          ///< the clip Play() and playOnEnable start
    bool playOnEnable = true;  ///< Play() each time the player is enabled
    bool loop = false;
    float speed = 1.0f;  ///< clip seconds per second of game time

    static void Reflect(TypeBuilder<ClipPlayer>& t);

    /// Starts `clip` from its beginning.
    void Play() { PlayClip(clip); }
    /// Starts the named clip of the file from its beginning (logged once when there is none).
    void PlayClip(std::string_view name);
    /// Stops where it is.
    void Stop() { playing_ = -1; }
    bool IsPlaying() const { return playing_ >= 0; }

    /// One step of deltaSeconds of game time (the AnimationSystem calls it).
    void Advance(float deltaSeconds);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayClipOperation(const std::string& name) { PlayClip(name); }

    std::shared_ptr<const AnimatorController> clips_;
    AnimationChannels channels_;
    ClipCursor cursor_;
    AnimationEvents events_;
    int playing_ = -1;
    bool registered_ = false;
    std::string reportedMissing_;
};

}  // namespace engine
