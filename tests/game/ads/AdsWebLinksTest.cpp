// The three web-address buttons: each opens its configured address through the platform's
// opener; without one (headless) the address is logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "platform/url/UrlOpener.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace game {
namespace {

// Collects every address handed to the platform's opener in call order, so one comparison checks
// both the addresses and their order. The tests either register this opener as a world service or
// leave the world without one, load a manager scene from a few JSON fields, and then call the
// manager's button methods directly.
struct RecordingOpener final : platform::UrlOpener {
    std::vector<std::string> opened;
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

TEST(AdsWebLinks, EachButtonOpensItsAddress) {
    test::AdsTestWorld w;
    RecordingOpener opener;
    w.World().SetService<platform::UrlOpener>(&opener);
    AdsManager& ads = w.LoadManagerScene(R"("rateUsLink_Android": "https://store/rate",
                                           "moreAppsLink_Android": "https://store/more")");
    ads.RateUs();
    ads.MoreApps();
    ads.PrivacyPolicy();
    // The scene fields above name only the first two addresses; the privacy address is expected
    // without the test configuring it.
    const std::vector<std::string> expected = {"https://store/rate", "https://store/more",
                                               "https://shatter-range.example/privacy-policy.html"};
    EXPECT_EQ(opener.opened, expected);
    // The opener was declared after the world and is destroyed before it, so the service is
    // cleared while the pointer is still valid.
    w.World().SetService<platform::UrlOpener>(nullptr);
}

TEST(AdsWebLinks, HeadlessTheAddressIsLogged) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("rateUsLink_Android": "https://store/rate")");
    engine::LogCapture log;
    ads.RateUs();
    EXPECT_TRUE(log.Contains("https://store/rate"));
}

}  // namespace
}  // namespace game
