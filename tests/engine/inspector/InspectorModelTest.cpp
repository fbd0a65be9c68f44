// What the inspector lists for a little world: every object in tree order with its depth
// and active state, persistent roots in a group of their own, and a component's fields,
// base type's first, each value as text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/inspector/ComponentFields.h"
#include "engine/inspector/InspectorTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The base type for Probe. Its one field has to come first in Probe's list, and its type name
// shows up in the text of a reference to it.
struct Marker : Component {
    static constexpr const char* kTypeName = "Marker";
    static void Reflect(TypeBuilder<Marker>& t) { t.Field("points", &Marker::points); }
    int points = 5;
};

// Has no names registered for its values, so the inspector shows the number: Moving reads as 1.
enum class Mode { Still, Moving };

struct Probe : Marker {
    static constexpr const char* kTypeName = "Probe";
    // The order of these calls is the order of the rows, and Inherit at the top puts Marker's
    // points before them. A field added here needs an entry at the same place in the expected
    // table.
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Inherit<Marker>();
        t.Field("speed", &Probe::speed);
        t.Field("armed", &Probe::armed);
        t.Field("label", &Probe::label);
        t.Field("offset", &Probe::offset);
        t.Field("tint", &Probe::tint);
        t.Field("turn", &Probe::turn);
        t.Field("mode", &Probe::mode);
        t.Field("target", &Probe::target);
        t.Field("marker", &Probe::marker);
        t.Field("lost", &Probe::lost);
        t.Field("spawn", &Probe::spawn);
        t.Field("onHit", &Probe::onHit);
        t.Field("steps", &Probe::steps);
    }
    // The fractions used here, such as 2.5 and 0.25, are exact in binary, so their text has no
    // rounding digits.
    float speed = 2.5f;
    bool armed = true;
    std::string label = "left";
    Vec3 offset{1.0f, -0.5f, 0.0f};
    Color tint{1.0f, 0.5f, 0.25f, 1.0f};
    // Stored as a quaternion but listed as Euler angles in degrees, so it reads (0, 90, 0).
    Quat turn = QuatFromEulerDegrees(Vec3(0.0f, 90.0f, 0.0f));
    Mode mode = Mode::Moving;
    // The three references cover a living object, a living component and an object that has been
    // destroyed.
    WeakRef<GameObject> target;
    WeakRef<Marker> marker;
    WeakRef<GameObject> lost;
    TemplateRef spawn{"Bullet"};
    OperationBinding onHit;
    std::vector<int> steps{3, 1};
};

// The part of a tree row that is compared. isObject replaces the reference itself, as the group
// headings have no object behind them.
struct Row {
    int depth;
    std::string label;
    bool activeSelf;
    bool activeInHierarchy;
    bool isObject;
};

class InspectorModelTest : public ::testing::Test {
protected:
    InspectorModelTest() {
        types.Register<Marker>();
        types.Register<Probe>();
    }
    // Declared before the world, which is constructed with it.
    TypeRegistry types;
    World world{types, {SHATTER_ASSETS_DIR}};
};

