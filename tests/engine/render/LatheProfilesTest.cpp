// Named lathe profiles from meshes.json: a good profile is built like a recipe, with its
// segments as the one parameter; each bad profile is one error line naming file, profile and
// point, and is left out; the shipped file reads without errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/render/LatheProfiles.h"
#include "engine/render/MeshLibrary.h"

namespace engine {
namespace {

TEST(LatheProfilesTest, ANamedProfileIsBuiltLikeARecipe) {
    LogCapture log;
    MeshLibrary library(LatheProfiles::Parse(
        R"({"profiles": {"cone": [[0, 0], [0.2, 0], [0, 0.5]]}})", "Test.json"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    const Result<std::shared_ptr<const Mesh>> found = library.Get("cone", {});
    ASSERT_TRUE(found.Ok()) << found.Error();
    const std::shared_ptr<const Mesh>& plain = *found;
    EXPECT_EQ(plain->Key(), "cone(32)");
    EXPECT_NEAR(plain->BoundsMax().y, 0.5f, 1e-6f);
    EXPECT_NEAR(plain->BoundsMax().x, 0.2f, 1e-6f);
    const std::vector<float> defaults = {32.0f};
    const auto spelledOut = library.Get("cone", defaults);
    ASSERT_TRUE(spelledOut.Ok()) << spelledOut.Error();
    EXPECT_EQ(*spelledOut, plain);
    const std::vector<float> coarse = {8.0f};
    const auto other = library.Get("cone", coarse);
    ASSERT_TRUE(other.Ok()) << other.Error();
    EXPECT_LT((*other)->Vertices().size(), plain->Vertices().size());

    for (const std::vector<float>& bad : {std::vector<float>{2.0f}, std::vector<float>{16, 1}}) {
        const auto refused = library.Get("cone", bad);
        ASSERT_FALSE(refused.Ok());
        const std::string& error = refused.Error();
        EXPECT_NE(error.find("mesh \"cone\""), std::string::npos) << error;
        EXPECT_NE(error.find("segments"), std::string::npos) << error;
    }
}

TEST(LatheProfilesTest, EachBadProfileIsOneLineAndLeftOut) {
    struct Case {
        const char* entry;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"points": []})", "a list of 2 to 256"},
        {R"([[0, 0]])", "a list of 2 to 256"},
        {R"([[0, 0], [0.1]])", "point 1: expected [radius, height]"},
        {R"([[0, 0], ["0.1", 1]])", "point 1: expected [radius, height]"},
        {R"([[0, 0], [0.1, 1], [1e300, 1]])", "point 2: values lie within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        LogCapture log;
        const LatheProfiles profiles = LatheProfiles::Parse(
            std::string(R"({"profiles": {"Good": [[0, 0], [0.1, 0.1]], "Bad": )") + c.entry + "}}",
            "Test.json");
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Test.json: profile \"Bad\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(profiles.Find("Bad"), nullptr);
        EXPECT_NE(profiles.Find("Good"), nullptr);
    }
}

TEST(LatheProfilesTest, AProfileCannotTakeABuiltInRecipesName) {
    LogCapture log;
    const LatheProfiles profiles =
        LatheProfiles::Parse(R"({"profiles": {"cylinder": [[0, 0], [0.1, 0.1]]}})", "Test.json");
    EXPECT_EQ(profiles.Find("cylinder"), nullptr);
    EXPECT_TRUE(log.Contains("Test.json: profile \"cylinder\": the name of a built-in"));
}

TEST(LatheProfilesTest, TheShippedFileReadsWithoutErrors) {
    LogCapture log;
    const LatheProfiles profiles =
        LatheProfiles::Load(std::filesystem::path(SHATTER_ASSETS_DIR) / "meshes.json");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_NE(profiles.Find("bottle_wine"), nullptr);
}

}  // namespace
}  // namespace engine
