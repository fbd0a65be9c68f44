#pragma once
// Plays one clip, picked at random from its list, each time it is enabled: a prop or effect
// that shows up again sounds a little different every time. Owned by its object.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class PlayRandomAudioClip final : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayRandomAudioClip";
    static void Reflect(engine::TypeBuilder<PlayRandomAudioClip>& t);

    /// The source that plays the chosen clip (its own clip is replaced).
    engine::WeakRef<engine::AudioSource> audioSource;
    /// Clip names to choose from; empty plays nothing.
    std::vector<std::string> audioClips;

    void OnEnable() override;

private:
    bool reportedNoSource_ = false;
};

}  // namespace game
