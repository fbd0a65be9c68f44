// Input scripts and replays from outside: any bytes give a refusal naming the file or a script
// in frame order whose own JSON reads back to the same script; every problem line names the
// file.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzLogCheck.h"
#include "fuzz/FuzzRequire.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLogCheck log("fuzz.json");
    const auto script = engine::InputScript::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), log.Label());
    if (!script) {
        Require(script.Error().rfind(log.Label(), 0) == 0);
        return 0;
    }
    const auto& actions = script->Actions();
    Require(std::is_sorted(actions.begin(), actions.end(),
                           [](const auto& a, const auto& b) { return a.frame < b.frame; }));
    Require(script->Length() >= 0);
    const std::string json = script->ToJson();
    const auto again = engine::InputScript::Parse(json, log.Label());
    Require(again && again->ToJson() == json);
    return 0;
}
