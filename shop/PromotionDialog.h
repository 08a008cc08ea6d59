// The promotion dialog: a row of link buttons, one per promoted app, and a horizontally paged
// area with one large page per app that advances by itself every 5 seconds and can be swiped.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/EventSystem.h"
#include "foundation/Const.h"
#include "foundation/Dialog.h"

namespace eng {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace eng

// One link button or one page.
class PromotionItem : public eng::Cloneable<PromotionItem> {
public:
    GameID gameId = GameID::QAB;
    eng::Handle<eng::Image> img;
    eng::Handle<eng::Button> btn;
    eng::Handle<eng::Text> txt;

    void Init(GameID id, const std::string& path);
    void Init_2(GameID id, const std::string& path, const std::string& text);
    void ClickUrl();

    std::string TypeName() const override { return "PromotionItem"; }

private:
    // A copy finds its widgets in its own tree ("Image", "Button", "Title" or on itself).
    void Bind();
};

struct ScaleItemPromotion {
    bool enabled = false;
    float scaleNormal = 1.f;
    float scaleTo = 1.2f;
    float time = 0.3f;
};

class SnapScrollRectPromotion : public eng::Component,
                                public eng::IBeginDragHandler,
                                public eng::IDragHandler,
                                public eng::IEndDragHandler {
public:
    int screens = 0;
    std::vector<float> points;
    float stepSize = 0;
    int speed = 10;
    eng::Handle<eng::ScrollRect> scroll;
    bool lerp = false;
    float target = 0;
    int index = 0, indexPos = 0;
    std::vector<eng::Handle<eng::Node>> indicators;
    std::vector<eng::Handle<eng::Node>> games;
    bool isRun5s = false;
    ScaleItemPromotion scaleItem;
    std::function<void(int)> onPageChanged;
    double beginDragTimer = 0;
    int direction = 1;

    void Init();
    void InitPoints(int count);
    void MoveToPage(int pageIndex);
    void SetPage(int pageIndex);
    void NextPage();
    void PreviousPage();
    void UpdateIndicator();
    // The page a fast swipe lands on from position f.
    int FastSwipePage(float f) const;
    int NearestPage(float f) const;

    void OnBeginDrag(eng::PointerEventData&) override;
    void OnDrag(eng::PointerEventData&) override;
    void OnEndDrag(eng::PointerEventData&) override;

    std::string TypeName() const override { return "SnapScrollRectPromotion"; }

protected:
    void Awake() override;
    void Update() override;

private:
    void AutoAdvance();
    float Position() const;
    void SetPosition(float v);
    void ScaleEffect(int page, bool animate);
    bool HasAxis() const;
};

class PromotionDialog : public Dialog {
public:
    // The maker's name heads the dialog in every language.
    static constexpr const char* kTitle = "Dadud of Marlix";
    eng::Handle<SnapScrollRectPromotion> snapScrollRectPromotion;
    eng::Handle<eng::Node> indicatorsPreb, indicatorsBlock, contentDic, footer;
    eng::Handle<PromotionItem> game_link;
    eng::Handle<eng::Node> transContent, header, content;
    std::vector<eng::Handle<PromotionItem>> scrollRectNested;

    void InitLink();
    void Close() override;

    std::string TypeName() const override { return "PromotionDialog"; }

protected:
    void Start() override;
};
