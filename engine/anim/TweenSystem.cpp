/*
 * Stores tweens in a slot array and advances the playing ones once per animation phase. Create
 * fills a slot and returns its index with a generation number, and the public calls resolve that
 * pair through Find. OnAnimate uses up the delay, captures the start value, counts passes and
 * writes the eased result to the target's transform. Finished, killed and orphaned tweens go
 * through Release, which puts the slot on the free list for reuse.
 */
#include "engine/anim/TweenSystem.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr size_t kInitialCapacity = 256;
}  // namespace

// Avoids reallocation for the first 256 slots; it is not a limit, as Create can still grow the
// array.
TweenSystem::TweenSystem() {
    tweens_.reserve(kInitialCapacity);
    free_.reserve(kInitialCapacity);
}

TweenHandle TweenSystem::MoveLocal(Transform& target, Vec3 to, TweenDesc desc) {
    return Create(Kind::Move, target, to, std::move(desc));
}

TweenHandle TweenSystem::RotateLocal(Transform& target, Vec3 degrees, TweenDesc desc) {
    return Create(Kind::Rotate, target, degrees, std::move(desc));
}

TweenHandle TweenSystem::ScaleLocal(Transform& target, Vec3 to, TweenDesc desc) {
    return Create(Kind::Scale, target, to, std::move(desc));
}

// Reuses the most recently freed slot, or appends one. Growing the array can move its elements, so
// a Tween reference must not be held across this call.
TweenHandle TweenSystem::Create(Kind kind, Transform& target, Vec3 to, TweenDesc desc) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[slot];
    // Read before the slot is reset, so the number keeps rising over the slot's life. If slot 3
    // was last used with generation 1, the new tween gets 2, and an old handle {3, 1} no longer
    // matches.
    const uint32_t generation = t.generation + 1;
    t = Tween{};
    t.generation = generation;
    t.active = true;
    t.playing = desc.autoPlay;
    t.kind = kind;
    t.target.Reset(&target.Owner());
    t.to = to;
    t.delayLeft = std::max(0.0f, desc.delay);
    t.desc = std::move(desc);
    ++active_;
    return {slot, generation};
}

TweenSystem::Tween* TweenSystem::Find(TweenHandle handle) {
    if (handle.slot >= tweens_.size()) {
        return nullptr;
    }
    Tween& t = tweens_[handle.slot];
    return t.active && t.generation == handle.generation ? &t : nullptr;
}

const TweenSystem::Tween* TweenSystem::Find(TweenHandle handle) const {
    // The cast only shares the lookup; the other overload modifies nothing.
    return const_cast<TweenSystem*>(this)->Find(handle);
}

// Call this once per active tween: a second call would list the slot twice and let two tweens
// share it. The generation is left alone, because the cleared active flag already makes Find
// reject the handle.
void TweenSystem::Release(Tween& tween, uint32_t slot) {
    tween.active = false;
    tween.desc.onComplete = nullptr;
    tween.target.Reset();
    free_.push_back(slot);
    --active_;
}

void TweenSystem::Play(TweenHandle tween) {
    if (Tween* t = Find(tween)) {
        t->playing = true;
    }
}

void TweenSystem::Pause(TweenHandle tween) {
    if (Tween* t = Find(tween)) {
        t->playing = false;
    }
}

void TweenSystem::Restart(TweenHandle tween) {
    Tween* t = Find(tween);
    if (!t) {
        return;
    }
    // A tween still in its first delay has written nothing, so there is nothing to put back. The
    // started flag stays set, so the replay uses the start value captured the first time, not the
    // transform's present one.
    if (GameObject* object = t->target.Get(); object && t->started) {
        Apply(*t, object->Xform(), 0.0f);
    }
    t->elapsed = 0.0f;
    t->pass = 0;
    t->delayLeft = std::max(0.0f, t->desc.delay);
    t->playing = true;
}

void TweenSystem::Kill(TweenHandle tween, bool complete) {
    Tween* t = Find(tween);
    if (!t) {
        return;
    }
    if (GameObject* object = t->target.Get(); object && complete) {
        // A tween killed during its delay has no start value yet, and a relative end depends on
        // it: from 1 with an offset of 2, it must land on 3.
        TakeStart(*t, object->Xform());
        Apply(*t, object->Xform(), EndProgress(*t));
    }
    Release(*t, tween.slot);
}

void TweenSystem::KillAll(bool complete) {
    // Indexing is sound here because Kill adds to the free list but does not resize the tween
    // array.
    for (uint32_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].active) {
            Kill({i, tweens_[i].generation}, complete);
        }
    }
}

bool TweenSystem::IsActive(TweenHandle tween) const {
    return Find(tween) != nullptr;
}

