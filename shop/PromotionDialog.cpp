/*
 * Fills the promotion dialog from the lists in Const and drives its self-advancing pager. Opening
 * the dialog adapts the header to the screen ratio, clones one link button per app, and gives the
 * pager its points and indicators before the pages are instantiated. A drag, the 5 second timer or
 * a button picks a page index, MoveToPage turns it into a target position, and Update eases the
 * view there. The flags lerp and isRun5s decide whether easing or dragging may act in a frame. A
 * tap on a link or page ends in PromotionController::OpenLink.
 */
#include "shop/PromotionDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/MyLog.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "online/AdsController.h"
#include "shop/PromotionController.h"
#include "shop/ShopAnalytics.h"

namespace {
// The enum's number is the index, so the table must keep the order of GameID: 0 gives "QAB" and 8
// gives "QNU". A number outside 0 to 8 gives an empty text instead of a read past the table.
const char* CodeOf(GameID id) {
    static const char* kCodes[] = {"QAB", "QEJ", "QLO", "QUN", "QAY", "QOB", "QEK", "QYA", "QNU"};
    int i = int(id);
    return i >= 0 && i < 9 ? kCodes[i] : "";
}
// An empty handle, or one that points into another item's tree, fails this test, which is what
// makes Bind look the widget up again.
template <class T>
bool Inside(const eng::Handle<T>& h, const eng::Node* root) {
    auto* c = h.get();
    return c && (c->node() == root || c->node()->IsChildOf(root));
}
// The tolerance is a millionth of the larger value: 0.5 and 0.5000003 count as equal. The tiny
// floor is needed for two zeros, where the relative part is 0 and a strict comparison would fail.
bool Near(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}
}  // namespace

// --- PromotionItem ---

void PromotionItem::Bind() {
    eng::Node* root = node();
    // A handle already inside this item is kept, so a second Init does not search again. Without
    // an "Image" child the item's own node is used; a child that exists but has no image component
    // leaves the handle empty.
    if (!Inside(img, root)) {
        eng::Node* n = root->Find("Image");
        img = eng::HandleOf(n ? n->GetComponent<eng::Image>() : root->GetComponent<eng::Image>());
    }
    if (!Inside(btn, root)) {
        eng::Node* n = root->Find("Button");
        btn = eng::HandleOf(n ? n->GetComponent<eng::Button>() : root->GetComponent<eng::Button>());
    }
    // The title has no fallback to the item's own node; without a "Title" child the handle stays
    // empty and Init_2 leaves the text alone.
    if (!Inside(txt, root)) {
        eng::Node* n = root->Find("Title");
        txt = eng::HandleOf(n ? n->GetComponent<eng::Text>() : nullptr);
    }
}

void PromotionItem::Init(GameID id, const std::string& path) {
    Bind();
    gameId = id;
    node()->SetActive(true);
    if (auto* image = img.get()) {
        // An unknown path leaves the item with the picture it came with, and the miss is only
        // logged.
        if (eng::SpriteRegistry::Default().Find(path) != eng::kNoSprite) {
            image->sprite = path;
            image->color = eng::Color::White();  // the app's own picture, whole and in its own colours
            image->type = eng::Image::Type::Simple;
            image->SetNativeSize();
        } else {
            MyLog::Log("[PROMOTION] no image " + path);
        }
    }
    if (auto* b = btn.get()) {
        // Cleared first, so that a repeated Init cannot make one tap open the store twice. The
        // subscription ends with this item's lifetime because the lambda captures this.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { ClickUrl(); });
    }
}

// Init has to run first: it binds txt to this item's own tree.
void PromotionItem::Init_2(GameID id, const std::string& path, const std::string& text) {
    Init(id, path);
    if (auto* t = txt.get()) t->text = text;
}

void PromotionItem::ClickUrl() {
    if (PromotionController::instance) PromotionController::instance->OpenLink(gameId);
}

// --- SnapScrollRectPromotion ---

void SnapScrollRectPromotion::Awake() { scroll = eng::HandleOf(node()->GetComponent<eng::ScrollRect>()); }

