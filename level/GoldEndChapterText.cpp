/*
 * Writes the texts of the chapter gift row and fits the row's width to its visible children. Both
 * setters fill the texts, switch the event amount off or on and then request a resize, which a
 * routine carries out at the end of the frame. A request made while the row is inactive is
 * dropped, so OnEnable makes a new one.
 */
#include "level/GoldEndChapterText.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/UiKit.h"

namespace {
void Show(const eng::Handle<eng::Text>& h, bool on) {
    if (auto* t = h.get()) t->node()->SetActive(on);
}
}  // namespace

void GoldEndChapterText::Labels() {
    if (auto* t = youEarnText.get()) t->text = UiKit::Tr("you_earn");
    if (auto* t = goldLabelText.get()) t->text = UiKit::Tr("coins_lower");
}

void GoldEndChapterText::SetText(const std::string& value) {
    if (auto* t = goldValueText.get()) {
        t->text = value;
        t->node()->SetActive(true);
        // The plain amount is shown without its first child node, if it has one.
        if (t->node()->childCount() > 0) t->node()->GetChild(0)->SetActive(false);
    }
    Labels();
    Show(goldEventText, false);
    ResizeLater();
}

void GoldEndChapterText::SetTextEvent(const std::string& value, const std::string& valueEvent) {
    if (auto* t = goldValueText.get()) t->text = value;
    if (auto* t = goldEventText.get()) t->text = valueEvent;
    Labels();
    Show(goldValueText, true);
    Show(goldEventText, true);
    ResizeLater();
}

void GoldEndChapterText::OnEnable() { ResizeLater(); }

void GoldEndChapterText::ResizeLater() {
    // Routines are started only on an active node.
    if (node()->activeInHierarchy()) StartRoutine(WaitingEndFrame([this] { Resize(); }));
}

eng::Routine GoldEndChapterText::WaitingEndFrame(std::function<void()> callBack) {
    co_await eng::WaitForEndOfFrame{};
    if (callBack) callBack();
}

// Adds up the active children and the gaps between them: widths of 100, 50 and 80 with a spacing
// of 10 give 230 + 20 = 250. Hidden children add neither width nor gap.
void GoldEndChapterText::Resize() {
    float spacing = 0;
    if (auto* layout = node()->GetComponent<eng::HorizontalLayoutGroup>()) spacing = layout->spacing;
    float width = 0;
    int active = 0;
    for (auto& child : node()->children()) {
        if (!child->activeSelf()) continue;
        // Texts take their content's width so the row hugs what is written.
        if (auto* t = child->GetComponent<eng::Text>()) child->SetSize({t->preferredWidth(), child->size().y});
        width += child->size().x;
        ++active;
    }
    if (active > 1) width += spacing * float(active - 1);
    node()->SetSize({width, node()->size().y});
    node()->anchoredPosition.x = 0;
}
