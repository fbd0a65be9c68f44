#pragma once
// Cuts a label's text into the lines it is drawn in: at every "\n" and, when given a width,
// also where a line would grow wider than it, at the last space before that point (the
// spaces there are dropped); a word wider than the whole width is split between characters.
// Measures through the caller's advance function and allocates nothing. Plain value, used by
// the UiPainter and anything that needs to know how text will wrap.

#include <cstdint>
#include <string_view>

#include "engine/ui/Utf8.h"

namespace engine {

class LineBreaker {
public:
    struct Line {
        std::string_view text;  ///< a view into the text given
        float width = 0.0f;     ///< the sum of its characters' advances
    };

    /// maxWidth <= 0 or infinite: lines end only at "\n".
    LineBreaker(std::string_view text, float maxWidth) : text_(text), maxWidth_(maxWidth) {}

    /// The next line into *line; false once every line was given. Text with n "\n" has at
    /// least n + 1 lines, empty text one empty line. advance(codepoint) gives a character's
    /// width in the unit of maxWidth.
    template <class Advance>
    bool Next(Advance&& advance, Line* line);

private:
    std::string_view text_;
    float maxWidth_;
    size_t next_ = 0;  // byte where the next line starts; past the end once all are given
};

template <class Advance>
bool LineBreaker::Next(Advance&& advance, Line* line) {
    if (next_ > text_.size()) {
        return false;
    }
    const bool wraps = maxWidth_ > 0.0f;
    const size_t start = next_;
    float width = 0.0f;
    size_t spaceStart = std::string_view::npos;  // the last run of spaces seen on this line
    float widthAtSpace = 0.0f;
    size_t afterSpace = 0;
    const auto finish = [&](size_t end, float endWidth, size_t resume) {
        *line = {text_.substr(start, end - start), endWidth};
        next_ = resume;
        return true;
    };
    size_t i = start;
    while (i < text_.size()) {
        if (text_[i] == '\n') {
            return finish(i, width, i + 1);
        }
        size_t after = i;
        const uint32_t cp = NextCodepoint(text_, after);
        const float w = advance(cp);
        if (cp == ' ') {
            if (spaceStart == std::string_view::npos || afterSpace != i) {
                spaceStart = i;
                widthAtSpace = width;
            }
            afterSpace = after;
        } else if (wraps && i > start && width + w > maxWidth_) {
            if (spaceStart != std::string_view::npos && spaceStart > start) {
                return finish(spaceStart, widthAtSpace, afterSpace);
            }
            return finish(i, width, i);  // one word wider than the line: split it here
        }
        width += w;
        i = after;
    }
    return finish(text_.size(), width, text_.size() + 1);
}

}  // namespace engine
