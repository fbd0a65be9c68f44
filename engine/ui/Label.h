#pragma once
// A text label: one or more lines of DejaVu Sans drawn inside the widget's box with an
// alignment, a size in reference pixels and a colour, optionally wrapped at words to the
// box's width and truncated to its height. Game code sets the text with SetText; the
// UiSystem draws it. Owned by its GameObject.

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

/// Where lines break: only at "\n", or also between words to fit the box's width.
enum class TextWrap { None, Word };
/// Text that does not fit the box: drawn past its edges, or cut at them (whole lines only
/// at the bottom).
enum class TextOverflow { Overflow, Truncate };

class Label final : public Component {
public:
    static constexpr const char* kTypeName = "Label";
    static void Reflect(TypeBuilder<Label>& t);

    const std::string& Text() const { return text_; }
    /// Replaces the text ("\n" starts a new line); setting the same text again costs nothing.
    void SetText(std::string_view text);

    /// Height of a line's em square, reference pixels.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float referencePixels);
    engine::Color Color() const { return color_; }
    void SetColor(engine::Color color) { color_ = color; }
    /// Where the text block sits in the box: (0, 0) top-left, (0.5, 0.5) centred, (1, 1)
    /// bottom-right; lines are aligned on the same horizontal fraction.
    Vec2 Alignment() const { return alignment_; }
    bool IsBold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    /// Scene field "wrap": "none" (the default) or "word".
    TextWrap Wrap() const { return wrap_; }
    void SetWrap(TextWrap wrap) { wrap_ = wrap; }
    /// Scene field "overflow": "overflow" (the default) or "truncate".
    TextOverflow Overflow() const { return overflow_; }

    void OnCreate() override;

private:
    std::string text_;
    float fontSize_ = 48.0f;
    engine::Color color_{1.0f};
    Vec2 alignment_{0.5f};
    bool bold_ = false;
    std::string wrapName_ = "none";
    std::string overflowName_ = "overflow";
    TextWrap wrap_ = TextWrap::None;
    TextOverflow overflow_ = TextOverflow::Overflow;
};

}  // namespace engine