void SnapScrollRectPromotion::Init() {
    screens = int(Const::GAME_PROMOTION.size());
    if (screens != 0) InitPoints(screens);
    // A second Init would otherwise leave two timers running, and the pager would advance twice
    // every 5 seconds.
    CancelInvoke("AutoAdvance");
    InvokeRepeating("AutoAdvance", 5.f, 5.f, [this] { AutoAdvance(); });
}

void SnapScrollRectPromotion::InitPoints(int count) {
    points.assign(size_t(std::max(count, 0)), 0.f);
    // Normalized positions spread evenly from 0 to 1: 5 pages give a step of 0.25 and the points
    // 0, 0.25, 0.5, 0.75 and 1. A single page keeps the point 0, since count - 1 would be a
    // division by zero.
    if (count > 1) {
        stepSize = 1.f / float(count - 1);
        for (int i = 0; i < count; ++i) points[size_t(i)] = stepSize * float(i);
    }
}

void SnapScrollRectPromotion::AutoAdvance() {
    // For one frame the drag handlers and Update stand aside and the pager's own image takes no
    // raycasts, so a finger cannot replace the page chosen here. Easing starts once the flag is
    // cleared.
    isRun5s = true;
    auto* image = node()->GetComponent<eng::Image>();
    if (image) image->raycastTarget = false;
    MoveToPage(indexPos >= screens - 1 ? 0 : indexPos + 1);
    Timer::WaitFrame(this, 1, [this] {
        isRun5s = false;
        if (auto* img = node()->GetComponent<eng::Image>()) img->raycastTarget = true;
    });
}

bool SnapScrollRectPromotion::HasAxis() const { return scroll && (scroll->horizontal || scroll->vertical); }

// Horizontal wins when both axes are on. SetPosition must choose the axis in the same way, or
// easing would read one axis and write the other.
float SnapScrollRectPromotion::Position() const {
    auto* s = scroll.get();
    if (!s) return 0;
    return s->horizontal ? s->horizontalNormalizedPosition() : s->verticalNormalizedPosition();
}

void SnapScrollRectPromotion::SetPosition(float v) {
    auto* s = scroll.get();
    if (!s) return;
    if (s->horizontal)
        s->SetHorizontalNormalizedPosition(v);
    else
        s->SetVerticalNormalizedPosition(v);
}

void SnapScrollRectPromotion::Update() {
    if (!lerp || isRun5s || !scroll) return;
    float pos = Position();
    // Each frame covers a share of the remaining distance, so the motion slows near the target.
    // With elasticity 0.1, speed 10 and a 0.02 s frame the share is 0.02: from 0 towards 0.5 the
    // view moves to 0.01. The clamp at 1 keeps a long frame from overshooting.
    float next = pos + (target - pos) * std::clamp(scroll->elasticity * float(speed) * eng::Time::deltaTime, 0.f, 1.f);
    SetPosition(next);
    if (Near(next, target)) lerp = false;
}

void SnapScrollRectPromotion::OnBeginDrag(eng::PointerEventData&) {
    if (isRun5s) return;
    beginDragTimer = eng::Time::time;
}

void SnapScrollRectPromotion::OnDrag(eng::PointerEventData&) {
    if (isRun5s) return;
    // Easing must stop under the finger, or Update would pull the view back to the old target.
    lerp = false;
}

int SnapScrollRectPromotion::NearestPage(float f) const {
    int best = index;
    float bestDistance = std::numeric_limits<float>::max();
    // The strict comparison keeps the lower page on a tie: with points 0, 0.5 and 1, position 0.25
    // gives page 0. Without points the current index is returned.
    for (size_t i = 0; i < points.size(); ++i)
        if (float d = std::fabs(points[i] - f); d < bestDistance) best = int(i), bestDistance = d;
    return best;
}

