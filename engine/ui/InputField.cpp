/*
 * Edits a line of UTF-8 text from the keyboard while the field holds the focus, which one static
 * handle shared by all fields records. Typed and assigned text both pass through Filter, and
 * Refresh then shows the result. Value listeners run after that, and onEndEdit is raised once the
 * focus is gone.
 */
#include "engine/ui/InputField.h"

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace eng {
namespace {
// Characters of a UTF-8 text (lead bytes).
int CountChars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Removes continuation bytes until a lead byte has gone too, so a three-byte character takes three
// pops.
void PopChar(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

std::string InputField::Filter(const std::string& typed) const {
    std::string out;
    int room = characterLimit > 0 ? characterLimit - CountChars(text_) : 1 << 30;
    for (size_t i = 0; i < typed.size() && room > 0;) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 14, so three bytes. Bytes that fit no
        // pattern count as one.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string ch = typed.substr(i, len);
        i += len;
        bool keep = true;
        if (c < 0x20 || c == 0x7F) keep = false;  // control characters never enter a one-line field
        else if (contentType == ContentType::IntegerNumber) keep = len == 1 && c >= '0' && c <= '9';
        else if (contentType == ContentType::EmailAddress) keep = len == 1 && c != ' ';
        if (!keep) continue;
        out += ch;
        --room;
    }
    return out;
}

void InputField::text(const std::string& value) {
    std::string old = text_;
    // Filter measures the room left against text_, so the old text must go first or it would use
    // up the limit.
    text_.clear();
    text_ = Filter(value);
    Refresh();
    if (text_ != old) onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // The other field raises its onEndEdit before this one takes the focus.
    if (auto* other = focused_.get(); other && other != this) other->DeactivateInputField();
    focused_ = HandleOf(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    focused_ = {};
    Refresh();
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    if (isFocused()) focused_ = {};
}

void InputField::Update() {
    if (!isFocused()) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string before = text_;
    // Backspace comes before typing, so the room it frees is open to characters of the same frame.
    if (Input::GetKeyDown("backspace")) PopChar(text_);
    if (!Input::inputString().empty()) text_ += Filter(Input::inputString());
    if (text_ != before) {
        Refresh();
        onValueChanged.Raise(text_);
    }
    // Checked last, so onEndEdit receives what was typed in this frame.
    if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad_enter")) DeactivateInputField();
}

void InputField::Refresh() {
    if (auto* t = textComponent.get()) t->text = text_ + (isFocused() ? "|" : "");
    if (auto* p = placeholder.get()) p->node()->SetActive(text_.empty());
}

std::shared_ptr<Component> InputField::Clone() const {
    auto f = CopyForClone<InputField>();
    f->onValueChanged.Clear();
    f->onEndEdit.Clear();
    f->cloneRefs_.Remap(node(), f->textComponent);
    f->cloneRefs_.Remap(node(), f->placeholder);
    return f;
}

void InputField::DumpInfo(nlohmann::json& out) const {
    Selectable::DumpInfo(out);
    out["text"] = text_;
    if (isFocused()) out["focused"] = true;
}

}  // namespace eng
