// The countdown chest: length by key, ticking, done and off, the open-now price, pauses, quits
// and restarts.
#include "EventsFixture.h"
#include "foundation/CUtilsPrefsEvents.h"

namespace {

// Drives the hub's countdown through simulated time and checks its state, the stored preferences
// and the calls that listeners receive. Listener registers three callbacks under one owner and
// records what they report. Seconds runs frames, so the countdown ticks; Clock::Move shifts the
// clock with no frames, which imitates time away; StartHub builds a new hub over the same
// preferences, which imitates a restart. The callbacks capture the Listener's address, so it must
// not be copied or moved after Register.
struct Listener {
    std::vector<int> times;
    int done = 0, off = 0;
    // Each Listener makes its own owner, so RemoveListenerEvent can drop one listener and leave
    // the others registered.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    void Register(CollectEventManager* hub) {
        hub->AddListenEvent(owner, [this](int t) { times.push_back(t); }, [this] { ++done; }, [this] { ++off; });
    }
};

class CountdownChestTest : public EventsTest {};

TEST_F(CountdownChestTest, OrangeKeyStartsAFiveMinuteChestThatEndsDone) {
    Prefs::TypeBTFInLevel(1);
    Listener l;
    l.Register(hub);
    EXPECT_EQ(l.off, 1) << "a new listener hears that no chest runs";
    hub->AddEvent(RewardEventType::BUTTERFLY);
    EXPECT_EQ(hub->totalTime, 300);
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::ON);
    // The stored value is elapsed seconds, not time left: 0 at the start, and -1 once the chest is
    // done.
    EXPECT_EQ(CUtils::GeTimeCountDownEvent(), 0);
    EXPECT_EQ(CPlayerPrefs::GetString("ListRewardEventType"), "0");

    // Stopping at half a second keeps the check away from a tick boundary. One second is left
    // after 298.5 s, so 299 have been counted: the first tick comes at about the start, not a full
    // second later.
    Seconds(298.5f);
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::ON);
    ASSERT_FALSE(l.times.empty());
    EXPECT_EQ(l.times.front(), 299);
    EXPECT_EQ(l.times.back(), 1);
    EXPECT_EQ(l.done, 0);
    Seconds(1.f);
    EXPECT_EQ(l.done, 1);
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::DONE);
    EXPECT_EQ(CUtils::GeTimeCountDownEvent(), -1);
    EXPECT_TRUE(hub->IsReadyOpenGift());
    Seconds(5.f);
    EXPECT_EQ(l.done, 1) << "the tick stopped";
}

TEST_F(CountdownChestTest, LengthFollowsTheKeyKind) {
    struct Case { int kind; bool first; int maxLevel; int expected; };
    for (Case c : {Case{1, false, 1, 300}, Case{2, false, 1, 420}, Case{3, false, 1, 600}, Case{0, false, 1, 600},
                   Case{0, true, 60, 600}}) {
        // With an argument these preferences store a value; without one they read it.
        Prefs::TypeBTFInLevel(c.kind);
        Prefs::FirstCountDownEvent(c.first);
        NewestLevel(c.maxLevel);
        // Works out the length from the preferences alone, so no chest has to run here. Kind 0
        // gives 600 in both of its cases, the same as kind 3.
        hub->HandleTotalTime();
        EXPECT_EQ(hub->totalTime, c.expected) << "kind " << c.kind;
    }
}

// The bounds belong to the cheaper price: 120 s costs 1 and 121 s costs 3, 300 costs 3 and 301
// costs 5, 600 costs 5 and 601 costs 10. A negative time left still costs 1.
TEST_F(CountdownChestTest, OpenNowPriceByTimeLeft) {
    hub->AddEvent(RewardEventType::BUTTERFLY);  // elapsed 0 until the first tick
    for (auto [left, price] : {std::pair{121, 3}, {120, 1}, {300, 3}, {301, 5}, {600, 5}, {601, 10}, {-4, 1}}) {
        // While elapsed is 0, the total equals the time left, so setting it picks the price
        // directly. Stepping a frame in this loop could tick and shift the values.
        hub->totalTime = left;
        EXPECT_EQ(hub->GetCoinToOpenReward(), price) << left << " s left";
    }
    hub->OffCountDown();
    EXPECT_EQ(hub->GetCoinToOpenReward(), 1) << "no running chest";
}

TEST_F(CountdownChestTest, SecondKeyAddsNothingAndDoesNotRestart) {
    Prefs::TypeBTFInLevel(1);
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(10.f);
    int left = hub->GetTimeCountDownRemain();
    hub->AddEvent(RewardEventType::BUTTERFLY);
    EXPECT_EQ(hub->GetNumReward(), 1);
    // No frame runs between the two readings, so any difference could only come from the second
    // AddEvent.
    EXPECT_EQ(hub->GetTimeCountDownRemain(), left);
}

TEST_F(CountdownChestTest, PauseShorterThanTheLimitKeepsTheChest) {
    Prefs::TypeBTFInLevel(1);
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(20.5f);
    int left = hub->GetTimeCountDownRemain();
    eng::Engine::Instance().SendPause(true);
    // Pausing writes the elapsed time at once. By the tick pattern of the first test, 20.5 s make
    // 21 ticks, so 279 are left and 21 is stored.
    EXPECT_EQ(CUtils::GeTimeCountDownEvent(), 300 - left);
    eng::Clock::Move(eng::TimeSpan::FromSeconds(200));
    eng::Engine::Instance().SendPause(false);
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::ON);
    // The 200 s away are not charged to the chest; it goes on from where it paused.
    EXPECT_EQ(hub->GetTimeCountDownRemain(), left);
}

