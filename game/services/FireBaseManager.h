#pragma once
// Reports the game's level events to analytics and quits the game on the back key. A
// component of the scene data (the game scene and the splash); the level flow reaches the
// most recently created one through Instance().

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class FireBaseManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "FireBaseManager";
    static void Reflect(engine::TypeBuilder<FireBaseManager>& t);

    /// The most recently created FireBaseManager, or null when none is alive: callers then
    /// make no report. Not owned.
    static FireBaseManager* Instance();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    /// A level began; levelnum is the stored 0-based level plus 1.
    void AnalyticsLevelStart(int levelnum);
    /// A level's completion dialog opened; levelnum is the stored level after the advance.
    void AnalyticsLevelComplete(int levelnum);
    /// A level's failure dialog opened; levelnum is the number its start reported.
    void AnalyticsLevelFail(int levelnum);
    void AnalyticsSessionStart();
    /// Always reports a progress of single-precision 0.4.
    void AnalyticsProgress();
    void AnalyticsScore(float score);
    /// Asks analytics to forget the data it collected on this device.
    void ResetAnalyticsData();
    /// Writes s to the debug log.
    void DebugLog(const std::string& s);

private:
    static engine::WeakRef<FireBaseManager> instance_;
};

}  // namespace game
