/*
 * Turns the widget's fields into the TextStyle that layout works with. Measuring reaches Style
 * through UiMetrics and drawing calls it directly, so both follow the same size, wrapping and
 * fitting rules.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "engine/ui/UiMetrics.h"

namespace eng {

TextStyle Text::Style() const {
    TextStyle st;
    st.fontSize = fontSize;
    st.color = color;
    st.bold = bold();
    st.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    st.truncate = verticalOverflow == VerticalWrap::Truncate;
    Vec2 f = AnchorFraction(alignment);
    // Anchor fractions run left to right and top to bottom: below .25 is left or top, above .75 is
    // right or bottom, and .5 falls through to the centre.
    st.hAlign = f.x < .25f ? HAlign::Left : f.x > .75f ? HAlign::Right : HAlign::Center;
    st.vAlign = f.y < .25f ? VAlign::Top : f.y > .75f ? VAlign::Bottom : VAlign::Middle;
    st.wrap = horizontalOverflow == HorizontalWrap::Wrap;
    st.richText = supportRichText;
    st.bestFit = resizeTextForBestFit;
    st.bestFitMin = resizeTextMinSize;
    st.bestFitMax = resizeTextMaxSize;
    st.shrinkMin = fontSize * shrinkFloor;
    st.lineSpacing = lineSpacing;
    st.family = fontFamily;
    st.capitals = capitals;
    return st;
}

float Text::preferredWidth() const { return UiMetrics::TextPreferredSize(*this, 0).x; }

float Text::preferredHeight() const {
    // The height depends on the current rect width when wrapping, so the width must be settled
    // first; 0 asks for unwrapped lines.
    float wrap = horizontalOverflow == HorizontalWrap::Wrap ? rect().w : 0;
    return UiMetrics::TextPreferredSize(*this, wrap).y;
}

void Text::DumpInfo(nlohmann::json& out) const {
    out["text"] = text;
    if (fontFamily == FontFamily::Display) out["font"] = "display";
    if (capitals) out["capitals"] = true;
}

}  // namespace eng
