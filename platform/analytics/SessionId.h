#pragma once
// Session ids of the analytics stand-ins: random, so that two runs never share one, and drawn
// from the system's entropy rather than the game's seeded generator, which must stay
// untouched for replays.

#include <string>

namespace platform {

/// 16 lower-case hexadecimal digits.
std::string NewSessionId();

}  // namespace platform
