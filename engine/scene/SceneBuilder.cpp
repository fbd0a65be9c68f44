#include "engine/scene/SceneBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"
#include "engine/scene/SceneDocumentData.h"
#include "engine/scene/World.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// The root is depth 0, so the deepest level built is 63. Entering a template adds a level too,
// which is what ends a template that contains itself.
constexpr int kMaxDepth = 64;           // nesting of children and templates
constexpr size_t kMaxObjects = 100000;  // per build, template copies included

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "array";
        case Json::value_t::string:
            return "string";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "number";
        default:
            return "value";
    }
}

// Takes an array of minCount to maxCount numbers; out needs room for maxCount floats. On false,
// count is untouched and out may be partly filled, so callers use both only after true.
bool ReadNumbers(const Json& j, float* out, size_t minCount, size_t maxCount, size_t* count) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            return false;
        }
        const double v = j[i].get<double>();
        if (!std::isfinite(v)) {
            return false;
        }
        out[i] = static_cast<float>(v);
    }
    *count = j.size();
    return true;
}

}  // namespace

/// Where a field's value sits, for error lines: `file: object path: Type: field "key"` and the
/// list index. Put into words only when a line needs it, since almost every field is fine.
struct FieldPlace {
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);

    // These are references and views into the caller's data, so a place must not outlive the entry
    // being read; whatever is kept longer stores Text() instead.
    const std::string& file;
    const GameObject& object;
    std::string_view type;
    std::string_view key;
    size_t index = kNoIndex;

    std::string Text() const {
        std::string text = fmt::format("{}: {}: {}: field \"{}\"", file, object.Path(), type,
                                       UntrustedJson::ExcerptText(key));
        if (index != kNoIndex) {
            text += fmt::format("[{}]", index);
        }
        return text;
    }
};

struct SceneBuilder::State {
    struct PendingRef {
        const FieldInfo* field;
        // Points into a component owned through `objects`: the component must stay alive, and a
        // list must keep its storage, until ResolveRefs has run.
        void* slot;  // the WeakRef to fill (field or list element)
        std::string path;
        GameObject* base;   // template root that relative paths start from; null: scene root
        std::string where;  // "file: object path: field "x"" for error lines
    };

    // Held by reference: both must outlive the builder, as later Step calls go on reading the
    // document.
    World& world;
    const SceneDocument& document;
    // The plain pointers in roots and refs stay valid while this vector grows, since only the
    // unique_ptrs move and not the objects.
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
    std::vector<PendingRef> refs;
    size_t next = 0;

    State(World& w, const SceneDocument& d) : world(w), document(d) {}

    void Error(const std::string& line) { Log::Error(line); }

    std::string Where(const std::string& file, const GameObject& object) const {
        return fmt::format("{}: {}", file, object.Path());
    }

    /// templateBase: the template root that relative paths start from (null in a scene);
    /// isTemplateRoot: this object is itself such a root.
    GameObject* BuildObject(const Json& j, GameObject* parent, GameObject* templateBase,
                            const std::string& file, bool isSceneRoot, bool isTemplateRoot,
                            int depth);
    void ApplyObjectKeys(const Json& j, GameObject& object, const std::string& file,
                         bool isSceneRoot, bool fromTemplate);
    void BuildComponent(const Json& j, GameObject& object, GameObject* templateBase,
                        const std::string& file);
    /// Stores one value in its field's slot; an error says what is wrong with the value.
    Status ReadField(const Json& value, const FieldInfo& field, void* slot,
                     GameObject* templateBase, const FieldPlace& where);
    Status ReadBinding(const Json& v, const FieldInfo& field, OperationBinding& binding,
                       GameObject* templateBase, const FieldPlace& where);
    void ResolveRefs();
    std::vector<GameObject*> Lookup(std::string_view path, GameObject* base) const;
};

SceneBuilder::SceneBuilder(World& world, const SceneDocument& document)
    : state_(std::make_unique<State>(world, document)) {}

// Defined here because unique_ptr needs the complete State to delete it.
SceneBuilder::~SceneBuilder() = default;

