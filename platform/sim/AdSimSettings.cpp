/*
 * Reads the simulated ad networks' settings from the "ads" section in layers: built-in defaults,
 * then a network's "all" profile, then a single format or placement. Each layer is handed down as
 * the base of the next, so a field left out takes the value of the layer below it. The helpers
 * report a bad value through the reader and carry on with the base value. Without the section, the
 * built-in settings are returned as they are.
 */
#include "platform/sim/AdSimSettings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/UntrustedJson.h"
#include "platform/sim/SimulationFile.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Also the upper limit for showMs, not just for the latencies.
constexpr int kMaxLatencyMs = 600000;  // ten minutes: anything longer is a typo
constexpr size_t kMaxScripted = 1000;

// The list is taken whole or not at all: [1, 0, 3] is reported at the 0 and gives the fallback,
// not 1 and 3. A list that is read replaces the fallback and is not merged with it.
std::vector<int> ReadAttempts(engine::ContentReader& reader, std::string_view key,
                              std::vector<int> fallback) {
    const Json* list = reader.Array(key, kMaxScripted);
    if (!list) {
        return fallback;
    }
    std::vector<int> attempts;
    for (const Json& entry : *list) {
        // The type test has to come first, since get<int64_t> throws on a string and would cut 1.5
        // down to 1. The range is checked in 64 bits so that the get<int> below cannot lose
        // anything.
        if (!entry.is_number_integer() || entry.get<int64_t>() < 1 ||
            entry.get<int64_t>() > std::numeric_limits<int>::max()) {
            reader.Error(key, "expected attempt numbers from 1 up; the list is ignored");
            return fallback;
        }
        attempts.push_back(entry.get<int>());
    }
    return attempts;
}

// Any finite double: reward amounts are logged in their shortest form, so no float rounding.
double ReadDouble(engine::ContentReader& reader, const Json& object, std::string_view key,
                  double fallback) {
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    // Integers pass as well, so 10 is read as 10.0.
    if (it->is_number() && std::isfinite(it->get<double>())) {
        return it->get<double>();
    }
    reader.Error(key, "expected a finite number");
    return fallback;
}

// One profile object; every field it leaves out comes from `base` (the network's "all").
AdProfile ReadProfile(const engine::ContentReader& parent, const Json& object,
                      const std::string& prefix, const AdProfile& base) {
    engine::ContentReader reader = parent.Nested(object, prefix);
    // The copy matters for completion, which is assigned only when the text is one of the three
    // known words and otherwise keeps the base value; the other fields are all set below.
    AdProfile p = base;
    reader.RejectUnknownKeys({"fill", "latencyMs", "showMs", "failLoads", "failShows",
                              "errorMessage", "rewardType", "rewardAmount", "paidCurrency",
                              "paidMicros", "completion"});
    p.fill = reader.Float("fill", base.fill, 0.0f, 1.0f);
    p.latencyMs = reader.Int("latencyMs", base.latencyMs, 0, kMaxLatencyMs);
    p.showMs = reader.Int("showMs", base.showMs, 0, kMaxLatencyMs);
    p.failLoads = ReadAttempts(reader, "failLoads", base.failLoads);
    p.failShows = ReadAttempts(reader, "failShows", base.failShows);
    p.errorMessage = reader.String("errorMessage", base.errorMessage, 1024);
    p.rewardType = reader.String("rewardType", base.rewardType, 256);
    p.rewardAmount = ReadDouble(reader, object, "rewardAmount", base.rewardAmount);
    p.paidCurrency = reader.String("paidCurrency", base.paidCurrency, 16);
    // Read as an int although the field has 64 bits, so the largest value from a file is
    // 2147483647. Casting the base is lossless, because it is either the default of 1500 or was
    // itself read within this range.
    p.paidMicros = reader.Int("paidMicros", static_cast<int>(base.paidMicros), 0,
                              std::numeric_limits<int>::max());
    const std::string completion = reader.String("completion", base.completion, 32);
    if (completion == "completed" || completion == "skipped" || completion == "undetermined") {
        p.completion = completion;
    } else {
        reader.Error("completion", "expected \"completed\", \"skipped\" or \"undetermined\"");
    }
    return p;
}

// The network's "all" profile, then the listed formats on top of it.
AdProfile ReadNetworkBase(engine::ContentReader& network, const std::string& prefix) {
    const Json* all = network.Object("all");
    return all ? ReadProfile(network, *all, prefix + "all.", AdProfile{}) : AdProfile{};
}

AdProfile ReadFormat(engine::ContentReader& network, std::string_view key,
                     const std::string& prefix, const AdProfile& base) {
    const Json* object = network.Object(key);
    // A format that is not listed gets the base itself. With "all" setting fill to 0.5 and
    // "rewarded" setting only latencyMs to 50, rewarded ends up with 0.5 and 50 ms, while an
    // unlisted banner has 0.5 and the default 300 ms.
    return object ? ReadProfile(network, *object, prefix + std::string(key) + ".", base) : base;
}

}  // namespace

AdSimSettings AdSimSettings::FromFile(const SimulationFile& file) {
    AdSimSettings settings;
    const Json* section = file.Section("ads");
    if (!section) {
        return settings;
    }
    engine::ContentReader ads(*section, file.Label() + ": ads");
    ads.RejectUnknownKeys({"seed", "admob", "orvan"});
    settings.seed = static_cast<uint64_t>(
        ads.Int("seed", static_cast<int>(settings.seed), 0, std::numeric_limits<int>::max()));

    if (const Json* admob = ads.Object("admob")) {
        engine::ContentReader network = ads.Nested(*admob, "admob.");
        network.RejectUnknownKeys(
            {"initLatencyMs", "all", "banner", "interstitial", "rewarded", "appOpen"});
        Admob& a = settings.admob;
        a.initLatencyMs = network.Int("initLatencyMs", a.initLatencyMs, 0, kMaxLatencyMs);
        // Read before the formats, since each of them takes it as its base; the order of the keys
        // in the file makes no difference.
        const AdProfile base = ReadNetworkBase(network, "");
        a.banner = ReadFormat(network, "banner", "", base);
        a.interstitial = ReadFormat(network, "interstitial", "", base);
        a.rewarded = ReadFormat(network, "rewarded", "", base);
        a.appOpen = ReadFormat(network, "appOpen", "", base);
    }
    if (const Json* orvan = ads.Object("orvan")) {
        engine::ContentReader network = ads.Nested(*orvan, "orvan.");
        network.RejectUnknownKeys({"initLatencyMs", "initFails", "all", "banner", "placements"});
        Orvan& o = settings.orvan;
        o.initLatencyMs = network.Int("initLatencyMs", o.initLatencyMs, 0, kMaxLatencyMs);
        o.initFails = network.Bool("initFails", o.initFails);
        const AdProfile base = ReadNetworkBase(network, "");
        o.banner = ReadFormat(network, "banner", "", base);
        o.placementDefault = base;
        if (const Json* placements = network.Object("placements")) {
            for (auto it = placements->begin(); it != placements->end(); ++it) {
                // Error messages use an excerpt of the key, while the map is filled under the full
                // key as written in the file.
                const std::string prefix =
                    "placements." + engine::UntrustedJson::ExcerptText(it.key());
                if (it->is_object()) {
                    o.placements[it.key()] = ReadProfile(network, *it, prefix + ".", base);
                } else {
                    // Only this entry is left out; the loop goes on with the remaining placements.
                    network.Error(prefix, "expected an object");
                }
            }
        }
    }
    return settings;
}

}  // namespace platform
