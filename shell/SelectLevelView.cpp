#include "shell/SelectLevelView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "foundation/DialogController.h"
#include "foundation/ScreenRatio.h"
#include "foundation/MyButton.h"
#include "foundation/UiKit.h"
#include "shell/AnimComponents.h"
#include "shell/AssetBundleController.h"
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

// One stretch of the path between two points: a pale band (one picture: the list draws many).
void PathPiece(Node* parent, const std::string& name, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.Length();
    if (len < 1) return;
    Node* band = UiKit::Box(name, parent, {len, 22}, (a + b) * 0.5f);
    band->localRotation = std::atan2(d.y, d.x) * 180.f / 3.14159265f;
    UiKit::AddImage(band, "white", Color{1, 0.96f, 0.86f, 0.6f})->raycastTarget = false;
}

ItemBlock* MakeChapterRow(Node& content) {
    Node* row = Node::Create("ChapterBlock", &content);
    auto* block = row->AddComponent<ChapterBlock>();
    // The path joins the buttons in turn and runs on into the next block (which is mirrored, so
    // the way out at the top meets the next block's way in, at its bottom).
    const float half = SelectLevelController::BLOCK_HEIGHT * 0.5f;
    Vec2 last = LevelSpot(SelectLevelController::NUM_LEVELS - 1);
    Vec2 nextFirst = LevelSpot(0) + Vec2{0, float(SelectLevelController::BLOCK_HEIGHT)};
    Vec2 top = last + (nextFirst - last) * ((half - last.y) / (nextFirst.y - last.y));
    Node* path = Node::Create("Path", row);
    PathPiece(path, "PathIn", {-top.x, -half}, LevelSpot(0));
    for (int k = 0; k + 1 < SelectLevelController::NUM_LEVELS; ++k)
        PathPiece(path, "Piece" + std::to_string(k), LevelSpot(k), LevelSpot(k + 1));
    PathPiece(path, "PathOut", last, top);
    // Flowers and leaves beside the path, each at its own slant.
    for (int k = 0; k < SelectLevelController::NUM_LEVELS; k += 2) {
        Vec2 at = LevelSpot(k);
        float side = at.x > 0 ? -1.f : 1.f;
        Node* decor = UiKit::Box("Decor" + std::to_string(k), path, {46, 46}, {at.x + side * 96, at.y + 30});
        UiKit::AddImage(decor, k % 4 == 0 ? "sunflower" : "leaf", Color{1, 1, 1, 0.85f})->raycastTarget = false;
        decor->AddComponent<RandomRotate>();
    }
    for (int k = 0; k < SelectLevelController::NUM_LEVELS; ++k) {
        eng::Handle<ChapterBlock> h = eng::HandleOf(block);
        eng::Button* b = UiKit::MakeButton("Level" + std::to_string(k + 1), row, "", {84, 84}, LevelSpot(k),
                                           Color::FromRGBA8(110, 116, 140), [h, k] {
                                               if (h) h->OnLevelClick(h->id, k);
                                           });
        b->node()->GetComponent<eng::Image>()->sprite = "level_node";
        b->node()->AddComponent<IgnoreTransparent>();  // a tap beside the disc is the neighbour's or nobody's
        block->_levelButton.push_back(eng::HandleOf(b));
        auto* number = UiKit::Display(UiKit::Label("Number", b->node(), "", 34, {80, 60}, {0, 3}, Color::White()));
        number->node()->AddComponent<TextByLanguage>()->type = TextByLanguage::CateFont::TextSelectLevel;  // best fit keeps its size
        block->_levelText.push_back(eng::HandleOf(number));
    }
    return block;
}

// A new chapter picture turns over the old one cell by cell, from the middle outwards (the
// mosaic over the plain picture); the first picture is simply shown.
class MosaicReveal : public eng::Component {
public:
    static constexpr float kTime = 0.7f;
    eng::Handle<eng::Image> picture;
    eng::Handle<eng::Node> mosaic;
    eng::Color shade = Color::White();  // the picture's tint, which the cells share
    std::string TypeName() const override { return "MosaicReveal"; }

