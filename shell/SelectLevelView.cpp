#include "shell/SelectLevelView.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "foundation/DialogController.h"
#include "foundation/UiKit.h"
#include "shell/SelectLevelController.h"
#include "shell/ShellViews.h"
#include "localisation/TextByLanguage.h"

namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;

const Color kSky = Color::FromRGBA8(34, 56, 112);

// Level k of a block on a winding path from the bottom (first level) to the top.
Vec2 LevelSpot(int k) {
    float y = -400 + k * 88.f;
    float x = 170 * std::sin(float(k) * 0.9f);
    return {x, y};
}

ItemBlock* MakeChapterRow(Node& content) {
    Node* row = Node::Create("ChapterBlock", &content);
    auto* block = row->AddComponent<ChapterBlock>();
    UiKit::AddImage(UiKit::Box("Path", row, {24, 860}), "white", Color{1, 1, 1, .08f})->raycastTarget = false;
    for (int k = 0; k < SelectLevelController::NUM_LEVELS; ++k) {
        eng::Handle<ChapterBlock> h = eng::HandleOf(block);
        eng::Button* b = UiKit::MakeButton("Level" + std::to_string(k + 1), row, "", {84, 84}, LevelSpot(k),
                                           Color::FromRGBA8(110, 116, 140), [h, k] {
                                               if (h) h->OnLevelClick(h->id, k);
                                           });
        b->node()->GetComponent<eng::Image>()->sprite = "level_node";
        block->_levelButton.push_back(eng::HandleOf(b));
        auto* number = UiKit::Display(UiKit::Label("Number", b->node(), "", 34, {80, 60}, {0, 3}, Color::White()));
        number->node()->AddComponent<TextByLanguage>()->type = TextByLanguage::CateFont::TextSelectLevel;  // best fit keeps its size
        block->_levelText.push_back(eng::HandleOf(number));
    }
    return block;
}
// The back key leaves as the back control does, unless a dialog is open (it closes first).
class EscapeGoesBack : public eng::Component {
public:
    eng::Handle<SelectLevelController> select;
    std::string TypeName() const override { return "EscapeGoesBack"; }

protected:
    void Update() override {
        if (!eng::Input::GetKeyDown("escape")) return;
        if (DialogController::instance && DialogController::instance->IsDialogShowing()) return;
        if (auto* s = select.get()) s->OnBackClick();
    }
};
}  // namespace

void SelectLevelView::Build() {
    auto scene = ShellViews::BeginScene("SelectLevelCanvas", kSky);
    Node* root = scene.root;
    auto* select = root->AddComponent<SelectLevelController>();
    select->sceneName = "LevelSelect";

    Node* view = UiKit::Stretch("ScrollView", root);
    view->sizeDelta = {0, -200};
    view->anchoredPosition = {0, -40};
    view->AddComponent<eng::RectMask2D>();
    UiKit::AddImage(view, "white", Color{0, 0, 0, 0});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    Node* content = Node::Create("Content", view);
    scroll->content = content->handle();
    auto* list = view->AddComponent<ScrollViewLevelSelect>();
    list->scrollRect = eng::HandleOf(scroll);
    list->makeRow = MakeChapterRow;
    list->numBlockShow = 5;
    select->scrollViewLevelSelect = eng::HandleOf(list);

    Node* marker = UiKit::Box("Avata", content, {110, 110});
    UiKit::AddImage(marker, "ring", ShellViews::Gold)->raycastTarget = false;
    marker->SetActive(false);
    select->avata = marker->handle();

    Node* top = UiKit::Box("Top", root, {640, 120}, {0, 510});
    UiKit::AddImage(top, "white", Color::FromRGBA8(24, 38, 84));
    eng::Handle<SelectLevelController> h = eng::HandleOf(select);
    UiKit::MakeButton("BackButton", top, "<", {76, 76}, {-260, 0}, UiKit::Palette::Orange, [h] {
        if (h) h->OnBackClick();
    });
    top->AddComponent<EscapeGoesBack>()->select = h;
    select->chapterText = eng::HandleOf(UiKit::Display(UiKit::Label("ChapterText", top, "", 34, {300, 60}, {0, 0}, ShellViews::Gold)));
    select->levelCurrentButton =
        eng::HandleOf(UiKit::MakeButton("LevelCurrentButton", top, UiKit::Tr("select_level_my_level"), {160, 70}, {220, 0}, UiKit::Palette::Green));

    eng::Engine::Instance().AddRoot(std::move(scene.holder));
}
