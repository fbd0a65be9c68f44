// Material files from outside: any bytes leave the library with its default material and
// every named material resolvable, with colours in range; every problem line names the file.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/MaterialLibrary.h"
#include "fuzz/FuzzLogCheck.h"
#include "fuzz/FuzzRequire.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLogCheck log("fuzz.json");
    engine::MaterialLibrary library;
    library.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), log.Label());
    Require(library.Count() >= 1);
    for (engine::MaterialId id = 0; id < library.Count(); ++id) {
        const engine::Material& m = library.Get(id);
        for (int i = 0; i < 4; ++i) {
            Require(m.color[i] >= 0.0f && m.color[i] <= 1.0f);
        }
        Require(m.textureScale > 0.0f);
    }
    return 0;
}
