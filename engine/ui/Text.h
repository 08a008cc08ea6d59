// Text widget: UTF-8 string with rich-text tags, size, colour, alignment, wrapping and best fit.
#pragma once
#include <string>

#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Text : public Cloneable<Text, Graphic> {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };

    std::string text;
    float fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    FontFamily fontFamily = FontFamily::Body;  // Display: titles, tiles and wheel letters
    bool capitals = false;  // drawn in capitals; `text` keeps the table's own case
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;
    float resizeTextMaxSize = 40;
    // Without best fit, a text too big for its box shrinks down to this share of fontSize
    // rather than spill or cut a word.
    float shrinkFloor = .5f;
    std::vector<std::string> inlineSprites;  // what <sprite index=N> shows, by sprite name

    // The layout style this text draws with (colour without tint or group alpha).
    TextStyle Style() const;
    bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
    float preferredWidth() const override;
    float preferredHeight() const override;
    void Draw(UiDrawContext&) const override;

    std::string TypeName() const override { return "Text"; }
    void DumpInfo(nlohmann::json&) const override;
};

}  // namespace eng
