// Scene files: fields of every kind, references by path, templates, and a table of bad
// inputs that each give exactly one error line naming file, object path and field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Has no fields and no Reflect, so all a scene can say about it is whether an object carries one.
// That is what tells a typed reference that resolves from one that must be reported.
struct Target : Component {
    static constexpr const char* kTypeName = "Target";
};

// Scene text gives the number, not the name: "priority": 1 loads as High.
enum class Priority { Low = 0, High = 1 };

// One field for each kind of value the tests load, from plain numbers to a list of object
// references. The defaults are what a field left out of the scene should still hold.
struct Probe : Component {
    static constexpr const char* kTypeName = "Probe";
    // The strings are the keys a scene uses beside "type", and they come back in error lines, so
    // renaming one breaks both the scene texts and the expected fragments below.
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count);
        t.Field("speed", &Probe::speed);
        t.Field("on", &Probe::on);
        t.Field("label", &Probe::label);
        t.Field("offset", &Probe::offset);
        t.Field("tint", &Probe::tint);
        t.Field("priority", &Probe::priority);
        t.Field("target", &Probe::target);
        t.Field("targetComponent", &Probe::targetComponent);
        t.Field("levels", &Probe::levels);
        t.Field("bullet", &Probe::bullet);
    }
    int count = 3;
    float speed = 1.5f;
    bool on = false;
    std::string label = "default";
    Vec3 offset{0.0f};
    Color tint{1.0f};
    Priority priority = Priority::Low;
    WeakRef<GameObject> target;
    WeakRef<Target> targetComponent;
    std::vector<WeakRef<GameObject>> levels;
    TemplateRef bullet;
};

class SceneFileTest : public ::testing::Test {
protected:
    // The template file and both type registrations come before the world is built, so it has them
    // from its first use. The process id keeps test programs that run at the same time out of each
    // other's folder.
    SceneFileTest() {
        assets = std::filesystem::temp_directory_path() /
                 ("shatter-scenefile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets / "templates");
        // "Neck" is a path from the template's own root, unlike the "Level/Child" form in scenes,
        // which starts at a root object's name.
        std::ofstream(assets / "templates" / "Bottle.json") << R"({
            "name": "Bottle", "tag": "Bottle",
            "components": [{"type": "Probe", "target": "Neck", "label": "bottle"}],
            "children": [{"name": "Neck", "components": [{"type": "Target"}]}]
        })";
        types.Register<Target>();
        types.Register<Probe>();
        world = std::make_unique<World>(types, WorldDesc{assets});
    }
    ~SceneFileTest() override { std::filesystem::remove_all(assets); }

    /// Loads scene text as assets/scenes/Test.json; returns the roots (empty when refused,
    /// with the refusal's log line in *error).
    std::vector<GameObject*> Build(const std::string& text, std::string* error = nullptr) {
        std::filesystem::create_directories(assets / "scenes");
        std::ofstream(assets / "scenes" / "Test.json") << text;
        // Captures nest here: callers hold a LogCapture of their own around Build and expect to
        // see the same lines.
        LogCapture log;
        if (!world->Scenes().LoadSceneNow("Test")) {
            // A refusal that logged nothing makes at(0) throw, so a silent failure fails the test
            // instead of passing with an empty string.
            if (error) {
                *error = log.Texts(LogLevel::Error).at(0);
            }
            return {};
        }
        return world->Roots();
    }

    std::filesystem::path assets;
    TypeRegistry types;
    std::unique_ptr<World> world;
};

