#pragma once
// Reads an AnimatorController from an untrusted JSON file (assets/animators/NAME.json). Each
// bad item logs one line naming the file, the item and the field and is left out or falls back
// (an unknown clip leaves its state still; a transition naming an unknown state or parameter is
// dropped so it can never fire by mistake). Counts and lengths are capped.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllerLoader {
public:
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxParameters = 64;
    static constexpr size_t kMaxClips = 128;
    static constexpr size_t kMaxTracks = 64;
    static constexpr size_t kMaxKeys = 1024;
    static constexpr size_t kMaxEvents = 64;
    static constexpr size_t kMaxLayers = 8;
    static constexpr size_t kMaxStates = 64;
    static constexpr size_t kMaxTransitions = 256;
    static constexpr size_t kMaxConditions = 8;
    static constexpr float kMaxClipSeconds = 600.0f;

    /// Null (one line logged) when the file is missing or not a JSON object.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path,
                                                          const std::string& fileLabel);
    /// Parses file text (tests, fuzzing); errors as Load.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text,
                                                           const std::string& fileLabel);
};

}  // namespace engine
