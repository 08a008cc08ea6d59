// The small animation components: the frame player and its completion event, a one-angle turn,
// a pulse stopped half way, scrolling water and the wrapped texture window it draws, the clock
// hands and the mosaic.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/UiKit.h"
#include "engine/anim/Animator.h"
#include "shell/AnimComponents.h"
#include "shell/AnimWidgets.h"

namespace {

// The clock is reset along with the engine because one test pins it to a fixed time.
class AnimComponents : public ::testing::Test {
protected:
    void SetUp() override { testkit::ResetWorld(); }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Clock::Reset();
    }
    static void Step(float s) { eng::Engine::Instance().StepSeconds(s); }
};

TEST_F(AnimComponents, FramePlayerShowsItsStepsThenCallsOnceAndAgainWhenReenabled) {
    eng::Node* n = eng::Node::Create("Player");
    // The node stays inactive while the player is set up, so that activating it starts the play
    // with its frames and step count in place.
    n->SetActive(false);
    auto* sr = n->AddComponent<eng::SpriteRenderer>();
    auto* player = n->AddComponent<AnimationPlayer>();
    player->spriteRenderer = eng::HandleOf(sr);
    player->sprites = {"a", "b", "c"};
    player->timePerFrame = 0.1f;
    // Four steps over three frames show a, b, c and a again, at 0, 0.1, 0.2 and 0.3 seconds.
    player->stepCall = 4;
    int done = 0;
    player->onComplete.Subscribe([&] { ++done; });
    n->SetActive(true);
    EXPECT_EQ(sr->sprite, "a");
    // At 0.35 s the fourth step is showing but its time is not over, so the event has not come. By
    // 0.55 s it has.
    Step(0.35f);
    EXPECT_EQ(sr->sprite, "a") << "the fourth step wraps round to the first frame";
    EXPECT_EQ(done, 0);
    Step(0.2f);
    EXPECT_EQ(done, 1);
    Step(1.f);
    EXPECT_EQ(done, 1) << "once per play";
    // No step to play: the event comes at the first tick, no frame shown.
    player->stepCall = 0;
    // The sprite is emptied so that any frame shown by the new play would be noticed. Switching
    // the node off and on restarts it, and with no steps the event has arrived by the time of the
    // check, without a Step call in between.
    sr->sprite.clear();
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(sr->sprite.empty());
}

TEST_F(AnimComponents, OneAngleIsSetAgainAndAHalfPulseKeepsItsScale) {
    eng::Node* turn = eng::Node::Create("Turn");
    auto* rot = turn->AddComponent<AnimRotate>();
    rot->lstNewRotate = {30};
    rot->speed = 0.2f;
    Step(0.05f);
    EXPECT_FLOAT_EQ(turn->localRotation, 30);
    // The angle is spoilt by hand. With a single entry in the list, the next turn must write 30
    // again, and 0.25 s is longer than the 0.2 set as speed.
    turn->localRotation = 0;
    Step(0.25f);
    EXPECT_FLOAT_EQ(turn->localRotation, 30);

    eng::Node* pulse = eng::Node::Create("Pulse");
    pulse->AddComponent<ScaleObject>();  // +0.2 over 0.5 s
    Step(0.25f);
    float mid = pulse->localScale.x;
    // Half of the time gives about half of the growth, 1 + 0.1. The margin leaves room for whole
    // frames.
    EXPECT_GT(mid, 1.05f);
    EXPECT_LT(mid, 1.15f);
    // Disabling must freeze the scale where it is, neither finishing the pulse nor going back to
    // 1.
    pulse->GetComponent<ScaleObject>()->SetEnabled(false);
    Step(1.f);
    EXPECT_FLOAT_EQ(pulse->localScale.x, mid);
}

