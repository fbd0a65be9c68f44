// Scene and template files from outside: parsing and building must never crash, hang or
// allocate without bound, whatever the bytes; every refusal names the file.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/World.h"

namespace {

// A component with one field of every kind, so field parsing is reached from any type name.
struct Probe : engine::Component {
    static constexpr const char* kTypeName = "Probe";
    static void Reflect(engine::TypeBuilder<Probe>& t) {
        t.Field("i", &Probe::i);
        t.Field("f", &Probe::f);
        t.Field("b", &Probe::b);
        t.Field("s", &Probe::s);
        t.Field("v", &Probe::v);
        t.Field("c", &Probe::c);
        t.Field("q", &Probe::q);
        t.Field("o", &Probe::o);
        t.Field("p", &Probe::p);
        t.Field("list", &Probe::list);
        t.Field("t", &Probe::t);
    }
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    engine::Vec3 v{0.0f};
    engine::Color c{1.0f};
    engine::Quat q{1, 0, 0, 0};
    engine::WeakRef<engine::GameObject> o;
    engine::WeakRef<Probe> p;
    std::vector<engine::WeakRef<engine::GameObject>> list;
    engine::TemplateRef t;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::TypeRegistry* types = [] {
        auto* t = new engine::TypeRegistry();
        t->Register<Probe>();
        return t;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto kind : {engine::SceneDocument::Kind::Scene, engine::SceneDocument::Kind::Template}) {
        auto document = engine::SceneDocument::Parse(text, "fuzz.json", kind);
        if (!document) {
            if (document.Error().rfind("fuzz.json: ", 0) != 0) {
                std::abort();  // a refusal must name the file
            }
            continue;
        }
        engine::World world(*types, {});
        engine::SceneBuilder builder(world, *document.Value());
        builder.Step(SIZE_MAX);
        builder.Finish();
        builder.TakeObjects();
    }
    return 0;
}
