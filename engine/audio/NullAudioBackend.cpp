/*
 * Stands in for a sound device by counting down each voice's remaining seconds and logging each
 * start. Start sets the countdown, Advance runs it down, and a negative value means stopped, which
 * is what IsPlaying tests.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

NullAudioBackend::NullAudioBackend(int voiceCount) : remaining_(static_cast<size_t>(voiceCount)) {
    for (Playing& p : remaining_) {
        // The default of 0 would count as playing, so fresh voices are marked stopped.
        p.seconds = -1.0f;
    }
}

void NullAudioBackend::Start(int voice, const AudioClip& clip, const VoiceParams& params,
                             const PlayOrigin& origin) {
    remaining_[voice] = Playing{clip.Duration(), params.pitch, params.loop};
    if (records_.size() >= kMaxRecords) {
        records_.pop_front();
    }
    PlayRecord& r = records_.emplace_back();
    r.clip = clip.Name();
    r.kind = origin.kind;
    r.source = origin.source;
    r.volume = params.volume;
    r.pitch = params.pitch;
    r.loop = params.loop;
    r.spatial = params.spatial;
    r.position = params.position;
    r.masterVolume = masterVolume_;
    r.realTime = origin.realTime;
}

void NullAudioBackend::Update(int voice, const VoiceParams& params) {
    // Only pitch affects the countdown; the play's record keeps the values it started with.
    remaining_[voice].pitch = params.pitch;
}

void NullAudioBackend::Stop(int voice) {
    remaining_[voice].seconds = -1.0f;
}

bool NullAudioBackend::IsPlaying(int voice) const {
    return remaining_[voice].seconds >= 0.0f;
}

void NullAudioBackend::SetListener(Vec3 position, Vec3 /*forward*/, Vec3 /*up*/) {
    listenerPosition_ = position;
}

void NullAudioBackend::Advance(float realSeconds) {
    if (paused_) {
        return;
    }
    for (Playing& p : remaining_) {
        if (p.seconds < 0.0f || p.loop) {
            continue;
        }
        // A higher pitch uses up the clip faster: 1 second at pitch 2 loses 0.5 per 0.25 second
        // frame and ends after two frames. Looping voices skip this and last until stopped.
        p.seconds -= realSeconds * p.pitch;
        if (p.seconds <= 0.0f) {
            p.seconds = -1.0f;
        }
    }
}

}  // namespace engine
