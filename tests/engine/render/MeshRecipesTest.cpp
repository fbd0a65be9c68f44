// Every mesh recipe and every shipped lathe profile builds a sound mesh (faces wound
// outwards, normals agreeing with them, indices in range); bad recipe data is refused with a
// reason; equal requests share a mesh.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/LatheProfiles.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRecipes.h"

namespace engine {
namespace {

/// Six times the signed volume the triangles enclose: positive when they face outwards.
float SignedVolume6(const Mesh& mesh) {
    float volume = 0.0f;
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    // Each triangle adds a · (b × c), six times the signed volume of the tetrahedron it forms with
    // the origin. Corners (1,0,0), (0,1,0), (0,0,1) give 1, for a volume of 1/6. On a closed mesh
    // the parts outside cancel, so the origin may lie anywhere. The index count must be a multiple
    // of three.
    for (size_t t = 0; t < i.size(); t += 3) {
        volume +=
            glm::dot(v[i[t]].position, glm::cross(v[i[t + 1]].position, v[i[t + 2]].position));
    }
    return volume;
}

/// The lathe profiles the game ships.
LatheProfiles ShippedProfiles() {
    return LatheProfiles::Load(std::filesystem::path(SHATTER_ASSETS_DIR) / "meshes.json");
}

/// Indices in range, unit normals agreeing with each face's winding, faces wound outwards.
void ExpectSoundMesh(const Mesh& mesh, bool closed) {
    ASSERT_GT(mesh.TriangleCount(), 0u);
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    for (uint32_t index : indices) {
        ASSERT_LT(index, vertices.size());
    }
    for (const MeshVertex& v : vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    // Each face's own normal (from its winding) and its corners' normals agree.
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vec3 a = vertices[indices[t]].position;
        const Vec3 b = vertices[indices[t + 1]].position;
        const Vec3 c = vertices[indices[t + 2]].position;
        const Vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-9f) {
            continue;  // the pole of a lathe
        }
        for (int k = 0; k < 3; ++k) {
            ASSERT_GT(glm::dot(face, vertices[indices[t + k]].normal), 0.0f)
                << "triangle " << t / 3 << " corner " << k;
        }
    }
    if (closed) {
        EXPECT_GT(SignedVolume6(mesh), 0.0f) << "faces wound inwards";
    }
    EXPECT_GT(mesh.BoundsRadius(), 0.0f);
}

TEST(MeshRecipesTest, EveryRecipeBuildsAMeshFacingOutwards) {
    const std::vector<float> profile = {0.0f, 0.0f, 0.3f, 0.0f, 0.3f, 0.5f, 0.0f, 0.5f};
    for (std::string_view name : MeshRecipes::Names()) {
        SCOPED_TRACE(std::string(name));
        const std::span<const float> params =
            name == "lathe" ? std::span<const float>(profile) : std::span<const float>();
        const Result<Mesh> mesh = MeshRecipes::Build(name, params);
        ASSERT_TRUE(mesh.Ok()) << mesh.Error();
        ExpectSoundMesh(*mesh, name != "plane");
    }
}

TEST(MeshRecipesTest, EveryShippedProfileBuildsAMeshFacingOutwards) {
    const LatheProfiles profiles = ShippedProfiles();
    ASSERT_FALSE(profiles.Names().empty());
    for (const std::string& name : profiles.Names()) {
        SCOPED_TRACE(name);
        const Result<Mesh> mesh = MeshRecipes::BuildProfile(name, *profiles.Find(name), {});
        ASSERT_TRUE(mesh.Ok()) << mesh.Error();
        ExpectSoundMesh(*mesh, true);
    }
}

TEST(MeshRecipesTest, BottlesStandOnTheirOriginAtRealSize) {
    struct Case {
        const char* name;
        float minHeight;
        float maxHeight;
    };
    const Case cases[] = {{"bottle_wine", 0.28f, 0.32f},
                          {"bottle_beer", 0.21f, 0.25f},
                          {"bottle_soda", 0.23f, 0.27f},
                          {"bottle_round", 0.17f, 0.21f},
                          {"jar", 0.12f, 0.16f}};
    MeshLibrary library(ShippedProfiles());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::shared_ptr<const Mesh>> found = library.Get(c.name, {});
        ASSERT_TRUE(found.Ok()) << found.Error();
        const std::shared_ptr<const Mesh>& mesh = *found;
        EXPECT_NEAR(mesh->BoundsMin().y, 0.0f, 1e-6f);
        EXPECT_GE(mesh->BoundsMax().y, c.minHeight);
        EXPECT_LE(mesh->BoundsMax().y, c.maxHeight);
        EXPECT_EQ(mesh->Positions().size(), mesh->Vertices().size());
    }
}

TEST(MeshRecipesTest, BadRecipeDataIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<float> params;
        const char* reason;
    };
    const Case cases[] = {
        {"bottle_whine", {}, "unknown mesh recipe \"bottle_whine\""},
        {"box", {1.0f}, "at most 0 parameters"},
        {"cylinder", {2.0f}, "segments"},
        {"cylinder", {1e9f}, "must lie in 3..128"},
        {"rounded_box", {1, 1, -1}, "sizeZ"},
        {"tube", {0.6f}, "innerRadius"},
        {"lathe", {0.1f, 0.0f, 0.2f}, "pairs"},
        {"lathe", {0.1f, 0.0f, 1e6f, 1.0f}, "within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Mesh> mesh = MeshRecipes::Build(c.name, c.params);
        ASSERT_FALSE(mesh.Ok());
        EXPECT_NE(mesh.Error().find(c.reason), std::string::npos) << mesh.Error();
    }
}

TEST(MeshRecipesTest, EqualRequestsShareOneMesh) {
    MeshLibrary library;
    const auto plain = library.Get("cylinder", {});
    const std::vector<float> defaults = {24.0f};
    const auto spelledOut = library.Get("cylinder", defaults);
    const std::vector<float> finer = {48.0f};
    const auto other = library.Get("cylinder", finer);
    ASSERT_TRUE(plain.Ok() && spelledOut.Ok() && other.Ok());
    ASSERT_NE(*plain, nullptr);
    EXPECT_EQ(*plain, *spelledOut);
    EXPECT_NE(*plain, *other);
    EXPECT_EQ(library.Count(), 2u);
    EXPECT_FALSE(library.Get("nothing", {}).Ok());
}

}  // namespace
}  // namespace engine