// Builds up to maxObjects root entries and returns true once none are left. An entry counts as one
// whatever the number of its children, so a call may create far more objects than maxObjects. The
// index moves on before the build, so an entry that fails is not tried again.
bool SceneBuilder::Step(size_t maxObjects) {
    const auto& entries = state_->document.Contents().entries;
    const bool isScene = state_->document.DocumentKind() == SceneDocument::Kind::Scene;
    for (size_t built = 0; state_->next < entries.size() && built < maxObjects; ++built) {
        const Json& entry = *entries[state_->next++];
        GameObject* root = state_->BuildObject(entry, nullptr, nullptr,
                                               state_->document.FileLabel(), isScene, !isScene, 0);
        if (root) {
            state_->roots.push_back(root);
        }
    }
    return state_->next >= entries.size();
}

float SceneBuilder::Progress() const {
    const size_t total = state_->document.Contents().entries.size();
    // An empty document counts as done, which also avoids a division by zero; 2 of 8 entries give
    // 0.25.
    return total == 0 ? 1.0f : static_cast<float>(state_->next) / static_cast<float>(total);
}

// Needs the whole document built, since a path may name an object from the last entry. The queue
// is emptied, so a second call has nothing to do.
void SceneBuilder::Finish() {
    state_->ResolveRefs();
}

// Roots() keeps plain pointers to these objects, so they hold only while the caller keeps the
// result alive.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::TakeObjects() {
    return std::move(state_->objects);
}

const std::vector<GameObject*>& SceneBuilder::Roots() const {
    return state_->roots;
}

// ---------------------------------------------------------------- objects

GameObject* SceneBuilder::State::BuildObject(const Json& j, GameObject* parent,
                                             GameObject* templateBase, const std::string& file,
                                             bool isSceneRoot, bool isTemplateRoot, int depth) {
    // The parent's path is only for error lines: made when one is written.
    auto parentPath = [parent] { return parent ? parent->Path() + "/" : std::string(); };
    if (!j.is_object()) {
        Error(fmt::format("{}: {}(entry): expected an object, got {}", file, parentPath(),
                          JsonTypeName(j)));
        return nullptr;
    }
    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
        } else {
            Error(fmt::format("{}: {}(unnamed): key \"name\": expected string, got {}", file,
                              parentPath(), JsonTypeName(*it)));
        }
    }
    if (depth >= kMaxDepth) {
        Error(fmt::format("{}: {}{}: nested more than {} levels deep; left out", file, parentPath(),
                          name, kMaxDepth));
        return nullptr;
    }
    if (objects.size() >= kMaxObjects) {
        Error(fmt::format("{}: {}{}: more than {} objects; the rest is left out", file,
                          parentPath(), name, kMaxObjects));
        return nullptr;
    }

    // A template instance: build the template's object here, then apply this entry's keys.
    if (auto it = j.find("template"); it != j.end()) {
        if (!it->is_string()) {
            Error(fmt::format("{}: {}{}: key \"template\": expected string, got {}", file,
                              parentPath(), name, JsonTypeName(*it)));
            return nullptr;
        }
        const std::string templateName = it->get<std::string>();
        const SceneDocument* tpl = world.Resources().Template(templateName);
        if (!tpl) {
            Error(fmt::format("{}: {}{}: key \"template\": template \"{}\" cannot be loaded", file,
                              parentPath(), name, templateName));
            return nullptr;
        }
        // Only the template's first entry is built. It gets the template's own file label, so that
        // errors inside it name that file, and a null base, because a template root becomes its
        // own base.
        GameObject* object = BuildObject(*tpl->Contents().entries.front(), parent, nullptr,
                                         tpl->FileLabel(), false, true, depth + 1);
        if (!object) {
            return nullptr;
        }
        // The default name stands for no name given, so the copy then keeps the template's name;
        // an entry named "Guard2" would replace it.
        object->SetName(name == "Object" ? object->Name() : name);
        // Applied second, so the entry's values win over the template's. isSceneRoot is passed on
        // here but was false for the template's own keys: a copy at the root of a scene can be
        // made persistent by its entry, not by the template.
        ApplyObjectKeys(j, *object, file, isSceneRoot, true);
        return object;
    }

    auto owned = std::make_unique<GameObject>(world, name);
    GameObject* object = owned.get();
    // Stored before the recursion, so the size check above already counts it when its children are
    // built: the 100000th object is made, the next is not.
    objects.push_back(std::move(owned));
    if (parent) {
        object->Xform().SetParent(&parent->Xform(), false);
    }
    // Paths inside a template start from that copy's root, so two copies each find their own
    // parts: with a child "Barrel", the path "Barrel" means the one in this copy. For scene
    // objects outside a template the base is null, and paths start from the scene's roots.
    GameObject* base = isTemplateRoot ? object : templateBase;
    ApplyObjectKeys(j, *object, file, isSceneRoot, false);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            Error(fmt::format("{}: key \"components\": expected array, got {}",
                              Where(file, *object), JsonTypeName(*it)));
        } else {
            for (const Json& c : *it) {
                BuildComponent(c, *object, base, file);
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            Error(fmt::format("{}: key \"children\": expected array, got {}", Where(file, *object),
                              JsonTypeName(*it)));
        } else {
            for (const Json& child : *it) {
                BuildObject(child, object, base, file, false, false, depth + 1);
            }
        }
    }
    return object;
}

