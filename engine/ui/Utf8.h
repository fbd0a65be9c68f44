#pragma once
// Reading UTF-8 text one code point at a time, for the UI's text measuring and drawing.

#include <cstdint>
#include <string_view>

namespace engine {

/// The code point starting at byte i of text, moving i past it. A malformed byte reads as
/// U+FFFD and is skipped alone, so broken text still advances. i must be below text.size().
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine
