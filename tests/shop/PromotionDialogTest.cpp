/*
 * Exercises the promotion dialog's pager, its links and its layout on tall screens. The dialog is
 * opened through the scene fixture, and its snap-scroll component is then driven in two ways: by
 * stepping time for automatic advances, and by calling the swipe and page methods directly. Page
 * positions are normalized from 0 to 1, so five pages lie 0.25 apart.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "foundation/ResolutionFixed3D.h"
#include "shop/PromotionController.h"
#include "shop/PromotionDialog.h"
#include "ShopSceneFixture.h"
#include "shell/ExternalLinks.h"

namespace {

class PromotionDialogTest : public ShopSceneFixture {
protected:
    PromotionDialog* OpenPromotion() { return dynamic_cast<PromotionDialog*>(Open(DialogType::Promotion)); }
};

TEST_F(PromotionDialogTest, OpensOnTheLastPageAndAdvancesEveryFiveSeconds) {
    PromotionDialog* d = OpenPromotion();
    ASSERT_NE(d, nullptr);
    auto* snap = d->snapScrollRectPromotion.get();
    EXPECT_EQ(snap->points, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(snap->index, 4);
    ASSERT_EQ(snap->indicators.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(snap->indicators[size_t(i)]->activeSelf(), i == 4);
    EXPECT_EQ(d->scrollRectNested.size(), 5u);
    EXPECT_EQ(d->transContent->childCount(), 5);
    EXPECT_EQ(Text(d->title), "Dadud of Marlix");
    StepSeconds(4.5f);
    EXPECT_EQ(snap->index, 0) << "the first advance wraps to page 0";
    StepSeconds(5.f);
    EXPECT_EQ(snap->index, 1);

    std::vector<std::string> opened;
    // Records the address instead of opening it. Reset puts the normal handler back before the
    // local list goes away.
    ExternalLinks::openURL = [&](const std::string& url) { opened.push_back(url); };
    auto* controller = game->AddComponent<PromotionController>();
    Step();
    // The page's place in GAME_PROMOTION selects the game, and that game's value indexes
    // storeLinks, so page order and link order may differ.
    d->scrollRectNested[2]->btn->onClick.Raise();
    EXPECT_EQ(opened, (std::vector<std::string>{PromotionController::storeLinks[int(Const::GAME_PROMOTION[2])]}));
    ExternalLinks::Reset();
    controller->node()->Destroy();
}

TEST_F(PromotionDialogTest, SwipesPickTheirPageAndIgnoreAutomaticAdvances) {
    PromotionDialog* d = OpenPromotion();
    ASSERT_NE(d, nullptr);
    auto* snap = d->snapScrollRectPromotion.get();
    snap->SetPage(2);
    struct Case {
        float position;
        int direction, page;
    } cases[] = {{0.45f, -1, 1}, {0.55f, 1, 3}, {0.48f, -1, 2}, {0.53f, 1, 2}, {1.2f, 1, 4}, {-0.2f, -1, 0}};
    // Every case starts from page 2, at 0.5. A move of 0.05 turns one page in the swipe's
    // direction, while 0.02 or 0.03 falls back to page 2. Positions beyond the ends, 1.2 and -0.2,
    // give the last and first page.
    for (const auto& c : cases) {
        snap->index = 2;
        snap->direction = c.direction;
        EXPECT_EQ(snap->FastSwipePage(c.position), c.page) << c.position;
    }
    // 0.6 is 0.1 from page 2 and 0.15 from page 3.
    EXPECT_EQ(snap->NearestPage(0.6f), 2);
    EXPECT_EQ(snap->NearestPage(0.125f), 0) << "the first of equally near pages";

    // Page numbers outside 0 to 4 are clamped to the nearest end, not wrapped as the automatic
    // advance does.
    snap->MoveToPage(9);
    EXPECT_EQ(snap->index, 4);
    snap->MoveToPage(-3);
    EXPECT_EQ(snap->index, 0);

    snap->isRun5s = true;
    snap->lerp = true;
    eng::PointerEventData e;
    snap->OnDrag(e);
    EXPECT_TRUE(snap->lerp) << "a drag during an automatic advance is ignored";
}

TEST_F(PromotionDialogTest, TallScreensMoveTheHeaderAndContent) {
    auto* fixer = game->AddComponent<ResolutionFixed3D>();
    Step();
    // The ratio has to be forced before the dialog opens, because the layout is checked straight
    // after opening.
    fixer->currRatio = ResolutionFixed3D::Ratio::RatioIphoneX;
    PromotionDialog* d = OpenPromotion();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->header->size().y, 270);
    // Offset of the content's upper edge from its anchor, whatever the pivot. With a pivot of 0.5
    // and a height of 1000, a position of -770 gives -770 + 500 = -270, which matches the header's
    // height.
    float top = d->content->anchoredPosition.y + d->content->sizeDelta.y * (1 - d->content->pivot.y);
    EXPECT_FLOAT_EQ(top, -270);
}

}  // namespace
