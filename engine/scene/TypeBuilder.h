#pragma once
// Declares the fields and operations of one component type at registration:
//
//   static void Reflect(engine::TypeBuilder<LevelInfo>& t) {
//       t.Field("BulletsInLevel", &LevelInfo::BulletsInLevel);
//       t.Operation("changeScene", &LevelInfo::changeScene);
//   }
//
// Field kinds and operation parameters are deduced from the member types. An operation that
// C++ code sends or invokes is registered under its engine::Message declaration instead of a
// string (see Message.h), so that sender and receiver are checked against each other.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Message.h"
#include "engine/scene/OperationBinding.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Value.h"

namespace engine {

class TypeRegistry;

namespace detail {

// The fallback accepts only enums as wide as int; an enum based on char fails the check in Field,
// as does a type with no mapping below.
template <class F>
struct FieldTraits {
    static constexpr bool kSupported = std::is_enum_v<F> && sizeof(F) == sizeof(int);
    static constexpr FieldKind kKind = FieldKind::Enum;
};
#define SHATTER_FIELD_KIND(Type, Kind)                      \
    template <>                                             \
    struct FieldTraits<Type> {                              \
        static constexpr bool kSupported = true;            \
        static constexpr FieldKind kKind = FieldKind::Kind; \
    }
SHATTER_FIELD_KIND(int, Int);
SHATTER_FIELD_KIND(float, Float);
SHATTER_FIELD_KIND(bool, Bool);
SHATTER_FIELD_KIND(std::string, String);
SHATTER_FIELD_KIND(Vec2, Vec2);
SHATTER_FIELD_KIND(Vec3, Vec3);
// A Vec4 field counts as a colour, not as a plain vector.
SHATTER_FIELD_KIND(Vec4, Color);
SHATTER_FIELD_KIND(Quat, Rotation);
SHATTER_FIELD_KIND(WeakRef<GameObject>, ObjectRef);
SHATTER_FIELD_KIND(TemplateRef, Template);
SHATTER_FIELD_KIND(OperationBinding, Binding);
#undef SHATTER_FIELD_KIND

// Covers references to components. A WeakRef to GameObject has its own full specialization above,
// which takes precedence over this partial one.
template <class C>
struct FieldTraits<WeakRef<C>> {
    static constexpr bool kSupported = std::is_base_of_v<Component, C>;
    static constexpr FieldKind kKind = FieldKind::ComponentRef;
};

template <class P>
struct ParamTraits {
    static constexpr bool kSupported = false;
};
// Stored is the type held in the Value at call time and can differ from the parameter type: a
// string_view parameter looks into a stored std::string, so the operation must copy whatever it
// wants to keep.
#define SHATTER_PARAM_KIND(Type, Kind, Stored)              \
    template <>                                             \
    struct ParamTraits<Type> {                              \
        static constexpr bool kSupported = true;            \
        static constexpr ParamKind kKind = ParamKind::Kind; \
        using StoredType = Stored;                          \
    }
SHATTER_PARAM_KIND(int, Int, int);
SHATTER_PARAM_KIND(float, Float, float);
SHATTER_PARAM_KIND(bool, Bool, bool);
SHATTER_PARAM_KIND(std::string, String, std::string);
SHATTER_PARAM_KIND(const std::string&, String, std::string);
SHATTER_PARAM_KIND(std::string_view, String, std::string);
SHATTER_PARAM_KIND(Vec3, Vec3, Vec3);
SHATTER_PARAM_KIND(const Vec3&, Vec3, Vec3);
SHATTER_PARAM_KIND(WeakRef<GameObject>, Object, WeakRef<GameObject>);
#undef SHATTER_PARAM_KIND

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, const TypeRegistry& registry) : info_(info), registry_(registry) {}

    /// Takes over the fields and operations of registered base type B (call it first).
    template <class B>
    TypeBuilder& Inherit();

    /// The type's components may be kept in a pooled template copy and handed out again:
    /// its fields and OnReuse put back everything OnCreate/OnEnable/OnStart do not.
    TypeBuilder& Reusable() {
        info_.reusable_ = true;
        return *this;
    }

