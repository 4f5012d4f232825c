// An interface text label: a UTF-8 string laid out in its rectangle by the drawing back end.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderBackend.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// What a label does with text larger than its rectangle.
enum class TextOverflow {
    Overflow, // drawn at its size, past the rectangle's edges if need be
    Shrink,   // drawn smaller until it fits the rectangle, and never outside it
};

// fontSize is in canvas units: drawn at fontSize x canvas scale x the element's vertical
// scale, in output pixels (nothing is drawn below one pixel). Lines split at '\n'.
class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextOverflow overflow = TextOverflow::Overflow;
    // A text cursor: a bar in the label's colour where the next typed character goes (after the
    // text, or before it in a right-to-left line), drawn even while the text is empty. An input
    // field turns it on and off as it blinks.
    bool caret = false;

    Text() = default;
    explicit Text(std::string shown, int size = 36) : text(std::move(shown)), fontSize(size) {}

    [[nodiscard]] static HorizontalAlignment Horizontal(TextAnchor anchor);
    [[nodiscard]] static VerticalAlignment Vertical(TextAnchor anchor);
};

} // namespace engine