TEST_F(CountdownChestTest, LongPauseCancelsTheChestWhateverItsState) {
    for (bool done : {false, true}) {
        // Both rounds share one hub and one set of preferences, so each has to begin with no chest
        // running.
        hub->OffCountDown();
        Prefs::TypeBTFInLevel(1);
        Listener l;
        l.Register(hub);
        hub->AddEvent(RewardEventType::BUTTERFLY);
        if (done) Seconds(301.f);
        ASSERT_EQ(hub->GettateCountDown(), done ? StateCountDown::DONE : StateCountDown::ON);
        // Registering while no chest runs already calls off once, so only the calls after this
        // point belong to the pause.
        int offBefore = l.off;
        eng::Engine::Instance().SendPause(true);
        eng::Clock::Move(eng::TimeSpan::FromSeconds(301));
        eng::Engine::Instance().SendPause(false);
        EXPECT_EQ(hub->GettateCountDown(), StateCountDown::OFF);
        EXPECT_EQ(hub->GetNumReward(), 0) << "the reward is lost";
        EXPECT_EQ(CPlayerPrefs::GetString("ListRewardEventType"), "");
        EXPECT_EQ(l.off, offBefore + 1);
        EXPECT_TRUE(Prefs::FirstCountDownEvent());
    }
}

TEST_F(CountdownChestTest, QuitWhileDoneDropsTheRewardButAKillKeepsIt) {
    Prefs::TypeBTFInLevel(1);
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(301.f);
    ASSERT_TRUE(hub->IsReadyOpenGift());

    // Killed: no quit call; the next start finds the chest ready.
    StartHub();
    // The new hub knows the chest is ready only from the preferences, since the old one was
    // destroyed without a quit call.
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::DONE);
    EXPECT_TRUE(hub->IsReadyOpenGift());

    // Quitting while the chest is done empties the reward list, so the next start has nothing to
    // open. Quitting while it still runs keeps the reward, as the restart test shows.
    eng::Engine::Instance().SendQuit();
    EXPECT_EQ(hub->GetNumReward(), 0);
    StartHub();
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::OFF);
}

TEST_F(CountdownChestTest, RestartResumesWithinTheLimitAndCancelsAfterIt) {
    for (auto [away, resumes] : {std::pair{250, true}, {301, false}}) {
        hub->OffCountDown();
        Prefs::TypeBTFInLevel(1);
        hub->AddEvent(RewardEventType::BUTTERFLY);
        Seconds(30.5f);
        int left = hub->GetTimeCountDownRemain();
        eng::Engine::Instance().SendQuit();
        eng::Clock::Move(eng::TimeSpan::FromSeconds(away));
        // StartHub destroys the old hub and assigns the member again, so a pointer to the hub
        // saved before this call would dangle.
        StartHub();
        if (resumes) {
            EXPECT_EQ(hub->GettateCountDown(), StateCountDown::ON);
            // StartHub runs one frame, so the time left may be the saved value or one second less.
            EXPECT_LE(hub->GetTimeCountDownRemain(), left);
            EXPECT_GE(hub->GetTimeCountDownRemain(), left - 1) << "the first tick may already have run";
        } else {
            EXPECT_EQ(hub->GettateCountDown(), StateCountDown::OFF);
            EXPECT_EQ(hub->GetNumReward(), 0);
        }
    }
}

TEST_F(CountdownChestTest, NewListenerIsBroughtUpToDate) {
    Prefs::TypeBTFInLevel(2);
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(10.5f);
    Listener running;
    running.Register(hub);
    // Registering during a run reports the current time left at once, without waiting for the next
    // tick.
    ASSERT_EQ(running.times.size(), 1u);
    EXPECT_EQ(running.times[0], hub->GetTimeCountDownRemain());

    // 10.5 + 420 s is past the 420 s length of kind 2, so the chest is done before the second
    // listener arrives.
    Seconds(420.f);
    Listener late;
    late.Register(hub);
    EXPECT_EQ(late.done, 1) << "a ready chest calls only the new listener's done";
    EXPECT_EQ(running.done, 1);

    // The listener must go first: removing the only reward turns the chest off, and that call
    // would otherwise reach it too.
    hub->RemoveListenerEvent(running.owner);
    hub->RemoveEvent(RewardEventType::BUTTERFLY);
    EXPECT_EQ(late.off, 1);
    EXPECT_EQ(running.off, 0) << "removed listeners hear nothing";
}

TEST_F(CountdownChestTest, PaidOpeningKeepsTheRewardForTheNextStart) {
    hub->AddEvent(RewardEventType::BUTTERFLY);
    // Three seconds are far short of the shortest length, 300, so the chest cannot have finished
    // by itself.
    Seconds(3.f);
    hub->EndCountDownKeepRewards();
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::OFF);
    EXPECT_EQ(hub->GetNumReward(), 1);
    // The state is off but the reward is still stored, and a start that finds it there makes the
    // chest ready to open.
    StartHub();
    EXPECT_TRUE(hub->IsReadyOpenGift());
}

TEST_F(CountdownChestTest, StoredListTokens) {
    CPlayerPrefs::SetString("ListRewardEventType", "0,1");
    // -1 is the mark of a finished chest, so the hub loads the list as ready and starts no
    // countdown.
    CUtils::SeTimeCountDownEvent(-1);
    StartHub();
    EXPECT_EQ(hub->RewardList(), (std::vector<RewardEventType>{RewardEventType::BUTTERFLY, RewardEventType::BUTTERFLY_GOLD}));
    // A token that cannot be read is skipped, and the readable ones around it are kept.
    CPlayerPrefs::SetString("ListRewardEventType", "0,x");
    StartHub();
    EXPECT_EQ(hub->RewardList(), (std::vector<RewardEventType>{RewardEventType::BUTTERFLY}));
}

}  // namespace
