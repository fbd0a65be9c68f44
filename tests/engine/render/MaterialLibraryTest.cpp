// Named materials from materials.json: good entries are read, each bad field is one error
// line naming file, material and field with that field left at its default; inline
// materials that are equal share an id; the shipped file reads without errors.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {
namespace {

TEST(MaterialLibraryTest, ReadsNamedMaterials) {
    // A name lookup gives an id, and the id gives the material. The capture stands before the load
    // because the load is what would log.
    MaterialLibrary library;
    LogCapture log;
    library.LoadText(R"({"materials": {
        "Glass": {"color": [0.1, 0.5, 0.2, 0.4], "shininess": 0.9},
        "Floor": {"color": [0.5, 0.4, 0.3], "texture": "wood", "textureScale": 2,
                  "emissive": [0.2, 0.1, 0]}}})",
                     "Test.json");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    const std::optional<MaterialId> glass = library.Find("Glass");
    const std::optional<MaterialId> floor = library.Find("Floor");
    ASSERT_TRUE(glass && floor);
    // Glass has alpha 0.4 and is transparent. Floor lists three colour components, so a missing
    // alpha has to leave it opaque.
    EXPECT_TRUE(library.Get(*glass).IsTransparent());
    EXPECT_FLOAT_EQ(library.Get(*glass).shininess, 0.9f);
    EXPECT_FALSE(library.Get(*floor).IsTransparent());
    EXPECT_EQ(library.Get(*floor).texture, "wood");
    EXPECT_FLOAT_EQ(library.Get(*floor).textureScale, 2.0f);
    EXPECT_FLOAT_EQ(library.Get(*floor).emissive.x, 0.2f);
    EXPECT_FALSE(library.Find("Missing").has_value());
}

TEST(MaterialLibraryTest, EachBadFieldIsOneLineAndKeepsItsDefault) {
    struct Case {
        const char* entry;
        const char* field;
    };
    // Each entry breaks one field in one way: a component out of range, a wrong type, too few
    // components, an unknown texture, a zero scale. The last has a misspelt key, which must be
    // reported too and not skipped.
    const Case cases[] = {
        {R"({"color": [2, 0, 0]})", "color"},      {R"({"color": "red"})", "color"},
        {R"({"color": [0.1, 0.2]})", "color"},     {R"({"shininess": -1})", "shininess"},
        {R"({"shininess": "high"})", "shininess"}, {R"({"emissive": [0, 0, 1000]})", "emissive"},
        {R"({"texture": "marble"})", "texture"},   {R"({"textureScale": 0})", "textureScale"},
        {R"({"colour": [1, 1, 1]})", "colour"},
    };
    const Material defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A fresh library and capture for each case, so that one case's errors and its "Bad" entry
        // don't reach the next.
        MaterialLibrary library;
        LogCapture log;
        // The entry is spliced into a whole file, for example {"materials": {"Bad": {"shininess":
        // -1}}}.
        library.LoadText(std::string(R"({"materials": {"Bad": )") + c.entry + "}}", "Test.json");
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Test.json: material \"Bad\""), std::string::npos) << errors[0];
        // The quotes are part of the search: "texture" with its closing quote is not found inside
        // "textureScale".
        EXPECT_NE(errors[0].find(std::string("\"") + c.field + "\""), std::string::npos)
            << errors[0];
        const std::optional<MaterialId> id = library.Find("Bad");
        ASSERT_TRUE(id.has_value());
        // The entry still exists under its name, and comparing the whole material shows that the
        // refused value changed no other field.
        EXPECT_EQ(library.Get(*id), defaults);
    }
}

TEST(MaterialLibraryTest, BrokenFilesLeaveNoNamedMaterials) {
    // From the outside in: text that ends early, a root that is no object, a "materials" that is
    // no object, and an entry that is a number. Unlike an object with a bad field, that entry gets
    // no material.
    for (const char* text : {"{", "[]", R"({"materials": []})", R"({"materials": {"A": 3}})"}) {
        SCOPED_TRACE(text);
        MaterialLibrary library;
        LogCapture log;
        library.LoadText(text, "Test.json");
        EXPECT_EQ(log.Count("Test.json"), 1);
        EXPECT_EQ(library.Count(), 1u);  // the default only
    }
}

TEST(MaterialLibraryTest, EqualInlineMaterialsShareAnId) {
    MaterialLibrary library;
    Material red;
    red.color = Color(1, 0, 0, 1);
    Material blue;
    blue.color = Color(0, 0, 1, 1);
    const MaterialId first = library.Intern(red);
    EXPECT_EQ(library.Intern(red), first);
    EXPECT_NE(library.Intern(blue), first);
    // A material equal to the default gets the id of the built-in one, not a new id.
    EXPECT_EQ(library.Intern(Material{}), MaterialLibrary::kDefault);
}

TEST(MaterialLibraryTest, TheShippedMaterialsReadCleanly) {
    MaterialLibrary library;
    LogCapture log;
    library.LoadFile(std::string(SHATTER_ASSETS_DIR) + "/materials.json");
    // Lines are checked here, not just errors, so a warning fails the test as well. The front line
    // is read only when the expectation fails, when there is one.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_TRUE(library.Find("GlassGreen").has_value());
}

}  // namespace
}  // namespace engine
