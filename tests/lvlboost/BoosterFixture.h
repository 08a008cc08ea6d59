// The board fixture with what the boosters talk to: analytics, the day-cycle keeper (the
// out-of-hints offer), the booster component with its widgets, and board services that count
// acorns and refills of the trivia clock.
#pragma once
#include "board/BoardFixture.h"
#include "level/BoosterViews.h"
#include "level/Boosters.h"
#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shell/DialogControllerNew.h"

struct BoosterServices : FakeServices {
    int acorns = 0, backUpTime = 0;
    void AddAcorn(int n) override { acorns += n; }
    void RunBackUpTime() override { ++backUpTime; }
};

class BoosterTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        auto owned = std::make_unique<BoosterServices>();
        bsvc = owned.get();
        svc = owned.get();
        BoardServices::Install(std::move(owned));
        analytics = config->node()->AddComponent<FirebaseAnalyticsController>();
        analytics->firebaseInitialized = true;
        dialogs = config->node()->AddComponent<DialogControllerNew>();
        boosters = main->node()->AddComponent<Boosters>();
        BoosterViews::Build(canvasNode, boosters);
        main->lockInputUI = eng::Node::Create("LockInputUI", canvasNode)->handle();
        main->lockInputUI->SetActive(false);
        Frames(1);
    }
    void TearDown() override {
        BoardTest::TearDown();
    }
    // Two words that do not cross: CART on the top row, ART on the third (7 cells).
    static GameLevel CartArt() {
        return GameLevel{false, "cart", "cart|art", {"C0|A0|R0|T0", "-|-|-|-", "A1|R1|T1|-"}};
    }
    static size_t Events(std::string_view name) { return plat::AnalyticsRecord::Read(name).size(); }
    int HiddenCount() const {
        int n = 0;
        for (Cell* c : board->LevelCells()) n += c->isShown ? 0 : 1;
        return n;
    }

    BoosterServices* bsvc = nullptr;
    FirebaseAnalyticsController* analytics = nullptr;
    DialogControllerNew* dialogs = nullptr;
    Boosters* boosters = nullptr;
};