TEST_F(InspectorModelTest, TheTreeHoldsEveryObjectInOrderWithPersistentRootsApart) {
    GameObject& level = world.CreateObject("Level");
    GameObject& shelf = world.CreateObject("Shelf", &level.Xform());
    world.CreateObject("Bottle", &shelf.Xform());
    world.CreateObject("Floor", &level.Xform());
    // Only the shelf is switched off. Bottle below it keeps activeSelf true but has
    // activeInHierarchy false, which is why a row carries both.
    shelf.SetActive(false);
    GameObject& services = world.CreateObject("Services");
    // Services is created before Sky but listed after it, because persistent roots move to the
    // second group.
    world.DontDestroyOnLoad(services);
    world.CreateObject("Sky");
    GameObject& gone = world.CreateObject("Gone");
    // No end-of-frame flush follows, so the tree has to leave out an object that is destroyed but
    // perhaps not yet removed.
    world.Destroy(gone);

    InspectorTree tree;
    tree.Rebuild(world);
    std::vector<Row> rows;
    for (const InspectorTree::Row& r : tree.Rows()) {
        rows.push_back({r.depth, r.label, r.activeSelf, r.activeInHierarchy, r.object.IsAlive()});
        // True for the two group headings and for the two objects that have children, and false
        // for the others, so leaves get no expander.
        EXPECT_EQ(r.hasChildren, r.label == "Scene" || r.label == "Persistent" ||
                                     r.label == "Level" || r.label == "Shelf")
            << r.label;
    }
    const std::vector<Row> expected = {
        {0, "Scene", true, true, false},      {1, "Level", true, true, true},
        {2, "Shelf", false, false, true},     {3, "Bottle", true, false, true},
        {2, "Floor", true, true, true},       {1, "Sky", true, true, true},
        {0, "Persistent", true, true, false}, {1, "Services", true, true, true},
    };
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(rows[i].depth, expected[i].depth);
        EXPECT_EQ(rows[i].label, expected[i].label);
        EXPECT_EQ(rows[i].activeSelf, expected[i].activeSelf);
        EXPECT_EQ(rows[i].activeInHierarchy, expected[i].activeInHierarchy);
        EXPECT_EQ(rows[i].isObject, expected[i].isObject);
    }
    // The row's reference leads back to the very object, not just to one with the same name.
    EXPECT_EQ(tree.Rows()[2].object.Get(), &shelf);
}

TEST_F(InspectorModelTest, AComponentsFieldsReadAsTextBaseTypeFirst) {
    GameObject& level = world.CreateObject("Level");
    // Placed under Level so that references to it must print a whole path, Level/Goal.
    GameObject& goal = world.CreateObject("Goal", &level.Xform());
    Marker& goalMarker = goal.AddComponent<Marker>();
    GameObject& doomed = world.CreateObject("Doomed");
    Probe& probe = world.CreateObject("Probe").AddComponent<Probe>();
    probe.target.Reset(&goal);
    probe.marker.Reset(&goalMarker);
    probe.lost.Reset(&doomed);
    // Target, operation and argument are joined into one text: Level/Goal.Score(3).
    probe.onHit = {WeakRef<GameObject>(&goal), "Score", Value(3)};
    world.Destroy(doomed);
    // Finishes the destruction, so the weak reference in lost has lapsed and reads "none" instead
    // of a stale name.
    world.FlushEndOfFrame();

    ComponentFields fields;
    fields.Read(probe);
    struct Expected {
        const char* name;
        const char* text;
        bool editable;
    };
    // Numbers, flags, strings, vectors and colours can be edited. The rotation, enum, references,
    // template, binding and list are shown as text only.
    const Expected expected[] = {
        {"points", "5", true},
        {"speed", "2.5", true},
        {"armed", "true", true},
        {"label", "\"left\"", true},
        {"offset", "(1, -0.5, 0)", true},
        {"tint", "(1, 0.5, 0.25, 1)", true},
        {"turn", "(0, 90, 0)", false},
        {"mode", "1", false},
        {"target", "Level/Goal", false},
        {"marker", "Level/Goal (Marker)", false},
        {"lost", "none", false},
        {"spawn", "Bullet", false},
        {"onHit", "Level/Goal.Score(3)", false},
        {"steps", "[3, 1]", false},
    };
    ASSERT_EQ(fields.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ComponentFields::Row& row = fields.Rows()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(row.name, expected[i].name);
        EXPECT_EQ(row.text, expected[i].text);
        EXPECT_EQ(row.IsEditable(), expected[i].editable);
    }

    // Editing goes straight into the component.
    *static_cast<float*>(fields.Rows()[1].address) = 4.0f;
    // Row 1 is speed. The address is untyped, so whoever writes through it must cast to the
    // field's exact type, here float.
    EXPECT_EQ(probe.speed, 4.0f);
}

}  // namespace
}  // namespace engine
