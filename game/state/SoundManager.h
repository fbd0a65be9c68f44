#pragma once
// The shared player of short sounds: the button click and any clip another component wants
// played once without a source of its own. Everything plays as overlapping one-shots on the
// audio source of its own object. The first to start becomes the instance.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class SoundManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SoundManager";
    static void Reflect(engine::TypeBuilder<SoundManager>& t);

    /// The shared instance; a destroyed one (its scene replaced) counts as unset.
    static inline engine::WeakRef<SoundManager> instance;

    /// The button click (a clip name).
    std::string clickSound;

    void OnStart() override;

    void PlayClickSound();
    void PlayOneShotSound(const std::string& clip);

private:
    engine::WeakRef<engine::AudioSource> audioSource_;
};

}  // namespace game
