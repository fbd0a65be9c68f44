// The network handlers, line for line and effect by effect: every AdMob and Orvan handler
// with its exact text (including what the networks may send that is odd: empty messages,
// huge amounts, unknown placements), with debugLogEnable on and off. The flags and reloads
// happen either way; only the accessor's line is left when the switch is off.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "platform/admob/MobileAds.h"
#include "platform/orvan/OrvanAds.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using platform::admob::AdError;
using platform::orvan::LoadError;
using platform::orvan::ShowCompletionState;
using platform::orvan::ShowError;
using Lines = std::vector<std::string>;

// Calls the network handlers directly from a table and compares three results: the info lines, the
// manager's flags and the SDK calls started. Each case runs twice in a fresh world, with debug
// logging on and off, and only the expected lines differ between the two runs. Log capture and
// call counts start after the scene has loaded, so start-up traffic is left out. The accessor's
// line below is expected first and once in every run, even with logging off.
const std::string kAccess = "instance created********";
const AdError kNoFill{AdError::kNoFill, "admob.sim", "No fill."};
// The failed-to-load handlers write the whole error in this form, with the code as a number. The
// handlers for a failed show write only its message.
const std::string kNoFillText = "Code: 3, Domain: admob.sim, Message: No fill.";

// What a case may touch: the manager and the two listener components on its object. These are
// references into the scene, valid only while the test world lives.
struct Handlers {
    AdsManager& ads;
    AdmobEvent& admob;
    OrvanAdsEventListener& orvan;
};

// Filled in by position, so a row may stop after its lines, but one that expects reloads has to
// pass an effect first, even an empty one.
struct Case {
    const char* name;
    std::function<void(Handlers&)> act;
    // Compared in order and in full, so an extra line fails as well as a missing one.
    Lines lines;  // with the switch on, after the accessor's line
    std::function<void(const AdsManager&)> effect = [](const AdsManager&) {};
    // Each entry is the operation, a space and the target. Left out, it still counts: the handler
    // must then make no SDK call at all.
    std::vector<std::string> reloads = {};  // SDK loads the handler started
};

// Takes every call from the index on, not just loads, so an unexpected show or destroy also fails
// the case. When nothing was added, the result is empty.
std::vector<std::string> LoadsSince(const std::vector<platform::SdkCall>& calls, size_t from) {
    std::vector<std::string> loads;
    for (size_t i = from; i < calls.size(); ++i) {
        loads.push_back(calls[i].operation + " " + calls[i].target);
    }
    return loads;
}