// Walks from the current page in the swipe's direction to the first point beyond f, but accepts
// the current page or its neighbour when f is within a fifth of a step. With a step of 0.25, from
// page 1 going forward, f = 0.27 stays on page 1 and f = 0.35 gives page 2.
int SnapScrollRectPromotion::FastSwipePage(float f) const {
    int n = int(points.size());
    float threshold = n >= 2 ? (points[1] - points[0]) * 0.2f : 0.f;
    for (int i = index; i >= 0 && i < n; i += direction) {
        if (std::abs(i - index) <= 1 && std::fabs(points[size_t(i)] - f) < threshold) return i;
        if ((direction == -1 && points[size_t(i)] < f) || (direction == 1 && points[size_t(i)] > f)) return i;
    }
    return direction == 1 ? n - 1 : 0;
}

void SnapScrollRectPromotion::OnEndDrag(eng::PointerEventData&) {
    if (isRun5s) return;
    // A drag of more than 0.15 s settles on the nearest page; a shorter one counts as a swipe.
    if (eng::Time::time - beginDragTimer > 0.15) {
        MoveToPage(HasAxis() ? NearestPage(Position()) : index);
        return;
    }
    // Content moving right brings earlier pages into view, hence -1. The page is chosen 0.1 s
    // later from the position the view has reached by then.
    direction = scroll && scroll->velocity().x > 0 ? -1 : 1;
    Timer::Schedule(this, 0.1f, [this] { MoveToPage(HasAxis() ? FastSwipePage(Position()) : index); });
}

void SnapScrollRectPromotion::MoveToPage(int pageIndex) {
    if (points.empty()) return;
    // The page is limited by screens and by the points, as the two are set separately: 9 screens
    // with 5 points allow page 4 at most.
    int page = std::clamp(pageIndex, 0, std::max(screens, 1) - 1);
    page = std::min(page, int(points.size()) - 1);
    index = indexPos = page;
    lerp = true;
    target = points[size_t(page)];
    UpdateIndicator();
    if (onPageChanged) onPageChanged(index);
    if (scaleItem.enabled) ScaleEffect(index, true);
}

void SnapScrollRectPromotion::SetPage(int pageIndex) {
    if (points.empty()) return;
    int page = std::clamp(pageIndex, 0, int(points.size()) - 1);
    index = indexPos = page;
    // A running ease would carry the view away from the position set below.
    lerp = false;
    target = points[size_t(page)];
    SetPosition(target);
    UpdateIndicator();
    if (onPageChanged) onPageChanged(index);
    if (scaleItem.enabled) ScaleEffect(index, false);
}

void SnapScrollRectPromotion::NextPage() {
    // At the last page the clamp in MoveToPage keeps the view there; only the timer wraps round to
    // page 0.
    MoveToPage(index + 1);
    if (Sound::instance) Sound::instance->PlayButton();
}

void SnapScrollRectPromotion::PreviousPage() {
    MoveToPage(index - 1);
    if (Sound::instance) Sound::instance->PlayButton();
}

void SnapScrollRectPromotion::UpdateIndicator() {
    for (size_t i = 0; i < indicators.size(); ++i)
        if (auto* n = indicators[i].get()) n->SetActive(int(i) == index);
}

void SnapScrollRectPromotion::ScaleEffect(int page, bool animate) {
    eng::Node* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        eng::Node* child = content->GetChild(i);
        float s = i == page ? scaleItem.scaleTo : scaleItem.scaleNormal;
        if (animate)
            eng::Tweens::Scale(child, s, scaleItem.time);
        else
            child->localScale = {s, s, 1};
    }
}

// --- PromotionDialog ---