    /// A tuning field settable from scene data under `name`.
    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        using Element = typename ListElement<F>::Type;
        static_assert(detail::FieldTraits<Element>::kSupported, "unsupported field type");
        field.kind = detail::FieldTraits<Element>::kKind;
        field.isList = ListElement<F>::kIsList;
        field.save = [member](const Component& c) -> std::shared_ptr<const void> {
            return std::make_shared<const F>(static_cast<const T&>(c).*member);
        };
        field.restore = [member](const void* saved, Component& c) {
            static_cast<T&>(c).*member = *static_cast<const F*>(saved);
        };
        if constexpr (ListElement<F>::kIsList) {
            field.resizeList = [](void* list, size_t n) {
                auto& v = *static_cast<F*>(list);
                v.clear();
                v.resize(n);
            };
            field.element = [](void* list, size_t i) -> void* {
                return &(*static_cast<F*>(list))[i];
            };
            field.listSize = [](const void* list) { return static_cast<const F*>(list)->size(); };
        }
        if constexpr (detail::FieldTraits<Element>::kKind == FieldKind::ComponentRef) {
            using Target = typename Element::Pointee;
            field.bindComponent = [](void* slot, GameObject& target) -> bool {
                Target* found = FindOn<Target>(target);
                if (!found) {
                    return false;
                }
                static_cast<Element*>(slot)->Reset(found);
                return true;
            };
            field.referencedType = Target::kTypeName;
            field.referencedComponent = [](const void* slot) -> const Component* {
                return static_cast<const Element*>(slot)->Get();
            };
        }
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    /// An operation callable by name: a member function with no parameter or one of int,
    /// float, bool, string, Vec3 or WeakRef<GameObject>. Its return value is ignored.
    template <class R, class... Args>
    TypeBuilder& Operation(std::string name, R (T::*fn)(Args...)) {
        static_assert(sizeof...(Args) <= 1, "operations take at most one parameter");
        OperationInfo op;
        op.name = std::move(name);
        if constexpr (sizeof...(Args) == 0) {
            op.param = ParamKind::None;
            // The Value is ignored, but taking it keeps one call signature for operations with and
            // without a parameter.
            op.call = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        } else {
            // An operation may take its parameter by value or by const reference.
            using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            static_assert(detail::ParamTraits<P>::kSupported, "unsupported operation parameter");
            using Stored = typename detail::ParamTraits<P>::StoredType;
            op.param = detail::ParamTraits<P>::kKind;
            // std::get does not convert: the Value must hold exactly Stored, so an int operation
            // handed a float throws. Callers have to match op.param before calling.
            op.call = [fn](Component& c, const Value& v) {
                (static_cast<T&>(c).*fn)(std::get<Stored>(v));
            };
        }
        info_.operations_.push_back(std::move(op));
        return *this;
    }

    /// The receiver of a declared message, under the message's name: its parameter is the
    /// message's argument type (by value or const reference), or none for a Message<>; any
    /// other member function does not compile.
    template <class Arg, class R, class... Args>
    TypeBuilder& Operation(const Message<Arg>& message,
                           R (T::*fn)(Args...)) requires ReceivesMessageArgument<Arg, Args...> {
        return Operation(std::string(message.name), fn);
    }

private:
    template <class F>
    struct ListElement {
        using Type = F;
        static constexpr bool kIsList = false;
    };
    // Strips one level only, so a vector of vectors leaves a vector as Element and fails the
    // static_assert in Field.
    template <class E>
    struct ListElement<std::vector<E>> {
        using Type = E;
        static constexpr bool kIsList = true;
    };

    template <class Target>
    static Target* FindOn(GameObject& target);

    // Both members are references, so the TypeInfo and the registry must outlive the builder.
    TypeInfo& info_;
    const TypeRegistry& registry_;
};

template <class T>
template <class Target>
Target* TypeBuilder<T>::FindOn(GameObject& target) {
    return target.GetComponent<Target>();
}

}  // namespace engine