TEST_F(AnimComponents, WaterScrollsItsTextureAndTheWindowWrapsAround) {
    eng::Node* canvas = eng::Node::Create("Canvas");
    UiKit::MakeCanvas(*canvas, "UI", 0);
    eng::Node* water = UiKit::Box("Water", canvas, {200, 100});
    auto* raw = water->AddComponent<eng::RawImage>();
    raw->texture = "white";
    auto* scroll = water->AddComponent<Water2D>();
    scroll->scroll = {0.5f, 0};
    Step(1.5f);
    // 0.5 per second for 1.5 s moves the window by 0.75; the tolerance covers the frame steps.
    EXPECT_NEAR(raw->uvRect.x, 0.75f, 0.02f);
    // Drawn: the right quarter of the texture first, then the rest from its left edge.
    raw->uvRect = {0.75f, 0, 1, 1};
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    std::vector<eng::Sprite> pieces;
    // The list can hold other kinds of command; only sprites are taken, in drawing order, which
    // the checks by index rely on.
    for (const auto& c : list.Commands())
        if (auto* s = std::get_if<eng::Sprite>(&c.payload)) pieces.push_back(*s);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FLOAT_EQ(pieces[0].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(pieces[0].uv.w, 0.25f);
    EXPECT_FLOAT_EQ(pieces[0].rect.w, 50);
    EXPECT_FLOAT_EQ(pieces[1].uv.x, 0);
    EXPECT_FLOAT_EQ(pieces[1].uv.w, 0.75f);
    EXPECT_FLOAT_EQ(pieces[1].rect.x, pieces[0].rect.x + 50);
    EXPECT_FLOAT_EQ(pieces[1].rect.w, 150);
    // A window two and a half textures wide repeats the texture across the image.
    raw->uvRect = {0.5f, 0, 2.5f, 1};
    // Building again replaces the list's earlier commands, but the collected pieces have to be
    // cleared by hand.
    eng::UiRenderer::BuildFrame(list);
    pieces.clear();
    for (const auto& c : list.Commands())
        if (auto* s = std::get_if<eng::Sprite>(&c.payload)) pieces.push_back(*s);
    // One whole texture covers 200 / 2.5 = 80. Starting at 0.5, the first piece is half a texture,
    // 40 wide, followed by two whole ones: 40 + 80 + 80 = 200, with no gap at the right edge.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FLOAT_EQ(pieces[0].rect.w, 40);
    EXPECT_FLOAT_EQ(pieces[1].rect.w, 80);
    EXPECT_FLOAT_EQ(pieces[2].uv.w, 1);
    EXPECT_FLOAT_EQ(pieces[2].rect.x + pieces[2].rect.w, pieces[0].rect.x + 200);
}

TEST_F(AnimComponents, ClockHandsShowTheDeviceTime) {
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 15, 40, 0));
    eng::Node* face = eng::Node::Create("Clock");
    auto* clock = face->AddComponent<RenderClockRealTimeNow>();
    clock->kim_gio = eng::Node::Create("Hour", face)->handle();
    clock->kim_phut = eng::Node::Create("Minute", face)->handle();
    Step(0.05f);
    // The hour is used in its 24-hour form: 360 - 15 * 30 = -90, the same direction as the 270 of
    // three o'clock. The forty minutes do not move the hour hand.
    EXPECT_FLOAT_EQ(clock->kim_gio->localRotation, 360 - 15 * 30);
    EXPECT_FLOAT_EQ(clock->kim_phut->localRotation, 360 - 40 * 6);
}

TEST_F(AnimComponents, MosaicCutsThePictureIntoFourHundredCells) {
    eng::Node* canvas = eng::Node::Create("Canvas");
    UiKit::MakeCanvas(*canvas, "UI", 0);
    eng::Node* pic = UiKit::Box("Mosaic", canvas, {400, 200});
    // The texture is assigned before the first step, after which the cells are expected to exist.
    pic->AddComponent<RenImg>()->texture2D = "white";
    Step(0.05f);
    // Twenty columns by twenty rows, so a cell of the 400 x 200 picture is 20 x 10.
    ASSERT_EQ(pic->childCount(), 400);
    eng::Node* last = pic->Find("cell_399");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->sizeDelta, eng::Vec2(20, 10));
    // Cell 399 is column 19 of row 19: 19 * 20 = 380 and 19 * 10 = 190. Its texture window starts
    // at 19 / 20 = 0.95 across, while the vertical coordinate runs the other way and ends at 0.
    EXPECT_EQ(last->anchoredPosition, eng::Vec2(380, 190));
    auto uv = last->GetComponent<eng::RawImage>()->uvRect;
    EXPECT_FLOAT_EQ(uv.x, 0.95f);
    EXPECT_FLOAT_EQ(uv.y, 0) << "the top row of the layout shows the top of the picture";
}

// A slot row lands on the number's digits, from the left, and hides the digits in front of it;
// a second roll starts from where the first stopped.
TEST_F(AnimComponents, SlotRowRollsAndStopsOnTheNumber) {
    eng::Node* canvas = eng::Node::Create("Canvas");
    UiKit::MakeCanvas(*canvas, "UI", 0);
    eng::Node* row = SlotDigits::Build(canvas, 3, {0, 0}, 1);
    auto digits = row->GetComponentsInChildren<SpinNumber>(true);
    ASSERT_EQ(digits.size(), 3u);
    // The digit at the window, read from the strips as the player sees them.
    auto shown = [](SpinNumber* d) {
        for (eng::Node* line : {d->line0.get(), d->line1.get()}) {
            if (!line || !line->activeSelf()) continue;
            for (int i = 0; i < line->childCount(); ++i) {
                eng::Node* label = line->GetChild(i);
                if (std::abs(line->anchoredPosition.y + label->anchoredPosition.y) < 1) return std::stoi(label->name);
            }
        }
        return -1;
    };
    Step(0.05f);
    struct Case {
        int value;
        std::vector<int> expect;  // -1: hidden
    };
    // The cases run on one row without a reset, so order matters: 7 hides the two front digits,
    // and 40 must then bring the middle one back.
    for (const Case& c : {Case{305, {3, 0, 5}}, Case{7, {-1, -1, 7}}, Case{40, {-1, 4, 0}}}) {
        SCOPED_TRACE(c.value);
        SlotDigits::RollTo(row, c.value, 0.3f, 0.2f);
        Step(0.2f);
        // Checked on the last digit shortly after the start; the two seconds that follow are ample
        // for the whole row to stop.
        EXPECT_TRUE(digits[2]->anim->enabled()) << "still rolling";
        Step(2.f);
        for (size_t i = 0; i < 3; ++i) {
            // A hidden digit has no number to compare, so only its inactive state is checked.
            if (c.expect[i] < 0) {
                EXPECT_FALSE(digits[i]->node()->activeSelf()) << i;
                continue;
            }
            EXPECT_TRUE(digits[i]->node()->activeSelf()) << i;
            // A switched-off animation is the sign that the digit has stopped.
            EXPECT_FALSE(digits[i]->anim->enabled()) << i;
            EXPECT_EQ(shown(digits[i]), c.expect[i]) << i;
        }
    }
}

}  // namespace