// Goes key by key; a bad value is logged and leaves what the object had, which for a template copy
// is the template's value. Json keeps its keys sorted, so their order in the file has no effect.
void SceneBuilder::State::ApplyObjectKeys(const Json& j, GameObject& object,
                                          const std::string& file, bool isSceneRoot,
                                          bool fromTemplate) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        auto bad = [&](const char* expected) {
            Error(fmt::format("{}: key \"{}\": expected {}, got {}", Where(file, object), key,
                              expected, JsonTypeName(v)));
        };
        float n[4];
        size_t count = 0;
        if (key == "name" || key == "template") {
            continue;
        } else if (key == "components" || key == "children") {
            // For an ordinary object BuildObject reads these two keys after this method returns,
            // so nothing is done here; a copy gets its components and children from the template
            // alone.
            if (fromTemplate) {
                Error(fmt::format("{}: key \"{}\": a template copy takes no {}; left out",
                                  Where(file, object), key, key));
            }
        } else if (key == "active") {
            v.is_boolean() ? object.SetActive(v.get<bool>()) : bad("true or false");
        } else if (key == "tag") {
            v.is_string() ? object.SetTag(v.get<std::string>()) : bad("string");
        } else if (key == "layer") {
            // is_number_integer refuses 5.0 as well as "5". The range is checked on 64 bits before
            // narrowing, so 4294967297 is not taken for layer 1.
            if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31) {
                object.SetLayer(static_cast<int>(v.get<int64_t>()));
            } else {
                bad("integer 0..31");
            }
        } else if (key == "position") {
            ReadNumbers(v, n, 3, 3, &count) ? object.Xform().SetLocalPosition({n[0], n[1], n[2]})
                                            : bad("array of 3 numbers");
        } else if (key == "rotation") {
            ReadNumbers(v, n, 3, 3, &count) ? object.Xform().SetLocalEulerAngles({n[0], n[1], n[2]})
                                            : bad("array of 3 numbers (Euler degrees)");
        } else if (key == "scale") {
            if (v.is_number()) {
                object.Xform().SetLocalScale(Vec3(v.get<float>()));
            } else if (ReadNumbers(v, n, 3, 3, &count)) {
                object.Xform().SetLocalScale({n[0], n[1], n[2]});
            } else {
                bad("number or array of 3 numbers");
            }
        } else if (key == "persistent") {
            if (!isSceneRoot) {
                Error(
                    fmt::format("{}: key \"persistent\": only root objects of a scene can be "
                                "persistent",
                                Where(file, object)));
            } else if (v.is_boolean()) {
                object.persistent_ = v.get<bool>();
            } else {
                bad("true or false");
            }
        } else {
            Error(fmt::format("{}: unknown key \"{}\"", Where(file, object),
                              UntrustedJson::ExcerptText(key)));
        }
    }
}

// ---------------------------------------------------------------- components and fields

