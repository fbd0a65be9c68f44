#pragma once
// The names a problem was already logged for, so that a problem met again every frame (a poll
// by a name that does not exist, an event aimed at a missing child) is logged once per name.
// Held by the object that logs; a short list, searched in order.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ReportedNames {
public:
    /// True the first time `name` is given (and it is remembered), false every time after.
    bool First(std::string_view name) {
        if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
            return false;
        }
        names_.emplace_back(name);
        return true;
    }

private:
    std::vector<std::string> names_;
};

}  // namespace engine
