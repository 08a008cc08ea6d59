/*
 * Checks the home button that leads to the wheel, and the ticking sound of the wheel's pointer.
 * The button takes its state from the level, the connection and the stored spin count, and
 * refreshes when an event is raised, so tests that change a value afterwards raise that event
 * themselves. Tests that open the wheel first assign the dialog slots, which DialogController
 * needs to create it. Reachability is global and is restored by the test that turns it off.
 */
#include "tests/events2/SpinFixture.h"

#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "engine/world/Collider2D.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/DialogController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "foundation/Sound.h"

namespace {

class SpinButton : public SpinFixture {
protected:
    // A spin button on the screen, the level cursor on `levelNumber` (as the player counts).
    SpinButtonHome* Make(int levelNumber) {
        config->SetLevelMaxReached(levelNumber - 1);
        eng::Node* n = eng::Node::Create("SpinButton");
        auto* b = n->AddComponent<SpinButtonHome>();
        b->on = eng::Handle<eng::Node>(eng::Node::Create("On", n));
        b->off = eng::Handle<eng::Node>(eng::Node::Create("Off", n));
        eng::Node* badge = eng::Node::Create("Badge", n);
        b->numHint = eng::HandleOf(eng::Node::Create("Num", badge)->AddComponent<eng::Text>());
        // The frame runs after the handles are set, so the button starts with its parts in place.
        Frames(1);
        return b;
    }
    // The parent is what gets shown or hidden; the text node itself only carries the number.
    eng::Node* Badge(SpinButtonHome* b) { return b->numHint->node()->parent(); }
};

TEST_F(SpinButton, BadgeShowsSpinsHeld) {
    // A null text means that the badge is hidden. Counts up to 9 are shown as they are, and 10 or
    // more become "9+".
    const std::pair<int, const char*> cases[] = {{0, nullptr}, {1, "1"}, {9, "9"}, {10, "9+"}, {42, "9+"}};
    auto* b = Make(20);
    for (auto [spins, text] : cases) {
        Prefs::NumLuckySpin(spins);
        // Writing Prefs does not tell the button; the event does.
        LuckySpinDialog::OnNumSpinChange.Raise();
        EXPECT_EQ(Badge(b)->activeSelf(), text != nullptr) << spins;
        if (text) {
            EXPECT_EQ(b->numHint->text, text);
        }
    }
}

TEST_F(SpinButton, OpensFromLevelThirteenAndMarksFirstShowAfterIt) {
    // Level 12 hides the button, 13 shows it without the first-show mark, and 14 shows it and sets
    // the mark.
    const std::tuple<int, bool, bool> cases[] = {{12, false, false}, {13, true, false}, {14, true, true}};
    for (auto [level, shown, firstShow] : cases) {
        // The mark is stored, so it is cleared for each level.
        CUtils::SetFirstShowSpin(false);
        auto* b = Make(level);
        EXPECT_EQ(b->node()->activeSelf(), shown) << level;
        EXPECT_EQ(CUtils::IsFirstShowSpin(), firstShow) << level;
        b->node()->Destroy();
        Frames(1);
    }
}

TEST_F(SpinButton, OfflineShowsTheOffLookAndOnlyToastsOnPress) {
    Prefs::NumLuckySpin(4);
    // Goes offline before the button is made, so that its first refresh already finds no
    // connection.
    eng::WebConfig::SetReachable(false);
    auto* b = Make(20);
    EXPECT_FALSE(b->on->activeSelf());
    EXPECT_TRUE(b->off->activeSelf());
    EXPECT_TRUE(b->numHint->text.empty());  // not refreshed while offline
    // With the slots assigned the wheel could open, so finding no dialog below proves that the
    // press was refused.
    SpinGardenViews::AssignSlots(*DialogController::instance);
    b->OnSpinHomeButtonClick();
    Frames(2);
    EXPECT_EQ(DialogController::instance->GetLuckySpinDialog(), nullptr);
    eng::WebConfig::SetReachable(true);
    // The button follows the event, which then updates both its look and the count held back until
    // now.
    SpinButtonHome::OnInternetConnectionChanged.Raise(true);
    EXPECT_TRUE(b->on->activeSelf());
    EXPECT_EQ(b->numHint->text, "4");
}

TEST_F(SpinButton, PressOpensTheWheelDialog) {
    auto* b = Make(20);
    SpinGardenViews::AssignSlots(*DialogController::instance);
    b->OnSpinHomeButtonClick();
    Frames(2);
    EXPECT_NE(DialogController::instance->GetLuckySpinDialog(), nullptr);
}

TEST_F(SpinButton, TickPlaysOnlyForTaggedPegsWhileTheWheelAllowsSound) {
    game->AddComponent<Sound>();
    SpinGardenViews::AssignSlots(*DialogController::instance);
    eng::Node* pegNode = eng::Node::Create("Peg");
    auto* peg = pegNode->AddComponent<eng::CircleCollider2D>();
    eng::Node* plain = eng::Node::Create("Plain");
    auto* other = plain->AddComponent<eng::CircleCollider2D>();
    // Only this node gets the tag; the plain one has the same collider type, so the tag alone
    // makes the difference.
    pegNode->tag = HapticColliderReward::TICK_TAG;
    auto* tick = eng::Node::Create("Pointer")->AddComponent<HapticColliderReward>();
    Frames(1);
    // Counts the plays recorded by the silent audio backend, so no real sound output is needed.
    auto ticks = [] { return eng::Audio::Silent()->PlaysOf("sounds/spin").size(); };

    size_t before = ticks();
    tick->OnTriggerEnter2D(*peg);  // no wheel dialog is current
    EXPECT_EQ(ticks(), before);

    DialogController::instance->ShowDialog(DialogType::LuckySpin);
    Frames(2);
    auto* d = DialogController::instance->GetLuckySpinDialog();
    ASSERT_NE(d, nullptr);
    Seconds(2);  // the show animation, then 0.1 s
    // Without this the untagged collider could stay silent just because sound is still off.
    ASSERT_TRUE(d->HasSound());
    before = ticks();
    tick->OnTriggerEnter2D(*other);
    EXPECT_EQ(ticks(), before);
    tick->OnTriggerEnter2D(*peg);
    EXPECT_EQ(ticks(), before + 1);
}

}  // namespace
