// Mesh renderers resolve their recipe and material from scene data; bad names are content
// errors naming scene file, object and field, and fall back to a box or the inline fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/RenderTestWorld.h"

namespace engine {
namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    MeshRendererTest() {
        assets = std::filesystem::temp_directory_path() /
                 ("shatter-meshrenderer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets / "scenes");
        std::ofstream(assets / "materials.json")
            << R"({"materials": {"Green": {"color": [0, 1, 0, 0.5], "shininess": 1}}})";
        std::ofstream(assets / "meshes.json")
            << R"({"profiles": {"bottle_beer": [[0, 0], [0.03, 0], [0.01, 0.23]]}})";
        std::ofstream(assets / "scenes" / "Shelf.json") << R"({"objects": [
            {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "bottle_beer",
                                          "color": [1, 0, 0], "shininess": 0.5}]},
            {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "bottle_beer",
                                          "color": [1, 0, 0], "shininess": 0.5}]},
            {"name": "Named", "components": [{"type": "MeshRenderer", "material": "Green"}]},
            {"name": "Row", "children": [
                {"name": "Typo", "components": [{"type": "MeshRenderer", "mesh": "botle"}]}]},
            {"name": "Unnamed", "components": [{"type": "MeshRenderer", "material": "Blue",
                                                "color": [0, 0, 1]}]}
        ]})";
        scene = std::make_unique<test::RenderTestWorld>(assets);
    }
    ~MeshRendererTest() override { std::filesystem::remove_all(assets); }

    // The path must lead to an object with a MeshRenderer, since both lookups are dereferenced
    // unchecked.
    MeshRenderer& Renderer(const char* path) {
        return *scene->world->Find(path)->GetComponent<MeshRenderer>();
    }

    std::filesystem::path assets;
    // Held by pointer because it can be made only once the constructor has written the files.
    std::unique_ptr<test::RenderTestWorld> scene;
};

TEST_F(MeshRendererTest, ResolvesMeshesAndMaterialsFromSceneData) {
    LogCapture log;
    ASSERT_TRUE(scene->world->Scenes().LoadSceneNow("Shelf"));
    MeshRenderer& a = Renderer("A");
    MeshRenderer& b = Renderer("B");
    EXPECT_EQ(a.ResolvedMesh(), b.ResolvedMesh());
    EXPECT_EQ(a.MaterialIdentity(), b.MaterialIdentity());  // equal inline materials
    EXPECT_FLOAT_EQ(a.CurrentMaterial().shininess, 0.5f);
    // Green has alpha 0.5, which shows that the named material was used and not the opaque
    // default.
    EXPECT_TRUE(Renderer("Named").CurrentMaterial().IsTransparent());
    // The hull of a collider comes from the same mesh.
    EXPECT_EQ(a.SharedMesh()->Positions().size(), a.ResolvedMesh()->Vertices().size());
}

TEST_F(MeshRendererTest, BadNamesAreContentErrorsWithFallbacks) {
    LogCapture log;
    ASSERT_TRUE(scene->world->Scenes().LoadSceneNow("Shelf"));
    EXPECT_EQ(log.Count("scenes/Shelf.json: Row/Typo: MeshRenderer field \"mesh\": unknown mesh "
                        "recipe \"botle\""),
              1);
    // The key is the recipe's name with its parameters, here none: the box stands in for the
    // unknown mesh.
    EXPECT_EQ(Renderer("Row/Typo").ResolvedMesh()->Key(), "box()");
    EXPECT_EQ(log.Count("scenes/Shelf.json: Unnamed: MeshRenderer field \"material\": no "
                        "material \"Blue\""),
              1);
    // Blue is not found, so the inline colour [0, 0, 1] counts, and its third component is 1.
    EXPECT_FLOAT_EQ(Renderer("Unnamed").CurrentMaterial().color.z, 1.0f);
    // Counted before the swap below, which logs a line of its own. Two errors in total mean that
    // A, B and Named loaded without one.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);

    // Code that swaps to a name that is not there keeps what it had.
    MeshRenderer& named = Renderer("Named");
    // Green's id, taken before the failed swap: at run time a bad name changes nothing, whereas at
    // load it falls back to the inline fields.
    const MaterialId before = named.MaterialIdentity();
    named.SetMaterial(std::string("Nope"));
    EXPECT_EQ(named.MaterialIdentity(), before);
    EXPECT_EQ(log.Count("no material \"Nope\""), 1);
}

}  // namespace
}  // namespace engine