TEST(AdsHandlersLog, EveryHandlerLineAndEffect) {
    // Large enough that plain decimal output would run to 301 digits; the expected line has
    // 1e+300.
    const double kHuge = 1e300;
    const Case cases[] = {
        {"banner loaded",
         [](Handlers& h) { h.admob.HandleOnAdLoaded(); },
         {"HandleAdLoaded event received"},
         [](const AdsManager& a) { EXPECT_TRUE(a.AdmobBannerLoaded); }},
        {"banner failed",
         [](Handlers& h) {
             // Set first, because the flag is false after loading and the check would otherwise
             // pass without the handler doing anything.
             h.ads.AdmobBannerLoaded = true;
             h.admob.HandleOnAdFailedToLoad(kNoFill);
         },
         {"HandleFailedToReceiveAd event received with message: " + kNoFillText},
         [](const AdsManager& a) { EXPECT_FALSE(a.AdmobBannerLoaded); }},
        {"banner opened",
         [](Handlers& h) { h.admob.HandleOnAdOpened(); },
         {"HandleAdOpened event received"}},
        {"banner closed",
         [](Handlers& h) { h.admob.HandleOnAdClosed(); },
         {"HandleAdClosed event received"}},
        {"medium rectangle loaded",
         [](Handlers& h) { h.admob.HandleOnAdLoaded_MediumRectBanner(); },
         {"HandleAdLoaded event received"},
         [](const AdsManager& a) { EXPECT_FALSE(a.AdmobBannerLoaded) << "not the banner's flag"; }},
        {"medium rectangle failed",
         [](Handlers& h) { h.admob.HandleOnAdFailedToLoad_MediumRectBanner(kNoFill); },
         {"HandleFailedToReceiveAd event received with message: " + kNoFillText}},
        {"interstitial loaded",
         [](Handlers& h) { h.admob.HandleInterstitialLoaded(); },
         {"HandleAdLoaded event received"}},
        {"interstitial failed",
         [](Handlers& h) { h.admob.HandleInterstitialFailedToLoad(kNoFill); },
         {"HandleFailedToReceiveAd event received with message: " + kNoFillText}},
        {"interstitial opened",
         [](Handlers& h) { h.admob.HandleInterstitialOpened(); },
         {"HandleAdOpened event received"}},
        {"interstitial closed: no reload",
         [](Handlers& h) { h.admob.HandleInterstitialClosed(); },
         {"HandleAdClosed event received"}},
        {"rewarded loaded",
         [](Handlers& h) { h.admob.HandleRewardedAdLoaded(); },
         {"HandleRewardedAdLoaded event received"}},
        {"rewarded failed",
         [](Handlers& h) { h.admob.HandleRewardedAdFailedToLoad(kNoFill); },
         {"HandleRewardedAdFailedToLoad event received with message: " + kNoFillText}},
        {"rewarded opening",
         [](Handlers& h) { h.admob.HandleRewardedAdOpening(); },
         {"HandleRewardedAdOpening event received"}},
        {"rewarded failed to show, empty message",
         [](Handlers& h) {
             // With an empty message the line ends in the space after the colon.
             h.admob.HandleRewardedAdFailedToShow(AdError{4, "admob.sim", ""});
         },
         {"HandleRewardedAdFailedToShow event received with message: "}},
        {"rewarded closed: no reload",
         [](Handlers& h) { h.admob.HandleRewardedAdClosed(); },
         {"HandleRewardedAdClosed event received"}},
        {"reward of 10",
         [](Handlers& h) {
             // A whole amount is written without a decimal point: 10.0 gives 10, while 0.5 in the
             // next case keeps its fraction.
             h.admob.HandleUserEarnedReward({"coins", 10.0});
         },
         {"HandleRewardedAdRewarded event received for 10 coins"}},
        {"reward of 0.5",
         [](Handlers& h) {
             h.admob.HandleUserEarnedReward({"coins", 0.5});
         },
         {"HandleRewardedAdRewarded event received for 0.5 coins"}},
        {"a huge reward",
         [=](Handlers& h) {
             // The empty reward type leaves a space at the end of the line.
             h.admob.HandleUserEarnedReward({"", kHuge});
         },
         {"HandleRewardedAdRewarded event received for 1e+300 "}},
        {"app open presented",
         [](Handlers& h) { h.admob.HandleAdDidPresentFullScreenContent(); },
         {"Displayed app open ad"},
         [](const AdsManager& a) { EXPECT_TRUE(a.isShowingAd_Appopen); }},
        {"app open dismissed",
         [](Handlers& h) {
             // Starts as if the ad were on screen, so the check proves that dismissing it clears
             // the flag.
             h.ads.isShowingAd_Appopen = true;
             h.admob.HandleAdDidDismissFullScreenContent();
         },
         {"Closed app open ad", "load appopen ad Admob At Adsmanager"},
         [](const AdsManager& a) {
             EXPECT_FALSE(a.isShowingAd_Appopen);
             // Null although a reload has begun: no time passes in a case, so the new ad cannot
             // have arrived yet. The unit in the expected load is the test one because the runner
             // switches test ads on.
             EXPECT_EQ(a.ad, nullptr);
         },
         {"LoadAppOpen ca-app-pub-3940256099942544/3419835294"}},
        {"app open failed to present",
         [](Handlers& h) {
             // Failing to present ends as a dismissal does: the ad is dropped and a new load
             // starts. Only the first line differs, and it carries just the error's message.
             h.admob.HandleAdFailedToPresentFullScreenContent(AdError{0, "admob.sim", "busy"});
         },
         {"Failed to present the app open ad (reason: busy)",
          "load appopen ad Admob At Adsmanager"},
         [](const AdsManager& a) {
             EXPECT_FALSE(a.isShowingAd_Appopen);
             EXPECT_EQ(a.ad, nullptr);
         },
         {"LoadAppOpen ca-app-pub-3940256099942544/3419835294"}},
        {"impression",
         [](Handlers& h) { h.admob.HandleAdDidRecordImpression(); },
         {"Recorded appopen ad impression"}},
        {"paid, the largest value",
         [](Handlers& h) {
             // Must come out digit for digit. A detour through double would round it up to
             // 9223372036854775808.
             h.admob.HandlePaidEvent({"USD", std::numeric_limits<int64_t>::max()});
         },
         {"Received paid event. (currency: USD, value: 9223372036854775807"}},

        {"orvan started",
         [](Handlers& h) { h.orvan.OnInitializationComplete(); },
         {" orvan initialization complete"}},
        {"orvan failed to start",
         [](Handlers& h) {
             // Neither the kind of error nor its message appears in the line.
             h.orvan.OnInitializationFailed(platform::orvan::InitializationError::InternalError,
                                            "x");
         },
         {" orvan initialization failed"}},
        {"orvan rewarded loaded",
         [](Handlers& h) { h.orvan.OnOrvanAdsAdLoaded("rewardedVideo"); },
         {"rewardedVideo orvan interstitial loaded"},
         [](const AdsManager& a) { EXPECT_TRUE(a.orvanRewardedAdAvailable); }},
        {"orvan video loaded leaves the flag",
         [](Handlers& h) { h.orvan.OnOrvanAdsAdLoaded("video"); },
         {"video orvan interstitial loaded"},
         [](const AdsManager& a) { EXPECT_FALSE(a.orvanRewardedAdAvailable); }},
        {"orvan placements compare case by case",
         [](Handlers& h) { h.orvan.OnOrvanAdsAdLoaded("RewardedVideo"); },
         {"RewardedVideo orvan interstitial loaded"},
         [](const AdsManager& a) { EXPECT_FALSE(a.orvanRewardedAdAvailable); }},
        {"orvan rewarded failed to load",
         [](Handlers& h) {
             // Only a failed load of "rewardedVideo" clears this flag, so it has to start out
             // true. The error is written by its upper-case name, and the message is left out.
             h.ads.orvanRewardedAdAvailable = true;
             h.orvan.OnOrvanAdsFailedToLoad("rewardedVideo", LoadError::NoFill, "");
         },
         {"rewardedVideo orvan interstitial failed to load with error : NO_FILL"},
         [](const AdsManager& a) { EXPECT_FALSE(a.orvanRewardedAdAvailable); }},
        {"orvan other placement failed to load",
         [](Handlers& h) {
             // The counterpart of the case above: a failure of another placement must leave the
             // rewarded flag alone. The message "slow" does not reach the line either.
             h.ads.orvanRewardedAdAvailable = true;
             h.orvan.OnOrvanAdsFailedToLoad("Banner", LoadError::Timeout, "slow");
         },
         {"Banner orvan interstitial failed to load with error : TIMEOUT"},
         [](const AdsManager& a) { EXPECT_TRUE(a.orvanRewardedAdAvailable); }},
        {"orvan failed to show: the flag stays",
         [](Handlers& h) {
             // Unlike a failed load, a failed show neither clears the flag nor starts a reload.
             h.ads.orvanRewardedAdAvailable = true;
             h.orvan.OnOrvanAdsShowFailure("rewardedVideo", ShowError::NotReady, "");
         },
         {"rewardedVideo orvan interstitial failed to show with error : NOT_READY"},
         [](const AdsManager& a) { EXPECT_TRUE(a.orvanRewardedAdAvailable); }},
        {"orvan show start",
         [](Handlers& h) { h.orvan.OnOrvanAdsShowStart("video"); },
         {"video orvan interstitial Show"}},
        {"orvan show click",
         [](Handlers& h) { h.orvan.OnOrvanAdsShowClick("video"); },
         {"video orvan interstitial Show clicked"}},
        {"orvan rewarded watched to the end",
         [](Handlers& h) {
             // The reward path needs both this placement and the Completed state. It writes the
             // reward line, clears the flag and loads "rewardedVideo" again.
             h.ads.orvanRewardedAdAvailable = true;
             h.orvan.OnOrvanAdsShowComplete("rewardedVideo", ShowCompletionState::Completed);
         },
         {"rewardedVideo orvan interstitial Show completed", "Orvan Ads Rewarded Ad Completed",
          "ShowOrvan_RewardAd At Adsmanager"},
         [](const AdsManager& a) { EXPECT_FALSE(a.orvanRewardedAdAvailable); },
         {"Load rewardedVideo"}},
        {"orvan rewarded skipped",
         [](Handlers& h) {
             // Same placement, but skipped: no reward line, the flag stays true, and "video" is
             // loaded instead of "rewardedVideo".
             h.ads.orvanRewardedAdAvailable = true;
             h.orvan.OnOrvanAdsShowComplete("rewardedVideo", ShowCompletionState::Skipped);
         },
         {"rewardedVideo orvan interstitial Show completed", "Show Orvan Ad At Adsmanager"},
         [](const AdsManager& a) { EXPECT_TRUE(a.orvanRewardedAdAvailable); },
         {"Load video"}},
        {"orvan rewarded undetermined",
         [](Handlers& h) {
             // Undetermined is handled like Skipped: the viewer gets no reward unless the state is
             // exactly Completed.
             h.orvan.OnOrvanAdsShowComplete("rewardedVideo", ShowCompletionState::Undetermined);
         },
         {"rewardedVideo orvan interstitial Show completed", "Show Orvan Ad At Adsmanager"},
         [](const AdsManager&) {},
         {"Load video"}},
        {"orvan interstitial completed",
         [](Handlers& h) {
             // Completed alone is not enough either. "video", and the empty placement in the next
             // case, take the path that loads "video".
             h.orvan.OnOrvanAdsShowComplete("video", ShowCompletionState::Completed);
         },
         {"video orvan interstitial Show completed", "Show Orvan Ad At Adsmanager"},
         [](const AdsManager&) {},
         {"Load video"}},
        {"orvan unknown placement completed",
         [](Handlers& h) { h.orvan.OnOrvanAdsShowComplete("", ShowCompletionState::Completed); },
         {" orvan interstitial Show completed", "Show Orvan Ad At Adsmanager"},
         [](const AdsManager&) {},
         {"Load video"}},
        {"orvan banner loaded", [](Handlers& h) { h.orvan.OnBannerLoaded(); }, {"Banner loaded"}},
        {"orvan banner error",
         [](Handlers& h) { h.orvan.OnBannerError("no fill"); },
         {"Banner Error: no fill"}},
        {"orvan banner clicked",
         [](Handlers& h) { h.orvan.OnBannerClicked(); },
         {"Orvan Banner clicked"}},
        {"orvan banner shown",
         [](Handlers& h) { h.orvan.OnBannerShown(); },
         {"Orvan Banner Shown"}},
        {"orvan banner hidden",
         [](Handlers& h) { h.orvan.OnBannerHidden(); },
         {"Orvan Banner Hide"}},
    };
    for (const Case& c : cases) {
        // The effect and reload checks are the same in both passes, which proves that the switch
        // silences lines without changing behaviour.
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", switch on" : ", switch off"));
            // A new world for each pass, so flags, ads and recorded calls from one handler cannot
            // reach the next.
            test::AdsTestWorld w;
            // Gives, for example, "TestAdsEnable": true, "debugLogEnable": false. Test ads are on
            // so that the reload targets are fixed units.
            AdsManager& ads = w.LoadManagerScene(std::string(R"("TestAdsEnable": true, )") +
                                                 R"("debugLogEnable": )" + (on ? "true" : "false"));
            // Both components are dereferenced unchecked, so the scene must put them on the
            // manager's own object.
            Handlers h{ads, *ads.GetComponent<AdmobEvent>(),
                       *ads.GetComponent<OrvanAdsEventListener>()};
            // Loading the scene may already have made calls. If it made four, the comparison
            // starts at index 4.
            const size_t admobCalls = w.Networks().Admob().Calls().size();
            const size_t orvanCalls = w.Networks().Orvan().Calls().size();
            // Created right before the handler runs, so nothing written while the scene loads is
            // captured.
            LogCapture log;
            c.act(h);
            // For the dismissed app open ad this gives three lines with the switch on and one with
            // it off.
            Lines expected = {kAccess};
            if (on) {
                expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            }
            EXPECT_EQ(log.Texts(LogLevel::Info), expected);
            c.effect(ads);
            // Read without running any frames, so only calls made during the handler itself count.
            std::vector<std::string> reloads = LoadsSince(w.Networks().Admob().Calls(), admobCalls);
            // Each network keeps its own list, so the order between the two is unknown; AdMob's
            // calls are put first by convention.
            for (const std::string& load : LoadsSince(w.Networks().Orvan().Calls(), orvanCalls)) {
                reloads.push_back(load);
            }
            EXPECT_EQ(reloads, c.reloads);
        }
    }
}

}  // namespace
}  // namespace game
