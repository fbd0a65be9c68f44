#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

namespace engine {
namespace {

// Distances, metres: full loudness within kReferenceDistance, no further fall-off past
// kMaxDistance (a shooting range is small; far bottles must still be heard).
constexpr float kReferenceDistance = 2.0f;
constexpr float kMaxDistance = 60.0f;

void ApplyParams(ALuint source, const VoiceParams& params) {
    alSourcef(source, AL_GAIN, std::clamp(params.volume, 0.0f, 1.0f));
    // OpenAL wants a pitch above zero, so 0 becomes 0.05 instead of an error that would leave the
    // old pitch in force.
    alSourcef(source, AL_PITCH, std::clamp(params.pitch, 0.05f, 4.0f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // A non-spatial sound sits at the origin relative to the listener, so it moves with the
    // listener and is neither panned nor faded by distance.
    alSourcei(source, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
    const Vec3 p = params.spatial ? params.position : Vec3(0.0f);
    alSource3f(source, AL_POSITION, p.x, p.y, p.z);
}

}  // namespace

Result<std::unique_ptr<OpenAlBackend>> OpenAlBackend::Open(int maxVoices) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        return Error{"no OpenAL output device"};
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        const ALCenum failure = alcGetError(device);
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return Error{fmt::format("OpenAL context failed (error {:#x})", failure)};
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(device, context));
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < maxVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            break;  // the device gives fewer sources: use what there is
        }
        alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
        backend->sources_.push_back(source);
    }
    if (backend->sources_.empty()) {
        return Error{"OpenAL gave no sources"};
    }
    return backend;
}

OpenAlBackend::OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context)
    : device_(device), context_(context) {}

OpenAlBackend::~OpenAlBackend() {
    // A buffer cannot be deleted while a source holds it, so sources are stopped, detached and
    // deleted before the buffers.
    for (ALuint source : sources_) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!sources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    for (const auto& [clip, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer);
    }
    // The context must not be current when it is destroyed, and the device can close only once its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    // Keyed by the clip's address, so a clip is converted and uploaded once; this relies on clips
    // staying alive and in place while the backend exists.
    if (auto it = buffers_.find(&clip); it != buffers_.end()) {
        return it->second;
    }
    const std::vector<float>& samples = clip.Samples();
    upload_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping keeps loud samples inside 16 bits: 1.2 would give about 39320, past the limit
        // of 32767. A sample of 0.5 becomes 16384.
        upload_[i] =
            static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so upload_ can be reused for the next clip.
    alBufferData(buffer, AL_FORMAT_MONO16, upload_.data(),
                 static_cast<ALsizei>(upload_.size() * sizeof(int16_t)), AudioClip::kSampleRate);
    buffers_.emplace(&clip, buffer);
    return buffer;
}

void OpenAlBackend::Start(int voice, const AudioClip& clip, const VoiceParams& params,
                          const PlayOrigin& /*origin*/) {
    const ALuint source = sources_[voice];
    // OpenAL refuses to change the buffer of a source that is playing or paused, so it is stopped
    // first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    ApplyParams(source, params);
    alSourcePlay(source);
}

void OpenAlBackend::Update(int voice, const VoiceParams& params) {
    ApplyParams(sources_[voice], params);
}

void OpenAlBackend::Stop(int voice) {
    alSourceStop(sources_[voice]);
}

bool OpenAlBackend::IsPlaying(int voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
    // A paused source counts as playing; otherwise the engine would release its voice at the next
    // frame and the sound could not resume.
    return state == AL_PLAYING || state == AL_PAUSED;  // only SetPaused pauses a source
}

// One source at a time: the browser's OpenAL (emscripten's) takes the ids in the lists of
// alSourcePausev and alSourcePlayv for sources and fails on them.
void OpenAlBackend::SetPaused(bool paused) {
    if (paused) {
        for (ALuint source : sources_) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                paused_.push_back(source);
                alSourcePause(source);
            }
        }
    } else {
        for (ALuint source : paused_) {
            alSourcePlay(source);
        }
        paused_.clear();
    }
}

void OpenAlBackend::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    // OpenAL takes the facing vector first and the up vector second, in one array.
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::SetMasterVolume(float gain) {
    // Gain on the listener scales every source at once, so the voices' own gains stay untouched.
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

}  // namespace engine
