/*
 * Turns raw definition text into what a page displays, then resizes the text box and its row to
 * fit the result.
 */
#include "puzzle/WordDefinitionItem.h"

#include "engine/ui/Text.h"

namespace {

// Drops '<' ... '>' spans (an unclosed '<' runs to the end) and stray '>'.
std::string StripTags(std::string_view s) {
    std::string out;
    bool inside = false;
    for (char c : s) {
        if (c == '<') inside = true;
        else if (c == '>') inside = false;
        else if (!inside) out += c;
    }
    return out;
}

}  // namespace

std::string DictionaryItem::FilterContent(const std::string& content) {
    std::string s;
    s.reserve(content.size());
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\\' && i + 1 < content.size() && content[i + 1] == 'n') {
            s += '\n';
            ++i;
        } else {
            s += content[i];
        }
    }
    size_t split = 0;
    if (size_t last = s.rfind('<'); last != std::string::npos) {
        // For "<b>a</b> x<i>c</i>" the last two '<' open "</i>" and "<i>", so the split falls at
        // "<i>" and the result is "a x<i>c</i>". Text without '<' keeps split 0 and passes whole.
        size_t prev = last == 0 ? std::string::npos : s.rfind('<', last - 1);
        split = prev == std::string::npos ? 1 : prev;
    }
    return StripTags(std::string_view(s).substr(0, split)) + s.substr(split);
}

void DictionaryItem::Setcontent(const std::string& content) {
    auto* text = _contentText.get();
    if (!text) return;
    text->text = FilterContent(content);
    // The text box fits its text, as a size fitter would.
    eng::Node* n = text->node();
    // A very tall box first, so the old height cannot limit the measurement.
    n->SetSize({n->size().x, 10000});
    const float h = text->preferredHeight();
    n->SetSize({n->size().x, h});
    // A text height of 100 gives y -65 and a row of 115.
    n->anchoredPosition.y = -(h * 0.5f) - 15;
    if (eng::Node* row = text->node()->parent()) {
        eng::Vec2 size = row->size();
        row->SetSize({size.x, h + 15});
    }
}