    void Show(const std::string& sprite) {
        eng::Image* pic = picture.get();
        if (!pic || sprite == (running_ ? next_ : pic->sprite)) return;
        if (first_ || !Cells()) {
            first_ = false;
            pic->sprite = sprite;
            return;
        }
        if (running_) pic->sprite = next_;
        next_ = sprite;
        t_ = 0;
        running_ = true;
        mosaic->SetActive(true);
        ForCells([&](eng::RawImage& raw, float) {
            raw.texture = sprite;
            raw.color.a = 0;
        });
    }

protected:
    void Update() override {
        if (!primed_ && Cells()) {
            primed_ = true;  // the cells wait, switched off, until a picture turns over
            ForCells([this](eng::RawImage& raw, float) { raw.color = shade.WithAlpha(0); });
            if (!running_) mosaic->SetActive(false);
        }
        if (!running_) return;
        t_ += eng::Time::deltaTime;
        const float t = t_ / kTime;
        ForCells([t](eng::RawImage& raw, float distance) {
            raw.color.a = std::clamp((t - distance * 0.6f) / 0.4f, 0.f, 1.f);
        });
        if (t < 1) return;
        running_ = false;
        if (eng::Image* pic = picture.get()) pic->sprite = next_;
        ForCells([](eng::RawImage& raw, float) { raw.color.a = 0; });
        if (eng::Node* m = mosaic.get()) m->SetActive(false);
    }

private:
    bool Cells() const {
        eng::Node* m = mosaic.get();
        return m && m->childCount() >= RenImg::kCells * RenImg::kCells;
    }
    // Each cell with its distance from the middle (0 there, 1 at the corners).
    template <class F>
    void ForCells(F fn) {
        eng::Node* m = mosaic.get();
        if (!m) return;
        const int n = RenImg::kCells;
        const float half = float(n - 1) / 2.f, far = std::sqrt(2.f) * half;
        for (int i = 0; i < m->childCount() && i < n * n; ++i)
            if (auto* raw = m->GetChild(i)->GetComponent<eng::RawImage>()) {
                float dx = float(i % n) - half, dy = float(i / n) - half;
                fn(*raw, std::sqrt(dx * dx + dy * dy) / far);
            }
    }
    std::string next_;
    float t_ = 0;
    bool first_ = true, running_ = false, primed_ = false;
};

// The back key leaves as the back control does, unless a dialog is open (it closes first).
}  // namespace

void SelectLevelView::Build() {
    auto scene = ShellViews::BeginScene("SelectLevelCanvas", kSky);
    Node* root = scene.root;
    auto* select = root->AddComponent<SelectLevelController>();
    select->sceneName = "LevelSelect";

    // The picture of the chapter in view, behind the path (it follows the title as the list
    // scrolls), a little darker so that the buttons stand out.
    if (scene.background) scene.background->SetEnabled(false);  // the picture covers the screen
    Node* picture = UiKit::Box("ChapterPicture", root, {640, 1422});
    const Color kShade{0.8f, 0.82f, 0.9f, 1};
    auto* pictureImage = UiKit::AddImage(picture, AssetBundleController::ChapterPicture(0), kShade);
    pictureImage->raycastTarget = false;
    Node* mosaic = UiKit::Box("Mosaic", root, {640, 1422});
    mosaic->AddComponent<RenImg>()->texture2D = pictureImage->sprite;
    auto* reveal = root->AddComponent<MosaicReveal>();
    reveal->picture = eng::HandleOf(pictureImage);
    reveal->mosaic = mosaic->handle();
    reveal->shade = kShade;

    Node* view = UiKit::Stretch("ScrollView", root);
    // Everything under the top bar, whatever the screen's height.
    view->sizeDelta = {0, -120};
    view->anchoredPosition = {0, -60};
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
    list->showChapterPicture = [r = eng::HandleOf(reveal)](const std::string& sprite) {
        if (auto* m = r.get()) m->Show(sprite);
    };
    select->scrollViewLevelSelect = eng::HandleOf(list);

    Node* marker = UiKit::Box("Avata", content, {110, 110});
    UiKit::AddImage(marker, "ring", ShellViews::Gold)->raycastTarget = false;
    marker->SetActive(false);
    select->avata = marker->handle();

    Node* top = UiKit::Box("Top", root, {640, 120}, {0, -60});
    top->anchorMin = top->anchorMax = {0.5f, 1.f};
    UiKit::AddImage(top, "white", Color::FromRGBA8(24, 38, 84));
    // Back home, by touch or by the back key while no dialog is open.
    auto* back = UiKit::MakeButton("BackButton", top, "<", {76, 76}, {-260, 0}, UiKit::Palette::Orange)->node()->AddComponent<ButtonGotoScene>();
    back->sceneIndex = 1;
    back->useScreenFader = true;
    back->useKeyCode = true;
    back->keyCode = "escape";
    UiKit::PictureButton("SettingButton", top, "settings", {60, 60}, {-180, 0})->node()->AddComponent<ButtonSetting>();
    // The title between the settings and "My level".
    eng::Text* title = UiKit::Display(UiKit::Label("ChapterText", top, "", 32, {270, 60}, {-8, 0}, ShellViews::Gold));
    // A soft shadow under the title, copying whatever the title reads.
    eng::Text* shade = UiKit::Display(UiKit::Label("Shade", top, "", 32, {270, 60}, {-6, -3}, Color{0, 0, 0, 0.45f}));
    shade->raycastTarget = false;
    shade->node()->SetSiblingIndex(title->node()->GetSiblingIndex());
    shade->node()->AddComponent<TextFollow>()->textToFollow = eng::HandleOf(title);
    select->chapterText = eng::HandleOf(title);
    select->levelCurrentButton =
        eng::HandleOf(UiKit::MakeButton("LevelCurrentButton", top, UiKit::Tr("select_level_my_level"), {160, 70}, {220, 0}, UiKit::Palette::Green));

    eng::Engine::Instance().AddRoot(std::move(scene.holder));
}