TEST_F(SceneFileTest, EveryFieldKindReferencesAndTemplatesLoad) {
    LogCapture log;
    // The references point at Child, which stands in the text after the component that names it,
    // so a path may lead to an object further down.
    const auto roots = Build(R"({"objects": [
        {"name": "Level", "layer": 10, "tag": "Target", "position": [1, 2, 3],
         "components": [{"type": "Probe", "count": 7, "speed": 2, "on": true, "label": "L",
                         "offset": [1, 0, -1], "tint": [0.5, 0.25, 0], "priority": 1,
                         "target": "Level/Child", "targetComponent": "Level/Child",
                         "levels": ["Level", "Level/Child"], "bullet": "Bottle"}],
         "children": [{"name": "Child", "components": [{"type": "Target"}]}]},
        {"template": "Bottle", "name": "B1", "position": [0, 1, 0]}
    ]})");
    // front() on an empty list would be invalid, but the message is evaluated only when the check
    // fails, and then the list has an entry.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    ASSERT_EQ(roots.size(), 2u);
    const Probe* probe = roots[0]->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.0f);
    EXPECT_TRUE(probe->on);
    EXPECT_EQ(probe->label, "L");
    EXPECT_EQ(probe->tint, Color(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(probe->priority, Priority::High);
    // Reached through the hierarchy and not by name, so the checks below don't rest on the path
    // lookup they test.
    const GameObject* child = &roots[0]->Xform().Child(0).Owner();
    EXPECT_EQ(probe->target.Get(), child);
    EXPECT_EQ(probe->targetComponent.Get(), child->GetComponent<Target>());
    ASSERT_EQ(probe->levels.size(), 2u);
    EXPECT_EQ(probe->levels[1].Get(), child);
    EXPECT_EQ(probe->bullet.name, "Bottle");
    EXPECT_EQ(roots[0]->Layer(), 10);
    EXPECT_EQ(roots[0]->Xform().LocalPosition(), Vec3(1, 2, 3));
    // The template copy keeps its own relative reference and takes the instance's name.
    EXPECT_EQ(roots[1]->Name(), "B1");
    EXPECT_EQ(roots[1]->Tag(), "Bottle");
    EXPECT_EQ(roots[1]->GetComponent<Probe>()->target.Get(), &roots[1]->Xform().Child(0).Owner());
    EXPECT_EQ(roots[1]->GetComponent<Probe>()->count, 3) << "code defaults stay";
}

TEST_F(SceneFileTest, BadInputsGiveOneErrorLineNamingFileObjectAndField) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;  // a fragment of the one error line
    };
    // The object path grows with nesting, as in Level/Box for a component on a child. List
    // positions count from 0, so the 4 in ["Level", 4] is reported as "levels"[1].
    const Case cases[] = {
        {"unknown component type",
         R"({"objects": [{"name": "Level", "children": [{"name": "Box",
             "components": [{"type": "Nope"}]}]}]})",
         "Test.json: Level/Box: component \"Nope\": unknown component type"},
        {"unknown field", R"({"objects": [{"name": "Level", "components": [{"type": "Probe",
             "nope": 1}]}]})",
         "Test.json: Level: Probe: field \"nope\": unknown field"},
        {"wrong field type", R"({"objects": [{"name": "Level", "components": [{"type": "Probe",
             "count": "three"}]}]})",
         "Test.json: Level: Probe: field \"count\": expected integer, got string"},
        {"wrong list element", R"({"objects": [{"name": "Level", "components": [{"type": "Probe",
             "levels": ["Level", 4]}]}]})",
         "Test.json: Level: Probe: field \"levels\"[1]: expected object path or null, got integer"},
        {"missing referenced object", R"({"objects": [{"name": "Level", "components": [
             {"type": "Probe", "target": "Level/Missing"}]}]})",
         "Test.json: Level: Probe: field \"target\": no object at path \"Level/Missing\""},
        {"reference without the component", R"({"objects": [{"name": "Level", "components": [
             {"type": "Probe", "targetComponent": "Level"}]}]})",
         "field \"targetComponent\": object \"Level\" has no Target component"},
        {"duplicate names where paths must be unique", R"({"objects": [
             {"name": "Dup"}, {"name": "Dup"},
             {"name": "Level", "components": [{"type": "Probe", "target": "Dup"}]}]})",
         "Test.json: Level: Probe: field \"target\": path \"Dup\" names 2 objects"},
        {"unknown template", R"({"objects": [{"name": "Level", "components": [{"type": "Probe",
             "bullet": "NoSuchTemplate"}]}]})",
         "field \"bullet\": no template named \"NoSuchTemplate\""},
        {"layer out of range", R"({"objects": [{"name": "Level", "layer": 40}]})",
         "Test.json: Level: key \"layer\": expected integer 0..31, got integer"},
        {"unknown object key", R"({"objects": [{"name": "Level", "colour": 1}]})",
         "Test.json: Level: unknown key \"colour\""},
    };
    for (const Case& c : cases) {
        // The rows share one world, but the log is fresh in each round, so the count below belongs
        // to that row alone.
        LogCapture log;
        const auto roots = Build(c.text);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos)
            << c.what << "\n got: " << errors[0];
        // Build returns roots only when the load succeeded, so this also shows that a bad field,
        // key or reference doesn't refuse the scene.
        EXPECT_FALSE(roots.empty()) << c.what << ": the rest of the scene still loads";
    }
}

TEST_F(SceneFileTest, SyntaxErrorIsRefusedWithLineAndColumn) {
    std::string error;
    // The second line is two spaces, then {"name": "Level",}. The comma sits in column 19 and the
    // brace after it, where a key should follow, in column 20.
    const auto roots = Build("{\"objects\": [\n  {\"name\": \"Level\",}\n]}", &error);
    EXPECT_TRUE(roots.empty());
    EXPECT_NE(error.find("Test.json: syntax error at line 2, column 20"), std::string::npos)
        << error;
}

TEST_F(SceneFileTest, HostileShapesAreRefusedOrCappedWithoutCrashing) {
    // Deep nesting, a template that copies itself, not-an-object entries and a number past
    // what a double holds.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 200; ++i) {
        deep += R"({"name": "n", "children": [)";
    }
    for (int i = 0; i < 200; ++i) {
        deep += "]}";
    }
    deep += "]}";
    // Expanding this without a limit would never end, since each copy asks for another.
    std::ofstream(assets / "templates" / "Loop.json") << R"({"name": "L", "children": [
        {"template": "Loop"}]})";
    const char* texts[] = {deep.c_str(),
                           R"({"objects": [{"template": "Loop"}]})",
                           R"({"objects": [1, "x", null, []]})",
                           R"([])",
                           R"({"objects": {}})",
                           R"({"objects": [{"name": "n", "position": [1e999, 0, 0]}]})"};
    for (const char* text : texts) {
        LogCapture log;
        std::string error;
        Build(text, &error);
        // Either outcome will do: a refused load fills error, while a load that goes ahead must
        // have logged its complaint.
        EXPECT_TRUE(!error.empty() || !log.Texts(LogLevel::Error).empty()) << text;
        // Four is what the list [1, "x", null, []] needs at one line per bad entry.
        EXPECT_LE(log.Texts(LogLevel::Error).size(), 4u) << "one line per fault, not a flood";
    }
}

}  // namespace
}  // namespace engine
