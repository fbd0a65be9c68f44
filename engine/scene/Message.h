#pragma once
// A message or delayed call declared once, with the type of its argument, so that the C++
// code sending it and the operation receiving it agree at compile time:
//
//   inline constexpr engine::Message<engine::Vec3> kBulletFire{"BulletFire"};  // declaration
//   t.Operation(kBulletFire, &BulletMover::BulletFire);   // the receiver, checked against it
//   world.SendMessage(rig, kBulletFire, point);           // a sender, checked against it
//
// Message<> takes no argument; delayed calls (Component::Invoke) take only those. The name is
// the operation's registered name, the one scene data binds to: data goes on naming
// operations by string, C++ code names the declaration.

#include <string_view>
#include <type_traits>

#include "engine/scene/Value.h"

namespace engine {

template <class Arg = void>
struct Message {
    static_assert(std::is_void_v<Arg> ||
                      (kIsValueAlternative<Arg> && !std::is_same_v<Arg, std::monostate>),
                  "a message carries nothing (Message<>) or one of Value's argument types");
    using Argument = Arg;
    std::string_view name;  ///< the operation's registered name
};

/// The parameters of an operation that may receive message argument Arg: none for a
/// Message<>, else exactly Arg, by value or by const reference.
template <class Arg, class... Params>
concept ReceivesMessageArgument = (std::is_void_v<Arg> && sizeof...(Params) == 0) ||
                                  (sizeof...(Params) == 1 &&
                                   (std::is_same_v<std::remove_cvref_t<Params>, Arg> && ...));

}  // namespace engine
