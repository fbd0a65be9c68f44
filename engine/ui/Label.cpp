/*
 * Holds a label's text and style, and turns what scene data supplied into values that drawing can
 * rely on. Scene fields are filled in without passing through the setters, so OnCreate checks them
 * afterwards, logs what it rejects and falls back to a usable value. Wrap and overflow arrive as
 * names and are converted there to the enums that the getters return.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr float kMaxFontSize = 1000.0f;  // reference pixels; past this a glyph outgrows any atlas
}

void Label::Reflect(TypeBuilder<Label>& t) {
    t.Field("text", &Label::text_);
    t.Field("fontSize", &Label::fontSize_);
    t.Field("color", &Label::color_);
    t.Field("alignment", &Label::alignment_);
    t.Field("bold", &Label::bold_);
    t.Field("wrap", &Label::wrapName_);
    t.Field("overflow", &Label::overflowName_);
    t.Operation("SetText", &Label::SetText);
}

void Label::SetText(std::string_view text) {
    if (text != text_) {
        text_.assign(text);
    }
}

void Label::SetFontSize(float referencePixels) {
    // NaN and infinities become 0, since clamp would let NaN through.
    fontSize_ =
        std::isfinite(referencePixels) ? std::clamp(referencePixels, 0.0f, kMaxFontSize) : 0.0f;
}

void Label::OnCreate() {
    // The negated range test catches NaN as well. The log comes before the correction so that it
    // shows the bad value: 1500 becomes 1000, -5 becomes 0.
    if (!(fontSize_ >= 0.0f && fontSize_ <= kMaxFontSize)) {
        Log::ErrorF("{}: Label field \"fontSize\": {} is outside 0..{}; clamped", Owner().Path(),
                    fontSize_, kMaxFontSize);
        SetFontSize(fontSize_);
    }
    // The name is read only here; SetWrap later changes the enum and leaves the name as it was.
    if (wrapName_ == "none" || wrapName_ == "word") {
        wrap_ = wrapName_ == "word" ? TextWrap::Word : TextWrap::None;
    } else {
        Log::ErrorF("{}: Label field \"wrap\": \"{}\" is not none or word; not wrapping",
                    Owner().Path(), wrapName_);
        wrap_ = TextWrap::None;
    }
    if (overflowName_ == "overflow" || overflowName_ == "truncate") {
        overflow_ = overflowName_ == "truncate" ? TextOverflow::Truncate : TextOverflow::Overflow;
    } else {
        Log::ErrorF("{}: Label field \"overflow\": \"{}\" is not overflow or truncate; overflowing",
                    Owner().Path(), overflowName_);
        overflow_ = TextOverflow::Overflow;
    }
}

}  // namespace engine
