/*
 * Turns clip tracks into transform writes through an index table. Bind resolves the track paths
 * once; Blend and ReportMissing then find a channel by clip and track number, so they need the
 * clips in the order Bind saw them. A frame runs BeginPose, a Blend for each playing clip, then
 * Apply. Later blends cover earlier ones by their weight, and the transforms stay untouched until
 * Apply.
 */
#include "engine/anim/AnimationChannels.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

void AnimationChannels::Bind(GameObject& root, const std::vector<AnimationClip>& clips) {
    channels_.clear();
    trackChannels_.assign(clips.size(), {});
    reported_.assign(clips.size(), false);
    root_.Reset(&root);
    for (size_t c = 0; c < clips.size(); ++c) {
        for (const AnimationClip::Track& track : clips[c].tracks) {
            Transform* target =
                track.target.empty() ? &root.Xform() : root.Xform().Find(track.target);
            if (!target) {
                // An unbound track still takes a slot, since Blend and ReportMissing look up
                // entries by track number; leaving it out would shift the tracks after it.
                trackChannels_[c].push_back(-1);
                continue;
            }
            GameObject& object = target->Owner();
            int found = -1;
            // Tracks of the same property on the same object share one channel, also across clips,
            // so that their values blend into one result instead of overwriting each other in
            // Apply.
            for (size_t i = 0; i < channels_.size(); ++i) {
                if (channels_[i].object.Get() == &object &&
                    channels_[i].property == track.property) {
                    found = static_cast<int>(i);
                    break;
                }
            }
            if (found < 0) {
                Channel channel;
                channel.object.Reset(&object);
                channel.property = track.property;
                channel.restVector = track.property == AnimationClip::Property::Scale
                                         ? target->LocalScale()
                                         : target->LocalPosition();
                channel.restRotation = target->LocalRotation();
                found = static_cast<int>(channels_.size());
                channels_.push_back(channel);
            }
            trackChannels_[c].push_back(found);
        }
    }
}

void AnimationChannels::ReportMissing(int clipIndex, const AnimationClip& clip,
                                      std::string_view who, std::string_view file) {
    if (reported_[clipIndex] || !root_) {
        return;
    }
    reported_[clipIndex] = true;
    const std::vector<int>& map = trackChannels_[clipIndex];
    for (size_t t = 0; t < clip.tracks.size(); ++t) {
        if (map[t] < 0) {
            Log::ErrorF("{} on \"{}\" ({}): clip \"{}\" animates \"{}\", which is not below it",
                        who, root_->Path(), file, clip.name, clip.tracks[t].target);
        }
    }
}

void AnimationChannels::BeginPose() {
    for (Channel& channel : channels_) {
        // Starting from rest makes a weight below 1 mix with the rest pose, not with last frame's
        // result, which would creep towards the clip frame by frame.
        channel.vector = channel.restVector;
        channel.rotation = channel.restRotation;
        channel.blended = false;
    }
}

void AnimationChannels::Blend(int clipIndex, const AnimationClip& clip, float time, float weight) {
    const std::vector<int>& map = trackChannels_[clipIndex];
    for (size_t t = 0; t < clip.tracks.size(); ++t) {
        if (map[t] < 0) {
            continue;
        }
        Channel& channel = channels_[map[t]];
        const AnimationClip::Track& track = clip.tracks[t];
        if (track.property == AnimationClip::Property::Rotation) {
            const Quat sampled = channel.restRotation * AnimationClip::SampleRotation(track, time);
            channel.rotation =
                weight >= 1.0f ? sampled : glm::slerp(channel.rotation, sampled, weight);
        } else {
            const Vec3 key = AnimationClip::SampleVector(track, time);
            // With a rest value of 2, a position key of 0.5 gives 2.5 and a scale key of 0.5 gives
            // 1. At weight 0.25 over an untouched channel, that position becomes 2.125.
            const Vec3 sampled = track.property == AnimationClip::Property::Scale
                                     ? channel.restVector * key
                                     : channel.restVector + key;
            channel.vector = weight >= 1.0f ? sampled : glm::mix(channel.vector, sampled, weight);
        }
        channel.blended = true;
    }
}

void AnimationChannels::Apply(bool writeRest) {
    for (Channel& channel : channels_) {
        // Without writeRest, properties that no clip touched since BeginPose keep what other code
        // gave them.
        if (!channel.blended && !writeRest) {
            continue;
        }
        GameObject* object = channel.object.Get();
        // Channels hold weak references, so a child destroyed after Bind just drops out of the
        // pose.
        if (!object) {
            continue;
        }
        Transform& t = object->Xform();
        switch (channel.property) {
            case AnimationClip::Property::Position:
                t.SetLocalPosition(channel.vector);
                break;
            case AnimationClip::Property::Rotation:
                t.SetLocalRotation(channel.rotation);
                break;
            case AnimationClip::Property::Scale:
                t.SetLocalScale(channel.vector);
                break;
        }
    }
}

}  // namespace engine
