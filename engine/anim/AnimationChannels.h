#pragma once
// The transform properties that a set of clips animates below one object, bound once, and
// the pose being built from them each frame: start from the rest pose, blend clips in with
// weights, write the result to the transforms. Keys are relative to the rest pose (the
// transforms as they were at Bind): positions add to it, rotations and scales multiply it, so
// one clip serves any model layout and a prop wherever it stands. Owned by an Animator or a
// ClipPlayer; no allocation after Bind.

#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

class AnimationChannels {
public:
    /// Binds every track of `clips` to the transform it names below `root` and takes the rest
    /// pose from the transforms as they are now. Tracks whose target does not exist are
    /// ignored; ReportMissing tells of them.
    void Bind(GameObject& root, const std::vector<AnimationClip>& clips);
    /// Logs, once per clip, each target of clip number `clipIndex` that was not found, naming
    /// the player (`who` on the bound object, from `file`), the clip and the target. Players
    /// call it for the clips they come to play.
    void ReportMissing(int clipIndex, const AnimationClip& clip, std::string_view who,
                       std::string_view file);

    /// Starts a pose: every channel at its rest value, none blended yet.
    void BeginPose();
    /// Blends clip number `clipIndex` (of the bound list) sampled at `time` seconds over the
    /// pose with weight 0..1.
    void Blend(int clipIndex, const AnimationClip& clip, float time, float weight);
    /// Writes the pose: every channel (rest values included) when writeRest, else only the
    /// channels blended since BeginPose.
    void Apply(bool writeRest);

private:
    struct Channel {
        WeakRef<GameObject> object;
        AnimationClip::Property property = AnimationClip::Property::Position;
        Vec3 restVector{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 vector{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool blended = false;
    };

    std::vector<Channel> channels_;
    std::vector<std::vector<int>> trackChannels_;  // [clip][track] -> channel, -1 unbound
    std::vector<bool> reported_;                   // [clip]: missing targets told of
    WeakRef<GameObject> root_;
};

}  // namespace engine
