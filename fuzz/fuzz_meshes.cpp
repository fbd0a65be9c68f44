// Lathe profile files from outside: any bytes leave only profiles of 2 to 256 points within
// ±100 m, each of which turns into a mesh; every problem line names the file.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/LatheProfiles.h"
#include "engine/render/MeshRecipes.h"
#include "fuzz/FuzzLogCheck.h"
#include "fuzz/FuzzRequire.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLogCheck log("fuzz.json");
    const engine::LatheProfiles profiles = engine::LatheProfiles::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), log.Label());
    for (const std::string& name : profiles.Names()) {
        const std::vector<engine::Vec2>& points = *profiles.Find(name);
        Require(points.size() >= 2 && points.size() <= engine::LatheProfiles::kMaxPoints);
        for (const engine::Vec2& p : points) {
            Require(std::abs(p.x) <= 100.0f && std::abs(p.y) <= 100.0f);
        }
        Require(engine::MeshRecipes::BuildProfile(name, points, {}).Ok());
    }
    return 0;
}
