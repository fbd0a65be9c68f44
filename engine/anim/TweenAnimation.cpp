/*
 * Turns a component's data fields into one tween and forwards control calls to the world's
 * TweenSystem. OnStart checks the fields, builds a TweenDesc and keeps the returned handle, which
 * Play, Pause, Restart, Kill and IsPlaying then pass on. The fields are read only in OnStart, so
 * changing them later does not alter a tween already made. Disabling pauses the tween and
 * remembers whether it was running, and destruction kills it.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& t) {
    t.Field("kind", &TweenAnimation::kind);
    t.Field("to", &TweenAnimation::to);
    t.Field("relative", &TweenAnimation::relative);
    t.Field("duration", &TweenAnimation::duration);
    t.Field("delay", &TweenAnimation::delay);
    t.Field("ease", &TweenAnimation::ease);
    t.Field("loops", &TweenAnimation::loops);
    t.Field("loopType", &TweenAnimation::loopType);
    t.Field("autoPlay", &TweenAnimation::autoPlay);
    t.Operation("Play", &TweenAnimation::Play);
    t.Operation("Pause", &TweenAnimation::Pause);
    t.Operation("Restart", &TweenAnimation::Restart);
    t.Operation("Kill", &TweenAnimation::Kill);
}

// Looked up afresh on each call and null when the world has no such service, so callers test the
// result.
TweenSystem* TweenAnimation::Tweens() const {
    return World().Service<TweenSystem>();
}

void TweenAnimation::OnStart() {
    TweenSystem* tweens = Tweens();
    if (!tweens) {
        Log::ErrorF("TweenAnimation on \"{}\": the world has no TweenSystem", Owner().Path());
        return;
    }
    TweenDesc desc;
    // Negative durations, and NaN since the comparison is then false, become 0, which makes the
    // tween jump.
    desc.duration = duration >= 0.0f ? duration : 0.0f;
    desc.delay = delay;
    // Below -1 is read as endless. Zero passes through, and TweenSystem then runs one pass.
    desc.loops = loops < -1 ? -1 : loops;
    desc.relative = relative;
    desc.autoPlay = autoPlay;
    // A failed lookup leaves desc.ease at its OutQuad default, which is what the message reports.
    if (!EaseFromName(ease, &desc.ease)) {
        Log::ErrorF("TweenAnimation on \"{}\": field \"ease\": no curve \"{}\"; OutQuad used",
                    Owner().Path(), ease);
    }
    if (loopType == "Yoyo") {
        desc.loopType = TweenLoop::Yoyo;
    } else if (loopType != "Restart") {
        Log::ErrorF(
            "TweenAnimation on \"{}\": field \"loopType\": \"{}\" is not Restart or "
            "Yoyo; Restart used",
            Owner().Path(), loopType);
    }
    if (kind == "Move") {
        tween_ = tweens->MoveLocal(Xform(), to, std::move(desc));
    } else if (kind == "Rotate") {
        tween_ = tweens->RotateLocal(Xform(), to, std::move(desc));
    } else if (kind == "Scale") {
        tween_ = tweens->ScaleLocal(Xform(), to, std::move(desc));
    } else {
        // tween_ stays an empty handle here, so later Play, Pause, Restart and Kill calls do
        // nothing.
        Log::ErrorF(
            "TweenAnimation on \"{}\": field \"kind\": \"{}\" is not Move, Rotate or "
            "Scale; no tween",
            Owner().Path(), kind);
    }
}

void TweenAnimation::Play() {
    if (TweenSystem* tweens = Tweens()) {
        tweens->Play(tween_);
    }
}

void TweenAnimation::Pause() {
    if (TweenSystem* tweens = Tweens()) {
        tweens->Pause(tween_);
    }
}

void TweenAnimation::Restart() {
    if (TweenSystem* tweens = Tweens()) {
        tweens->Restart(tween_);
    }
}

void TweenAnimation::Kill() {
    if (TweenSystem* tweens = Tweens()) {
        tweens->Kill(tween_);
    }
}

bool TweenAnimation::IsPlaying() const {
    const TweenSystem* tweens = Tweens();
    return tweens && tweens->IsPlaying(tween_);
}

void TweenAnimation::OnEnable() {
    // Only a tween that OnDisable interrupted is resumed; one that game code had paused beforehand
    // stays paused.
    if (resumeOnEnable_) {
        resumeOnEnable_ = false;
        Play();
    }
}

void TweenAnimation::OnDisable() {
    // An object that is not live does not move; its tween waits and goes on when it returns.
    resumeOnEnable_ = IsPlaying();
    // Has to follow the IsPlaying query, because pausing clears the state that query reads.
    Pause();
}

void TweenAnimation::OnDestroy() {
    // Leaves the transform at its current value, as this Kill does not ask for completion.
    Kill();
}

}  // namespace engine
