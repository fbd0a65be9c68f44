#pragma once
// A tuning field that names an object template ("Bullet"); the world resolves the name
// through its resources when the field is loaded or when the template is first copied in.

#include <string>

namespace engine {

struct TemplateRef {
    std::string name;

    bool IsSet() const { return !name.empty(); }
};

}  // namespace engine
