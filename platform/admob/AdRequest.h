#pragma once
// An AdMob ad request: string extras for the mediation adapters that serve it (the consent
// flag "npa" goes to the AdMob adapter itself). Built by the game for each load; copied by
// the SDK.

#include <map>
#include <string>
#include <string_view>

namespace platform::admob {

class AdRequest {
public:
    static constexpr std::string_view kAdmobAdapter = "admob";
    using Extras = std::map<std::string, std::string, std::less<>>;

    /// An extra for the AdMob adapter.
    AdRequest& AddExtra(std::string key, std::string value) {
        return AddExtra(std::string(kAdmobAdapter), std::move(key), std::move(value));
    }
    AdRequest& AddExtra(std::string adapter, std::string key, std::string value) {
        extras_[std::move(adapter)][std::move(key)] = std::move(value);
        return *this;
    }
    /// Every adapter's extras, by adapter name.
    const std::map<std::string, Extras, std::less<>>& AllExtras() const { return extras_; }

private:
    std::map<std::string, Extras, std::less<>> extras_;
};

}  // namespace platform::admob
