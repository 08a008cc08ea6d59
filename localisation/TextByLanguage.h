// On a text widget whose layout depends on the language's glyphs: when it starts it centres
// the pivot and, for level-select labels, sets the small font size.
#pragma once
#include "engine/Node.h"

namespace eng {
class Text;
}

class TextByLanguage : public eng::Component {
public:
    enum class CateFont { Cell = 0, LetterText = 1, TextPreview = 2, TextSelectLevel = 3, setPivot = 4 };

    eng::Handle<eng::Text> text;  // looked up when the component starts
    CateFont type = CateFont::Cell;

    std::string TypeName() const override { return "TextByLanguage"; }

protected:
    void Start() override;
};
