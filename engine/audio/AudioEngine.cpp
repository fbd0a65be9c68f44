#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SoundRecipeBook.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

AudioEngine::AudioEngine(World& world, const AudioDesc& desc) : world_(world) {
    const std::string path = (world.Resources().AssetsDir() / desc.recipesFile).string();
    // With a real output every clip renders on the worker, so synthesis never holds the first
    // frame; a sound asked for before its clip is ready starts on the frame that has it.
    // Recorded (null) output renders short clips at once, so what was played is known at once.
    const float background =
        desc.output == AudioDesc::Output::Null ? ClipLibrary::kBackgroundSeconds : 0.0f;
    clips_ =
        std::make_unique<ClipLibrary>(SoundRecipeBook::Load(path, desc.recipesFile), background);
    maxVoices_ = desc.maxVoices;
    if (desc.output == AudioDesc::Output::Null) {
        UseOutput(nullptr);
        return;
    }
    // Opening the device (and its mixer thread) takes a while on some systems: it goes on
    // while the rest of the start runs, and the first sound or frame end takes the result.
    // Without threads it opens at the end of the first frame, or at the first sound.
    opening_ =
        opener_.Submit([this, voices = desc.maxVoices] { opened_ = OpenAlBackend::Open(voices); });
}

// Members go in reverse order of declaration: the opener first, then the backend, and the clips
// after the backend that plays them.
AudioEngine::~AudioEngine() = default;

AudioBackend* AudioEngine::Output(bool wait) {
    if (opening_ != 0) {
        if (!wait && !opener_.IsFinished(opening_)) {
            return nullptr;
        }
        opener_.Wait(opening_);
        opening_ = 0;
        Result<std::unique_ptr<AudioBackend>> opened = std::move(opened_);
        if (!opened) {
            Log::WarningF("audio: {}; playing silently", opened.Error());
            UseOutput(nullptr);
        } else {
            UseOutput(std::move(opened).Value());
        }
    }
    return backend_.get();
}

void AudioEngine::UseOutput(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (!backend_) {
        auto silent = std::make_unique<NullAudioBackend>(maxVoices_);
        // A plain pointer to what backend_ owns from the next line on; it stays null with a real
        // device.
        recorder_ = silent.get();
        backend_ = std::move(silent);
    }
    // The backend may give fewer voices than asked for: with 32 wanted and 16 given the pool has
    // 16, so a slot index is valid on both sides.
    voices_.resize(static_cast<size_t>(backend_->VoiceCount()));
    // Volume and pause may have been set while the device was still opening; the new backend gets
    // them here.
    backend_->SetMasterVolume(masterVolume_);
    backend_->SetPaused(paused_);
}

const char* AudioEngine::OutputName() {
    return Output(true)->Name();
}

NullAudioBackend* AudioEngine::Recorder() {
    Output(true);
    return recorder_;
}

void AudioEngine::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* output = Output(false)) {
        output->SetMasterVolume(masterVolume_);
    }
}

bool AudioEngine::PlayClipAtPoint(std::string_view clip, Vec3 point, float volume, float pitch) {
    Voice shape;
    shape.kind = PlayKind::AtPoint;
    VoiceParams params;
    params.volume = volume;
    params.pitch = pitch;
    params.spatial = true;
    params.position = point;
    // True also for a clip that is still rendering, since its voice already has a slot; an unknown
    // name gives the empty handle with slot -1.
    return StartVoice(clip, shape, params, {}).slot >= 0;
}

AudioEngine::VoiceHandle AudioEngine::PlayForSource(AudioSource& source, std::string_view clip,
                                                    PlayKind kind, float volumeScale,
                                                    float pitchScale) {
    Voice shape;
    shape.kind = kind;
    shape.owner.Reset(&source);
    shape.hasOwner = true;
    shape.volumeScale = volumeScale;
    shape.pitchScale = pitchScale;
    // CurrentParams reads the kind, owner and scales out of shape, so they must be filled in
    // first.
    return StartVoice(clip, shape, CurrentParams(shape), source.Owner().Name());
}

AudioEngine::VoiceHandle AudioEngine::StartVoice(std::string_view clip, const Voice& shape,
                                                 const VoiceParams& params, std::string_view who) {
    // An unknown name leaves before the output is needed, so it neither waits for the device nor
    // takes a voice from another sound.
    const std::string* name = clips_->StableName(clip);
    if (!name) {
        if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), clip) ==
            reportedUnknown_.end()) {
            reportedUnknown_.emplace_back(clip);
            Log::ErrorF("audio: no sound recipe named \"{}\" (asked for by {})", clip,
                        who.empty() ? std::string_view("a clip at a point") : who);
        }
        return {};
    }
    // voices_ has no slots before the output is taken, so FreeSlot must come after this wait.
    Output(true);
    const int slot = FreeSlot();
    Voice& v = voices_[slot];
    // Read before the assignment, which overwrites the slot with shape's generation of 0. A slot
    // at generation 7 goes to 8, and handles holding 7 no longer match.
    const uint32_t generation = v.generation + 1;
    v = shape;
    v.generation = generation;
    v.active = true;
    v.clip = clips_->Find(*name);
    // The clip may have been finished since the frame began; collecting now lets it start in this
    // frame rather than the next.
    if (!v.clip && clips_->CollectFinished() > 0) {
        v.clip = clips_->Find(*name);
    }
    // Points at the library's own key, because the caller's string view may be gone by the time
    // the clip is ready.
    v.waitingFor = v.clip ? nullptr : name;
    v.params = params;
    v.order = nextOrder_++;
    if (v.clip) {
        Begin(slot);
    }
    return {slot, v.generation};
}