void PromotionDialog::Start() {
    Dialog::Start();
    // Without the resolution component the ratio is worked out from the screen size.
    auto ratio = ResolutionFixed3D::instance ? ResolutionFixed3D::instance->currRatio
                                             : ResolutionFixed3D::Classify(eng::Screen::width, eng::Screen::height).ratio;
    if (ratio == ResolutionFixed3D::Ratio::RatioOthers || ratio == ResolutionFixed3D::Ratio::RatioIphoneX) {
        if (auto* h = header.get()) h->SetSize({h->size().x, 270});
        if (auto* c = content.get()) {
            // The top edge 270 below the parent's top, the bottom edge where it was.
            float bottom = c->anchoredPosition.y - c->sizeDelta.y * c->pivot.y;
            float top = -270.f;
            // With y = -500, height 800 and pivot 0.5 the bottom edge is -900; the height becomes
            // 630 and y becomes -585, which puts the bottom at -900 again.
            c->sizeDelta.y = top - bottom;
            c->anchoredPosition.y = bottom + c->sizeDelta.y * c->pivot.y;
        }
    }
    if (AdsController::instance) AdsController::instance->HideBanner();
    InitLink();

    auto* scroller = snapScrollRectPromotion.get();
    int count = int(Const::GAME_PROMOTION.size());
    if (scroller) {
        // The count and the emptied lists must be in place before Init, which builds the points
        // that MoveToPage needs.
        scroller->screens = count;
        scroller->games.clear();
        scroller->indicators.clear();
        for (int i = 0; i < count; ++i) {
            eng::Node* copy = indicatorsPreb && indicatorsBlock ? indicatorsPreb->Clone(indicatorsBlock.get()) : nullptr;
            if (!copy) continue;
            copy->SetActive(true);
            if (eng::Node* second = copy->GetChild(1)) scroller->indicators.push_back(second->handle());
        }
        scroller->Init();
        // Opens on the last page, so an untouched pager wraps to page 0 on its first timer tick.
        scroller->MoveToPage(count - 1);
    }

    scrollRectNested.clear();
    eng::Node* view = scroller ? scroller->node() : nullptr;
    // A page fills the paged area (our toast layer is wider than the dialog, so its width would
    // leave each page hanging out of the view); the toast layer only when the area has no size.
    float width = view ? view->size().x : 0.f;
    if (width <= 0) width = Toast::instance ? Toast::instance->node()->size().x : 640.f;
    float height = footer ? footer->size().y : 600.f;
    for (int i = 0; i < count; ++i) {
        GameID id = Const::GAME_PROMOTION[size_t(i)];
        std::string code = CodeOf(id);
        eng::Node* page = contentDic ? eng::Templates::Instantiate("Promotion/" + code + "_promotion_item", contentDic.get())
                                     : nullptr;
        auto* item = page ? page->GetComponent<PromotionItem>() : nullptr;
        // A page that cannot be built leaves its slot empty; later pages keep their place by i and
        // still match the points.
        if (!item) {
            MyLog::LogError("[PROMOTION] no page template for " + code);
            if (page) page->Destroy();
            continue;
        }
        if (scroller) scroller->games.push_back(page->handle());
        page->anchorMin = page->anchorMax = {0, 0.5f};
        page->SetSize({width, height});
        page->anchoredPosition = {width * (float(i) + 0.5f), 0};
        item->Init(id, "Promotion/PromotionSprite/" + code);
        if (auto* t = item->txt.get(); t && size_t(i) < Const::GAME_TITLE.size()) t->text = Const::GAME_TITLE[size_t(i)];
        scrollRectNested.push_back(eng::HandleOf(item));
    }
    // When a page is as wide as the view, the scroll range is count - 1 widths, so the point i /
    // (count - 1) lands exactly on page i.
    if (auto* c = contentDic.get()) c->SetSize({width * float(count), height});
    if (auto* t = title.get()) t->text = kTitle;
}

void PromotionDialog::InitLink() {
    auto* link = game_link.get();
    if (!link || !transContent) return;
    const auto& games = Const::GAME_PROMOTION;
    for (size_t i = 0; i < games.size(); ++i) {
        eng::Node* copy = link->node()->Clone(transContent.get());
        auto* item = copy->GetComponent<PromotionItem>();
        if (!item) continue;
        // Link and title lists shorter than the app list give empty texts rather than a read past
        // their end.
        std::string suffix = i < Const::GAME_PROMOTION_LINK.size() ? Const::GAME_PROMOTION_LINK[i] : "";
        std::string titleText = i < Const::GAME_TITLE.size() ? Const::GAME_TITLE[i] : "";
        item->Init_2(games[i], "Promotion/PromotionSprite/install_" + suffix, titleText);
    }
}

void PromotionDialog::Close() {
    // Undoes the HideBanner call made in Start.
    if (AdsController::instance) AdsController::instance->ShowBanner();
    Dialog::Close();
}