bool TweenSystem::IsPlaying(TweenHandle tween) const {
    const Tween* t = Find(tween);
    return t && t->playing;
}

// Captures once, when the delay has run out, so changes made to the transform during the delay
// count towards the start.
void TweenSystem::TakeStart(Tween& tween, Transform& t) {
    if (tween.started) {
        return;
    }
    tween.started = true;
    tween.fromVector = tween.kind == Kind::Scale ? t.LocalScale() : t.LocalPosition();
    tween.fromRotation = t.LocalRotation();
}

// Two yoyo passes go there and back and end at 0; three end at 1. Endless tweens, which get here
// only through a completing Kill, use 1.
float TweenSystem::EndProgress(const Tween& tween) {
    const bool yoyoBack =
        tween.desc.loopType == TweenLoop::Yoyo && tween.desc.loops > 0 && tween.desc.loops % 2 == 0;
    return yoyoBack ? 0.0f : 1.0f;
}

void TweenSystem::Apply(Tween& tween, Transform& t, float progress) {
    const float e = EaseValue(tween.desc.ease, progress);
    switch (tween.kind) {
        case Kind::Move:
        case Kind::Scale: {
            // A relative tween from 2 with an offset of 3 has its end at 5; at e = 0.5 the value
            // is 3.5.
            const Vec3 end = tween.desc.relative ? tween.fromVector + tween.to : tween.to;
            const Vec3 value = tween.fromVector + (end - tween.fromVector) * e;
            if (tween.kind == Kind::Move) {
                t.SetLocalPosition(value);
            } else {
                t.SetLocalScale(value);
            }
            break;
        }
        case Kind::Rotate:
            if (tween.desc.relative) {
                // Euler angles scaled by progress: turns past 360 degrees stay turns.
                t.SetLocalRotation(tween.fromRotation * QuatFromEulerDegrees(tween.to * e));
            } else {
                // Eased values may overshoot (Back): slerp extrapolates for e outside 0..1.
                t.SetLocalRotation(
                    glm::slerp(tween.fromRotation, QuatFromEulerDegrees(tween.to), e));
            }
            break;
    }
}

void TweenSystem::OnAnimate(float deltaSeconds) {
    // Tweens made by completion callbacks during the step start moving next frame.
    const uint32_t count = static_cast<uint32_t>(tweens_.size());
    for (uint32_t i = 0; i < count; ++i) {
        Tween& tw = tweens_[i];
        if (!tw.active || !tw.playing) {
            continue;
        }
        GameObject* object = tw.target.Get();
        // The target is gone, so the slot is freed without running onComplete.
        if (!object) {
            Release(tw, i);
            continue;
        }
        float dt = deltaSeconds;
        // Time left over from the delay counts towards the first pass: with 0.25 s to wait and a
        // 0.5 s step, the pass begins 0.25 s in.
        if (tw.delayLeft > 0.0f) {
            tw.delayLeft -= dt;
            if (tw.delayLeft > 0.0f) {
                continue;
            }
            dt = -tw.delayLeft;  // the part of the step past the delay
            tw.delayLeft = 0.0f;
        }
        Transform& t = object->Xform();
        TakeStart(tw, t);
        tw.elapsed += dt;
        const float duration = tw.desc.duration;
        bool finished = false;
        // One long step may complete several passes. With a duration of 0.5, endless loops and
        // elapsed at 1.25, pass rises by 2 and elapsed ends at 0.25, giving progress 0.5.
        while (tw.elapsed >= duration) {
            ++tw.pass;
            // Taking at least 1 makes a loops value of 0 behave as a single pass.
            if (tw.desc.loops >= 0 && tw.pass >= std::max(1, tw.desc.loops)) {
                finished = true;
                break;
            }
            if (duration <= 0.0f) {
                break;  // an endless zero-length tween sits at its end
            }
            tw.elapsed -= duration;
        }
        if (finished) {
            Apply(tw, t, EndProgress(tw));
            // Moved out first because Release clears it. By the time it runs, the handle is stale
            // and the slot may be taken by a tween the callback creates.
            std::function<void()> done = std::move(tw.desc.onComplete);
            Release(tw, i);
            if (done) {
                done();  // may make or kill tweens: tw is not touched after this
            }
            continue;
        }
        float progress = duration > 0.0f ? tw.elapsed / duration : 1.0f;
        // Odd passes are the way back. Mirroring progress before easing retraces the same curve: a
        // quarter of the way back gives 0.75, which OutQuad turns into 0.9375.
        if (tw.desc.loopType == TweenLoop::Yoyo && tw.pass % 2 == 1) {
            progress = 1.0f - progress;
        }
        Apply(tw, t, progress);
    }
}

}  // namespace engine
