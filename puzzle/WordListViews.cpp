/*
 * Builds the node trees of the word list dialog and of the paged definition dialog in code, and
 * registers both builders as templates. Each builder adds the dialog component to the root first,
 * then creates the parts and stores handles to them in the dialog's fields, through which the
 * dialog reaches them later. Rows, pages and dots are not built at once: the functions that make
 * them are handed over to be called when needed. Positions are derived from the panel and page
 * sizes, so a changed size moves the parts along.
 */
#include "puzzle/WordListViews.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "puzzle/WordDefinitionDialog.h"
#include "puzzle/WordDefinitionItem.h"
#include "puzzle/WordListDialog.h"
#include "foundation/ScrollRectNested.h"
#include "foundation/SnapScrollRectDictionary.h"
#include "engine/ui/Layout.h"

using eng::Color;
using eng::Node;
using eng::Vec2;

namespace WordListViews {

namespace {

constexpr Vec2 kPanel{600, 940};
constexpr Color kRow{0.97f, 0.93f, 0.84f, 1};

// The box has the same 550 by 50 size that LoadWordList gives to ConfigAndInit; change both
// together.
ItemBlock* MakeRow(Node& parent) {
    Node* row = UiKit::Box("WordElement", &parent, {550, 50});
    UiKit::AddImage(row, "", kRow);
    auto* button = row->AddComponent<eng::Button>();
    button->transition = eng::Selectable::Transition::Scale;
    auto* element = row->AddComponent<WordElement>();
    element->_thisBtn = eng::HandleOf(button);
    // Left empty here; WordElement::Load writes the number and the word.
    element->wordText = eng::HandleOf(UiKit::Label("Word", row, "", 28, {520, 44}, {}, UiKit::Palette::Body,
                                                   eng::TextAnchor::MiddleLeft));
    // "loop": a short pulse that points at a word found before.
    auto* anim = row->AddComponent<eng::Animator>();
    // The clip keeps a handle, not a pointer, so that a pulse still running when the row goes has
    // nothing dead to write to.
    eng::Handle<Node> rowH = row->handle();
    eng::AnimationClip loop("Loop", 0.6f);
    // One value drives both axes: 1 at the start, 1.08 at 0.3 seconds and back to 1 at 0.6, so the
    // row ends at its normal size.
    loop.AddFloat(
        [rowH](float s) {
            if (auto* r = rowH.get()) r->localScale = {s, s, 1};
        },
        {{0, 1}, {0.3f, 1.08f}, {0.6f, 1}});
    anim->AddState("Idle");
    anim->AddState("Loop", std::move(loop));
    // The last argument is the trigger that WordElement::PlayAnimation sets; it must stay "loop"
    // in lower case, while the state is called "Loop".
    anim->AddTriggerTransition("", "Loop", "loop");
    element->animator = eng::HandleOf(anim);
    return element;
}

void Build(Node& root) {
    auto* d = root.AddComponent<WordListDialog>();
    auto shell = DialogViews::BuildShell(root, *d, kPanel, UiKit::Tr("wordlist_Title"), "");
    Node* panel = shell.panel;
    // The shell's message label has no use in this dialog, so it is hidden if the shell made one.
    if (auto* m = d->message.get()) m->node()->SetActive(false);

    // The height is measured from the top edge: 940 / 2 - 120 puts the count at y = 350.
    d->numWordText = eng::HandleOf(UiKit::Label("NumWord", panel, "", 30, {520, 46}, {0, kPanel.y / 2 - 120}));

    Node* list = UiKit::Box("List", panel, {560, 640}, {0, -20});
    UiKit::AddImage(list, "", Color(1, 1, 1, 0.35f));
    // Cuts off the rows that scroll outside the list's box.
    list->AddComponent<eng::RectMask2D>();
    auto* sr = list->AddComponent<eng::ScrollRect>();
    sr->horizontal = false;
    sr->movementType = eng::ScrollRect::MovementType::Clamped;
    Node* content = Node::Create("Content", list);
    sr->content = content->handle();
    auto* view = list->AddComponent<ScrollViewWordList>();
    view->scrollRect = eng::HandleOf(sr);
    // The view needs the dialog for FindIdByText; the rows find it on their own in
    // WordElement::Init.
    view->_wordListDialog = eng::HandleOf(d);
    view->makeRow = MakeRow;
    // A child of the list and not of its content, so the letter stays in place while the rows move
    // beneath it.
    view->letterText = eng::HandleOf(
        UiKit::Label("Letter", list, "", 40, {60, 60}, {250, 260}, UiKit::Palette::Title));
    d->scrollViewWordList = eng::HandleOf(view);

    // The definition panel, over the list.
    Node* dict = UiKit::Box("Dictionary", panel, {560, 700}, {0, -20});
    UiKit::AddImage(dict, "panel_small", Color(1, 1, 1, 0.9f));
    // InitWord hides this block and OnShowDictionary shows it, so it may be left active here.
    d->dictionaryBlock = dict->handle();
    d->wordDicText = eng::HandleOf(UiKit::Label("Word", dict, "", 40, {520, 60}, {0, 310}, UiKit::Palette::Title));
    Node* scroll = UiKit::Box("Scroll", dict, {520, 590}, {0, -40});
    scroll->AddComponent<eng::RectMask2D>();
    auto* dsr = scroll->AddComponent<eng::ScrollRect>();
    dsr->horizontal = false;
    Node* item = Node::Create("Item", scroll);
    // Anchored along the top edge with the pivot there too: the width follows the viewport, and
    // extra height grows downwards, so the text starts at its first line.
    item->anchorMin = {0, 1};
    item->anchorMax = {1, 1};
    item->pivot = {0.5f, 1};
    item->sizeDelta = {0, 590};
    dsr->content = item->handle();
    auto* di = item->AddComponent<DictionaryItem>();
    auto* body = UiKit::Label("Content", item, "", 26, {500, 100}, {}, UiKit::Palette::Body, eng::TextAnchor::UpperLeft);
    // Long definitions must keep their size of 26 and run past the 100 high box, to be scrolled;
    // fitting would shrink them instead.
    body->resizeTextForBestFit = false;
    body->verticalOverflow = eng::Text::VerticalWrap::Overflow;
    body->node()->anchorMin = body->node()->anchorMax = {0.5f, 1};
    di->_contentText = eng::HandleOf(body);
    // The item and the dialog share this one title label, the one LoadDictionary writes the word
    // to.
    di->_title_word = d->wordDicText;
    di->scrollRectNested = eng::HandleOf(dsr);
    d->dictionaryItem = eng::HandleOf(di);

    // A child of the definition block, so it disappears with it, and built last so that it lies
    // over the text.
    Node* loading = UiKit::Box("Loading", dict, {300, 80});
    UiKit::AddImage(loading, "panel_small", Color(0.1f, 0.08f, 0.15f, 0.8f));
    UiKit::Label("Text", loading, UiKit::Tr("loading") + "...", 30, {280, 60}, {}, Color::White());
    d->loadPanel = loading->handle();

    // 70 above the lower edge: -940 / 2 + 70 = -400.
    const float bottom = -kPanel.y / 2 + 70;
    d->shareButton = UiKit::MakeButton("ShareButton", panel, UiKit::Tr("share_caption"), {200, 76}, {0, bottom}, UiKit::Palette::Green,
                                       [d] { d->OnShareClick(); })
                         ->node()
                         ->handle();
    // Same size and place as the share button; the dialog shows one of the two at a time.
    d->backButton = UiKit::MakeButton("BackButton", panel, UiKit::Tr("back"), {200, 76}, {0, bottom}, UiKit::Palette::Orange,
                                      [d] { d->OnHideDictionaryClick(); })
                        ->node()
                        ->handle();
    UiKit::MakeButton("CloseButton", panel, "X", {64, 64}, {kPanel.x / 2 - 40, kPanel.y / 2 - 40}, UiKit::Palette::Red,
                      [d] { d->OnCloseClick(); });
}

constexpr Vec2 kPage{540, 620};

// A definition page: the word, and its text in a vertical scroll view of its own.
DictionaryItem* MakePage(Node& container) {
    // Read before the page is created, because creating it adds a child: the first page gets 0.
    const int index = container.childCount();
    Node* page = Node::Create("DictionaryItem", &container);
    page->anchorMin = page->anchorMax = {0, 0.5f};
    page->pivot = {0, 0.5f};
    page->sizeDelta = kPage;
    // The step of 560 is the width of the page viewport in BuildDictionary. A 540 wide page
    // starting at 10 therefore sits centred in it, and the pages begin at 10, 570, 1130 and so on.
    page->anchoredPosition = {10 + 560.f * float(index), 0};
    UiKit::AddImage(page, "panel_small", Color(1, 1, 1, 0.9f));
    auto* item = page->AddComponent<DictionaryItem>();
    item->_title_word = eng::HandleOf(UiKit::Label("Title", page, "", 40, {500, 60}, {0, kPage.y / 2 - 45}, UiKit::Palette::Title));
    // The box is 620 - 110 = 510 high and centred at -40, so its top is at 215, just below the
    // title, whose lower edge is at 265 - 30 = 235.
    Node* scroll = UiKit::Box("Scroll", page, {500, kPage.y - 110}, {0, -40});
    scroll->AddComponent<eng::RectMask2D>();
    UiKit::AddImage(scroll, "", Color(0, 0, 0, 0));  // takes the drags: the text itself takes no touch
    auto* sr = scroll->AddComponent<ScrollRectNested>();  // a sideways swipe turns the page
    sr->horizontal = false;
    Node* body = Node::Create("Body", scroll);
    body->anchorMin = {0, 1};
    body->anchorMax = {1, 1};
    body->pivot = {0.5f, 1};
    // Starts exactly as high as the viewport, so there is nothing to scroll at first.
    body->sizeDelta = {0, kPage.y - 110};
    sr->content = body->handle();
    // The loading text stands until the page is given its definition.
    auto* text = UiKit::Label("Content", body, UiKit::Tr("loading") + "...", 26, {480, 100}, {}, UiKit::Palette::Body, eng::TextAnchor::UpperLeft);
    text->resizeTextForBestFit = false;
    text->verticalOverflow = eng::Text::VerticalWrap::Overflow;
    text->node()->anchorMin = text->node()->anchorMax = {0.5f, 1};
    item->_contentText = eng::HandleOf(text);
    // The type is spelled out to get a handle to the base class, since the same field takes a
    // plain ScrollRect in Build.
    item->scrollRectNested = eng::HandleOf<eng::ScrollRect>(sr);
    return item;
}

Node* MakeDot(Node& block) {
    const int index = block.childCount();
    Node* dot = UiKit::Box("Indicator", &block, {24, 24}, {-200 + 30.f * float(index), 0});
    UiKit::AddImage(UiKit::Box("Off", dot, {16, 16}), "", Color(0.6f, 0.55f, 0.7f, 1));
    // Built after "Off" and larger, 20 against 16, so it covers "Off" whenever it is active.
    UiKit::AddImage(UiKit::Box("On", dot, {20, 20}), "", UiKit::Palette::Title);
    return dot;
}

void BuildDictionary(Node& root) {
    auto* d = root.AddComponent<DictionaryDialog>();
    constexpr Vec2 size{600, 900};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("dictionary_dialog_title"), "");
    Node* panel = shell.panel;
    if (auto* m = d->message.get()) m->node()->SetActive(false);

