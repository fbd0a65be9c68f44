#pragma once
// One tuning field of a registered component type: its data name, kind and how to reach it
// in an instance. Scene loading writes fields through this; the inspector reads them.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
class GameObject;

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,         ///< Vec4; data gives [r, g, b] or [r, g, b, a]
    Rotation,      ///< Quat; data gives Euler degrees [x, y, z]
    Enum,          ///< an enum with 32-bit storage; data gives its integer value
    ObjectRef,     ///< WeakRef<GameObject>; data gives an object path
    ComponentRef,  ///< WeakRef<T>; data gives the path of an object holding a T
    Template,      ///< TemplateRef; data gives a template name
    Binding,       ///< OperationBinding; data gives {"target", "operation", "argument"?}
};

const char* FieldKindName(FieldKind kind);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isList = false;  ///< std::vector of the kind; data gives an array
    /// Address of the field (the scalar, or the std::vector for lists) inside an instance.
    std::function<void*(Component&)> address;
    /// ComponentRef only: finds the referenced type on `target` and stores it into `slot` (the
    /// WeakRef: the field itself, or a list element). Returns false when target has none.
    std::function<bool(void* slot, GameObject& target)> bindComponent;
    /// ComponentRef only: registered name of the referenced type (for error lines).
    std::string referencedType;
    /// ComponentRef only: the live component the WeakRef at `slot` points to, or null.
    std::function<const Component*(const void* slot)> referencedComponent;
    /// Lists only: makes the vector hold n default entries.
    std::function<void(void* list, size_t n)> resizeList;
    /// Lists only: address of element i after resizeList.
    std::function<void*(void* list, size_t i)> element;
    /// A copy of the field's current value in an instance (the whole list for lists).
    std::function<std::shared_ptr<const void>(const Component&)> save;
    /// Writes a value made by save back into an instance; no allocation when the field
    /// already has the room (a string or list no shorter than the saved one).
    std::function<void(const void* saved, Component&)> restore;
    /// Lists only: how many entries the list holds.
    std::function<size_t(const void* list)> listSize;
};

}  // namespace engine
