// A whole day of the weekday word event through the game's own objects: the setup on the
// persistent object, answers counted on the newest level, the home button's badge, its dialog,
// the claim with its flight, and the button after the close.
#include "EventScreensFixture.h"
#include "events/AchievementController.h"
#include "events/EventButton.h"
#include "events/EventsBoardServices.h"
#include "events/EventsSetup.h"
#include "events/WeekdayEvent.h"
#include "foundation/MonoUtils.h"
#include "shell/HomeController.h"

namespace {

class EventsScenarioTest : public EventScreensTest {};

TEST_F(EventsScenarioTest, WordEventFromAnswersToAClaimedStep) {
    EventsSetup::AddPersistent(*game);
    EventsSetup::AddPersistent(*game);  // once only
    EXPECT_EQ(game->GetComponents<AchievementController>().size(), 1u);
    EventsSetup::RegisterViews(dc);
    eng::Node* header = eng::Node::Create("MonoUtils");
    header->AddComponent<MonoUtils>();
    Day(2026, 3, 12);  // Thursday
    NewestLevel(45);
    Frames(2);

    // Five answers on the newest level, as the board offers them.
    EventsBoardServices board;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(board.CanClaimWordItem());
        board.AddItemCollectWord({{0, 0}, {10, 0}});
    }
    EXPECT_EQ(Prefs::WeekdayEventNumCollectedItem(), 5);
    EXPECT_EQ(Queued("unlock_event_prize", "game_event_progress"), (std::vector<long long>{1}));

    eng::Node* home = eng::Node::Create("Home");
    auto* homeScreen = home->AddComponent<HomeController>();
    EventButton* button = EventViews::BuildEventButton(home, TypeEvent::COLLECT_WORD);
    homeScreen->eventButtons.push_back(eng::HandleOf(button));
    Frames(1);
    button->Init(false, 0);
    EXPECT_EQ(button->textClaim->text, "1");

    int rockets = Prefs::NumRocket();
    button->OnClick();
    Frames(2);
    auto* d = Current<WeekdayEvent>();
    ASSERT_NE(d, nullptr);
    Seconds(1.7f);
    d->OnClaimClick();
    Seconds(4.f);
    EXPECT_EQ(Prefs::NumRocket(), rockets + 10) << "step 1 of the word event pays 10 rockets";
    EXPECT_EQ(Prefs::WeekdayEventStepCollected(), 1);
    d->CloseDialog();
    Seconds(1.f);
    EXPECT_FALSE(Showing(DialogType::CollectWordDialog));
    EXPECT_FALSE(Active(button->claimLable)) << "the next step needs 20 more";
    EXPECT_TRUE(button->node()->activeSelf());
}

}  // namespace
