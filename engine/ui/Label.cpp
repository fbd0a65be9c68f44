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
    t.Operation("SetText", &Label::SetText);
}

void Label::SetText(std::string_view text) {
    if (text != text_) {
        text_.assign(text);
    }
}

void Label::SetFontSize(float referencePixels) {
    fontSize_ =
        std::isfinite(referencePixels) ? std::clamp(referencePixels, 0.0f, kMaxFontSize) : 0.0f;
}

void Label::OnCreate() {
    if (!(fontSize_ >= 0.0f && fontSize_ <= kMaxFontSize)) {
        Log::ErrorF("{}: Label field \"fontSize\": {} is outside 0..{}; clamped", Owner().Path(),
                    fontSize_, kMaxFontSize);
        SetFontSize(fontSize_);
    }
}

}  // namespace engine