void SceneBuilder::State::BuildComponent(const Json& j, GameObject& object,
                                         GameObject* templateBase, const std::string& file) {
    if (!j.is_object()) {
        Error(fmt::format("{}: component: expected an object, got {}", Where(file, object),
                          JsonTypeName(j)));
        return;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        Error(fmt::format("{}: component: needs a \"type\" string", Where(file, object)));
        return;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = world.Types().Find(typeName);
    if (!type) {
        Error(fmt::format("{}: component \"{}\": unknown component type", Where(file, object),
                          UntrustedJson::ExcerptText(typeName)));
        return;
    }
    std::unique_ptr<Component> instance = type->Create();
    if (!instance) {
        Error(fmt::format("{}: component \"{}\": this type cannot be created from data",
                          Where(file, object), typeName));
        return;
    }
    Component& component = object.AddComponent(std::move(instance), *type);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") {
            continue;
        }
        const FieldPlace where{file, object, typeName, key};
        if (key == "enabled") {
            if (it->is_boolean()) {
                component.enabled_ = it->get<bool>();
            } else {
                Error(fmt::format("{}: expected true or false, got {}", where.Text(),
                                  JsonTypeName(*it)));
            }
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) {
            Error(fmt::format("{}: unknown field", where.Text()));
            continue;
        }
        void* address = field->address(component);
        if (field->isList) {
            if (!it->is_array()) {
                Error(fmt::format("{}: expected array of {}, got {}", where.Text(),
                                  FieldKindName(field->kind), JsonTypeName(*it)));
                continue;
            }
            field->resizeList(address, it->size());
            for (size_t i = 0; i < it->size(); ++i) {
                const FieldPlace itemWhere{file, object, typeName, key, i};
                if (const Status read = ReadField((*it)[i], *field, field->element(address, i),
                                                  templateBase, itemWhere);
                    !read) {
                    Error(fmt::format("{}: {}", itemWhere.Text(), read.Error()));
                }
            }
        } else if (const Status read = ReadField(*it, *field, address, templateBase, where);
                   !read) {
            Error(fmt::format("{}: {}", where.Text(), read.Error()));
        }
    }
}

Status SceneBuilder::State::ReadField(const Json& v, const FieldInfo& field, void* slot,
                                      GameObject* templateBase, const FieldPlace& where) {
    auto expected = [&](const char* what) {
        return engine::Error{fmt::format("expected {}, got {}", what, JsonTypeName(v))};
    };
    float n[4];
    size_t count = 0;
    switch (field.kind) {
        case FieldKind::Int:
        case FieldKind::Enum: {
            if (!v.is_number_integer()) {
                return expected("integer");
            }
            const int64_t value = v.get<int64_t>();
            if (value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return engine::Error{"integer out of range"};
            }
            const int stored = static_cast<int>(value);
            std::memcpy(slot, &stored, sizeof stored);
            return {};
        }
        case FieldKind::Float:
            if (!v.is_number()) {
                return expected("number");
            }
            *static_cast<float*>(slot) = v.get<float>();
            return {};
        case FieldKind::Bool:
            if (!v.is_boolean()) {
                return expected("true or false");
            }
            *static_cast<bool*>(slot) = v.get<bool>();
            return {};
        case FieldKind::String:
            if (!v.is_string()) {
                return expected("string");
            }
            *static_cast<std::string*>(slot) = v.get<std::string>();
            return {};
        case FieldKind::Vec2:
            if (!ReadNumbers(v, n, 2, 2, &count)) {
                return expected("array of 2 numbers");
            }
            *static_cast<Vec2*>(slot) = {n[0], n[1]};
            return {};
        case FieldKind::Vec3:
            if (!ReadNumbers(v, n, 3, 3, &count)) {
                return expected("array of 3 numbers");
            }
            *static_cast<Vec3*>(slot) = {n[0], n[1], n[2]};
            return {};
        case FieldKind::Color:
            if (!ReadNumbers(v, n, 3, 4, &count)) {
                return expected("array of 3 or 4 numbers");
            }
            *static_cast<Vec4*>(slot) = {n[0], n[1], n[2], count == 4 ? n[3] : 1.0f};
            return {};
        case FieldKind::Rotation:
            if (!ReadNumbers(v, n, 3, 3, &count)) {
                return expected("array of 3 numbers (Euler degrees)");
            }
            *static_cast<Quat*>(slot) = QuatFromEulerDegrees({n[0], n[1], n[2]});
            return {};
        case FieldKind::Template:
            if (!v.is_string()) {
                return expected("template name");
            }
            if (!world.Resources().HasTemplate(v.get<std::string>())) {
                return engine::Error{fmt::format("no template named \"{}\"", v.get<std::string>())};
            }
            static_cast<TemplateRef*>(slot)->name = v.get<std::string>();
            return {};
        case FieldKind::Binding:
            return ReadBinding(v, field, *static_cast<OperationBinding*>(slot), templateBase,
                               where);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (v.is_null()) {
                return {};
            }
            if (!v.is_string()) {
                return expected("object path or null");
            }
            // Resolved once every object is built: the place is kept as it reads now.
            refs.push_back({&field, slot, v.get<std::string>(), templateBase, where.Text()});
            return {};
    }
    return expected("a value");
}

