#pragma once
// One call the game made into a simulated SDK, as the SDK's journal keeps it, so tests can
// check what was asked of a network (unit ids, request extras, sizes) without a real one.

#include <map>
#include <string>
#include <string_view>

namespace platform {

struct SdkCall {
    std::string operation;  ///< e.g. "LoadInterstitial", "Initialize", "Show"
    std::string target;     ///< the ad unit id, placement id or game id
    std::map<std::string, std::string, std::less<>> details;  ///< request extras and options

    /// The detail under key, or "" when absent.
    std::string Detail(std::string_view key) const {
        auto it = details.find(key);
        return it == details.end() ? std::string() : it->second;
    }
};

}  // namespace platform