void AudioEngine::Begin(int slot) {
    Voice& v = voices_[slot];
    ownerPath_.clear();
    if (recorder_ && v.hasOwner && v.owner) {
        v.owner->Owner().WritePath(ownerPath_);
    }
    backend_->Start(slot, *v.clip, v.params, {v.kind, ownerPath_, world_.Time().RealTime()});
}

// Returns a slot ready for reuse, releasing a busy one when none is free. With a loop started 5th
// and one-shots started 7th and 9th, the 7th yields although the loop is older; the loop would go
// only if every voice looped.
int AudioEngine::FreeSlot() {
    int oldest = 0;
    int oldestOneShot = -1;
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        const Voice& v = voices_[i];
        if (!v.active) {
            return i;
        }
        if (v.order < voices_[oldest].order) {
            oldest = i;
        }
        if (!v.params.loop && (oldestOneShot < 0 || v.order < voices_[oldestOneShot].order)) {
            oldestOneShot = i;
        }
    }
    // All busy: a sound that will end anyway yields before a loop (music) does.
    const int taken = oldestOneShot >= 0 ? oldestOneShot : oldest;
    Release(taken);
    return taken;
}

void AudioEngine::Release(int slot) {
    Voice& v = voices_[slot];
    // A voice still waiting for its clip was never started on the backend, so there is nothing to
    // stop there. The generation stays as it is: IsPlaying already fails on active, and the next
    // start raises it.
    if (v.active && v.clip) {
        backend_->Stop(slot);
    }
    v.active = false;
    v.clip = nullptr;
    v.waitingFor = nullptr;
    v.owner.Reset();
    v.hasOwner = false;
}

void AudioEngine::Stop(VoiceHandle voice) {
    // A stale handle does nothing here; without the check it would cut off whatever sound has
    // since taken the slot.
    if (IsPlaying(voice)) {
        Release(voice.slot);
    }
}

void AudioEngine::StopAllOf(const AudioSource& source) {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        if (voices_[i].active && voices_[i].hasOwner && voices_[i].owner == &source) {
            Release(i);
        }
    }
}

bool AudioEngine::IsPlaying(VoiceHandle voice) const {
    return voice.slot >= 0 && voice.slot < static_cast<int>(voices_.size()) &&
           voices_[voice.slot].active && voices_[voice.slot].generation == voice.generation;
}

void AudioEngine::SetListener(AudioListener* listener) {
    listener_.Reset(listener);
}

void AudioEngine::ClearListener(const AudioListener& listener) {
    // Ignores a listener that is no longer the current one: if A is enabled, then B, disabling A
    // leaves B in place.
    if (listener_ == &listener) {
        listener_.Reset();
    }
}

VoiceParams AudioEngine::CurrentParams(const Voice& voice) const {
    VoiceParams params = voice.params;
    // A voice without a source, or whose source is gone, keeps the parameters it last had.
    const AudioSource* source = voice.hasOwner ? voice.owner.Get() : nullptr;
    if (!source) {
        return params;
    }
    params.volume = source->volume * voice.volumeScale;
    params.pitch = source->pitch * voice.pitchScale;
    // Only the source's own clip may loop; a one-shot on a looping source still ends, and so stays
    // first in line for FreeSlot.
    params.loop = voice.kind == PlayKind::Source && source->loop;
    params.spatial = source->spatial;
    params.position = source->Xform().Position();
    return params;
}

// No voice has started while the output is still opening (a start waits for it).
void AudioEngine::OnFrameBegin() {
    clips_->CollectFinished();
    if (!Output(false)) {
        return;
    }
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        Voice& v = voices_[i];
        if (v.active && v.waitingFor && !paused_) {  // paused: it starts on the way back
            v.clip = clips_->Find(*v.waitingFor);
            if (v.clip) {
                v.waitingFor = nullptr;
                // The source may have moved or changed its volume since the play was asked for, so
                // the voice starts with fresh values.
                v.params = CurrentParams(v);
                Begin(i);
            }
        }
    }
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        const Voice& v = voices_[i];
        const bool ownerGone = v.hasOwner && !v.owner;
        // Waiting voices have no clip and are skipped: the backend does not play them yet, so they
        // would be released before they start. hasOwner tells a voice whose source was destroyed
        // from one played at a point, which never had a source.
        if (v.active && v.clip && (ownerGone || !backend_->IsPlaying(i))) {
            Release(i);
        }
    }
}

void AudioEngine::OnFrameEnd() {
    if (!Output(false)) {
        return;
    }
    if (const AudioListener* listener = listener_.Get()) {
        // With no listener the backend keeps the last pose it was given.
        const Transform& t = listener->Xform();
        backend_->SetListener(t.Position(), t.Forward(), t.Up());
    }
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        Voice& v = voices_[i];
        if (!v.active || !v.clip || !v.hasOwner) {
            continue;
        }
        const VoiceParams now = CurrentParams(v);
        if (!(now == v.params)) {
            // Remembering what was sent limits backend updates to frames where something changed.
            v.params = now;
            backend_->Update(i, now);
        }
    }
    // Unscaled time, so slow motion in the game does not stretch how long sounds last.
    backend_->Advance(world_.Time().UnscaledDeltaTime());
}

void AudioEngine::OnApplicationPause(bool paused) {
    paused_ = paused;
    if (AudioBackend* output = Output(false)) {
        output->SetPaused(paused);
    }  // else the output still opening takes it on when it comes (UseOutput)
}

void AudioEngine::OnShutdown() {
    // Covers waiting voices too; if the output was never taken the pool is empty and nothing
    // happens.
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        Release(i);
    }
}

}  // namespace engine