Status SceneBuilder::State::ReadBinding(const Json& v, const FieldInfo& field,
                                        OperationBinding& binding, GameObject* templateBase,
                                        const FieldPlace& where) {
    if (!v.is_object()) {
        return engine::Error{
            fmt::format("expected {}, got {}", FieldKindName(field.kind), JsonTypeName(v))};
    }
    const auto target = v.find("target");
    const auto operation = v.find("operation");
    if (target == v.end() || !target->is_string() || operation == v.end() ||
        !operation->is_string()) {
        return engine::Error{"needs \"target\" (object path) and \"operation\" (name) strings"};
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") {
            return engine::Error{
                fmt::format("unknown key \"{}\"", UntrustedJson::ExcerptText(it.key()))};
        }
    }
    if (const auto arg = v.find("argument"); arg != v.end()) {
        float n[3];
        size_t count = 0;
        if (arg->is_boolean()) {
            binding.argument = arg->get<bool>();
        } else if (arg->is_number_integer() &&
                   arg->get<int64_t>() >= std::numeric_limits<int>::min() &&
                   arg->get<int64_t>() <= std::numeric_limits<int>::max()) {
            binding.argument = static_cast<int>(arg->get<int64_t>());
        } else if (arg->is_number_float() && std::isfinite(arg->get<double>())) {
            binding.argument = arg->get<float>();
        } else if (arg->is_string()) {
            binding.argument = arg->get<std::string>();
        } else if (ReadNumbers(*arg, n, 3, 3, &count)) {
            binding.argument = Vec3(n[0], n[1], n[2]);
        } else {
            return engine::Error{fmt::format(
                "\"argument\": expected true/false, number, string or array of 3 numbers, got {}",
                JsonTypeName(*arg))};
        }
    }
    binding.operation = operation->get<std::string>();
    refs.push_back(
        {&field, &binding.target, target->get<std::string>(), templateBase, where.Text()});
    return {};
}

// ---------------------------------------------------------------- references

std::vector<GameObject*> SceneBuilder::State::Lookup(std::string_view path,
                                                     GameObject* base) const {
    // Holds the matches for the part of the path read so far. Each round replaces them with their
    // children of the next name, so a duplicate drops out when it leads no further: with two
    // "Door" roots, of which one has a "Handle", "Door/Handle" gives one object.
    std::vector<GameObject*> current;
    if (base) {
        current.push_back(base);
        // With a base, "." or an empty path means the base itself. Without one, "." is looked up
        // like a name.
        if (path == "." || path.empty()) {
            return current;
        }
    }
    bool first = true;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        std::vector<GameObject*> next;
        // Scene roots have no parent whose children could be searched, so the first part is
        // matched against the root list.
        if (first && !base) {
            for (GameObject* root : roots) {
                if (root->Name() == name) {
                    next.push_back(root);
                }
            }
        } else {
            for (GameObject* o : current) {
                for (const Transform* child : o->Xform().Children()) {
                    if (child->Owner().Name() == name) {
                        next.push_back(&child->Owner());
                    }
                }
            }
        }
        first = false;
        current = std::move(next);
        if (current.empty() || slash == std::string_view::npos) {
            return current;
        }
        path = path.substr(slash + 1);
    }
}

// A failure is logged and leaves its slot unset, and the remaining references are still tried.
// Names are compared only now, after template copies were renamed, so paths use the names the
// copies ended up with.
void SceneBuilder::State::ResolveRefs() {
    for (const PendingRef& ref : refs) {
        const std::vector<GameObject*> found = Lookup(ref.path, ref.base);
        if (found.empty()) {
            Error(fmt::format("{}: no object at path \"{}\"", ref.where, ref.path));
            continue;
        }
        if (found.size() > 1) {
            Error(fmt::format("{}: path \"{}\" names {} objects; make their names unique",
                              ref.where, ref.path, found.size()));
            continue;
        }
        GameObject& target = *found.front();
        // A binding's slot is its target, a WeakRef<GameObject> just like that of an object
        // reference. A component reference goes through bindComponent instead, which has to pick
        // the component from the target and returns false when there is none.
        if (ref.field->kind == FieldKind::ObjectRef || ref.field->kind == FieldKind::Binding) {
            static_cast<WeakRef<GameObject>*>(ref.slot)->Reset(&target);
        } else if (!ref.field->bindComponent(ref.slot, target)) {
            Error(fmt::format("{}: object \"{}\" has no {} component", ref.where, ref.path,
                              ref.field->referencedType));
        }
    }
    refs.clear();
}

}  // namespace engine
