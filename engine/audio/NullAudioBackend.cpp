#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

NullAudioBackend::NullAudioBackend(int voiceCount) : remaining_(static_cast<size_t>(voiceCount)) {
    for (Playing& p : remaining_) {
        p.seconds = -1.0f;
    }
    records_.reserve(2 * kMaxRecords);
}

std::span<const PlayRecord> NullAudioBackend::Records() const {
    const size_t kept = std::min(records_.size(), kMaxRecords);
    return std::span<const PlayRecord>(records_).last(kept);
}

std::string_view NullAudioBackend::Intern(std::string_view text) {
    auto it = names_.find(text);
    if (it == names_.end()) {
        it = names_.emplace(text).first;
    }
    return *it;
}

void NullAudioBackend::Start(int voice, const AudioClip& clip, const VoiceParams& params,
                             const PlayOrigin& origin) {
    remaining_[voice] = Playing{clip.Duration(), params.pitch, params.loop};
    if (records_.size() == 2 * kMaxRecords) {
        records_.erase(records_.begin(), records_.begin() + kMaxRecords);
    }
    PlayRecord& r = records_.emplace_back();
    r.clip = Intern(clip.Name());
    r.kind = origin.kind;
    r.source = Intern(origin.source);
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
