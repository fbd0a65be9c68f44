#pragma once
// One content-error line for a bad tuning field found when a render component resolves its
// data: "scenes/Demo.json: Shelf/Bottle3: MeshRenderer field "mesh": unknown ...".

#include <string_view>

namespace engine {

class Component;

/// Logs the line; the caller falls back to the field's default.
void LogFieldError(const Component& component, std::string_view field, std::string_view message);

}  // namespace engine