    // The width must stay equal to the page step in MakePage, otherwise neighbouring pages would
    // show at the sides.
    Node* pages = UiKit::Box("Pages", panel, {560, kPage.y}, {0, -10});
    pages->AddComponent<eng::RectMask2D>();
    auto* sr = pages->AddComponent<eng::ScrollRect>();
    sr->vertical = false;
    sr->movementType = eng::ScrollRect::MovementType::Clamped;
    Node* container = Node::Create("Container", pages);
    // Fixed to the left edge at full height, with the pivot on the left, so a wider container
    // grows to the right. It starts one page wide.
    container->anchorMin = {0, 0};
    container->anchorMax = {0, 1};
    container->pivot = {0, 0.5f};
    container->sizeDelta = {560, 0};
    sr->content = container->handle();
    d->containerDic = container->handle();
    d->dictionaryItemFrefab = MakePage;
    d->snapScrollRectDictionary = eng::HandleOf(pages->AddComponent<SnapScrollRectDictionary>());

    Node* dots = UiKit::Box("Indicators", panel, {460, 30}, {0, -size.y / 2 + 120});
    auto* row = dots->AddComponent<eng::HorizontalLayoutGroup>();  // the dots centred under the pages, whatever their number
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    // Without forced expansion the dots keep their width and stay together: three of them take 3 *
    // 24 + 2 * 6 = 84.
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->spacing = 6;
    d->indicatorsBlock = dots->handle();
    d->indicatorsPreb = MakeDot;
    // Arrows either side of the dots turn the pages too.
    eng::Handle<SnapScrollRectDictionary> pager = d->snapScrollRectDictionary;
    // Both arrows sit at the height of the dots, y = -330. They hold a handle to the pager and
    // test it at each press.
    UiKit::MakeButton("PreviousPage", panel, "<", {60, 60}, {-size.x / 2 + 60, -size.y / 2 + 120}, UiKit::Palette::Orange, [pager] {
        if (pager) pager->PreviousPage();
    });
    UiKit::MakeButton("NextPage", panel, ">", {60, 60}, {size.x / 2 - 60, -size.y / 2 + 120}, UiKit::Palette::Orange, [pager] {
        if (pager) pager->NextPage();
    });

    // Lies over the pages as a child of the panel, so unlike the one in Build it is not tied to a
    // definition block.
    Node* loading = UiKit::Box("Loading", panel, {300, 80});
    UiKit::AddImage(loading, "panel_small", Color(0.1f, 0.08f, 0.15f, 0.8f));
    UiKit::Label("Text", loading, UiKit::Tr("loading") + "...", 30, {280, 60}, {}, Color::White());
    d->loadPanel = loading->handle();

    UiKit::MakeButton("CloseButton", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, UiKit::Palette::Red,
                      [d] { d->Close(); });
}

}  // namespace

// The templates are registered in any case, but the dialog types are mapped to them only if the
// DialogController already exists. Call this after the controller is up, or opening by type will
// not find these templates.
void RegisterTemplates() {
    eng::Templates::Register(DictionaryDialog::TEMPLATE, BuildDictionary);
    if (auto* dc = DialogController::instance) dc->baseDialogs[int(DialogType::dictionary)] = DictionaryDialog::TEMPLATE;
    eng::Templates::Register(WordListDialog::TEMPLATE, Build);
    if (auto* dc = DialogController::instance) dc->baseDialogs[int(DialogType::WordList)] = WordListDialog::TEMPLATE;
}

}  // namespace WordListViews
