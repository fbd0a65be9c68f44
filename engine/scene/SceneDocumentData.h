#pragma once
// The parsed JSON of a SceneDocument. Included only by the scene loader's .cpp files, so
// that nlohmann/json stays out of widely included headers.

#include <nlohmann/json.hpp>

#include "engine/scene/SceneDocument.h"

namespace engine {

struct SceneDocument::Data {
    nlohmann::json root;
    /// The top-level object entries: the scene's "objects" array, or the template's one object.
    std::vector<const nlohmann::json*> entries;
};

}  // namespace engine
