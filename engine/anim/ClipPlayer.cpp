/*
 * Plays one clip at a time on the owner's hierarchy. OnCreate fetches the shared clips and binds
 * the channels, OnEnable registers with the AnimationSystem, and each Advance then moves the
 * cursor, writes the pose and sends the events passed. Without clips_ the player never registers
 * and PlayClip does nothing.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

void ClipPlayer::Reflect(TypeBuilder<ClipPlayer>& t) {
    t.Field("animation", &ClipPlayer::animation);
    t.Field("clip", &ClipPlayer::clip);
    t.Field("playOnEnable", &ClipPlayer::playOnEnable);
    t.Field("loop", &ClipPlayer::loop);
    t.Field("speed", &ClipPlayer::speed);
    t.Operation("Play", &ClipPlayer::Play);
    t.Operation("PlayClip", &ClipPlayer::PlayClipOperation);
    t.Operation("Stop", &ClipPlayer::Stop);
}

void ClipPlayer::OnCreate() {
    AnimationSystem* system = World().Service<AnimationSystem>();
    if (!system) {
        Log::ErrorF("ClipPlayer on \"{}\": the world has no AnimationSystem; it stays still",
                    Owner().Path());
        return;
    }
    clips_ = system->Controller(animation, Owner().Path());
    if (clips_) {
        channels_.Bind(Owner(), clips_->clips);
    }
}

void ClipPlayer::OnEnable() {
    if (AnimationSystem* system = World().Service<AnimationSystem>(); system && clips_) {
        system->Add(*this);
        registered_ = true;
        if (playOnEnable) {
            Play();
        }
    }
}

// playing_ and the cursor are left alone, so with playOnEnable off an interrupted clip resumes
// where it was.
void ClipPlayer::OnDisable() {
    if (AnimationSystem* system = World().Service<AnimationSystem>(); system && registered_) {
        system->Remove(*this);
        registered_ = false;
    }
}

void ClipPlayer::PlayClip(std::string_view name) {
    if (!clips_) {
        return;
    }
    const int index = clips_->FindClip(name);
    if (index < 0) {
        // Remembers only the last missing name, so repeated calls log once. The clip already
        // playing goes on.
        if (reportedMissing_ != name) {
            reportedMissing_ = name;
            Log::ErrorF("ClipPlayer on \"{}\" ({}): no clip \"{}\"", Owner().Path(), clips_->file,
                        name);
        }
        return;
    }
    channels_.ReportMissing(index, clips_->clips[index], "ClipPlayer", clips_->file);
    playing_ = index;
    cursor_.Start(0.0f);
}

void ClipPlayer::Advance(float deltaSeconds) {
    if (playing_ < 0) {
        return;
    }
    const AnimationClip& c = clips_->clips[playing_];
    // Negative speeds count as 0. Events are only collected here, to be sent after the pose is
    // written.
    cursor_.Advance(&c, c.length, loop, deltaSeconds * std::max(0.0f, speed),
                    [this](const AnimationClip::Event& e) { events_.Collect(e); });
    channels_.BeginPose();
    channels_.Blend(playing_, c, cursor_.SampleTime(c.length), 1.0f);
    channels_.Apply(false);
    if (!loop && cursor_.NormalizedTime(c.length) >= 1.0f) {
        playing_ = -1;  // the end pose has been written
    }
    // Comes after playing_ is cleared, so a clip started by an event handler is not stopped again
    // by this step.
    events_.Dispatch(Owner(), "ClipPlayer", clips_->file);
}

}  // namespace engine
