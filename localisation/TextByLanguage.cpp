/*
 * At start, setPivot also moves the widget onto its anchor and skips the text lookup; other types
 * keep their position.
 */
#include "localisation/TextByLanguage.h"

#include "engine/ui/Text.h"

void TextByLanguage::Start() {
    if (type == CateFont::setPivot) {
        node()->pivot = {0.5f, 0.5f};
        node()->anchoredPosition = {0, 0};
        return;
    }
    text = eng::HandleOf(node()->GetComponent<eng::Text>());
    if (type == CateFont::TextSelectLevel && text) text->fontSize = 8;
    node()->pivot = {0.5f, 0.5f};
}
