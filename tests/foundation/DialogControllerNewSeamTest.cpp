/*
 * Checks that save requests are grouped: the first acts at once, the second schedules a delayed
 * flush, and a third leaves that schedule alone.
 */
#include <gtest/gtest.h>

#include "tests/foundation/PrefsFixture.h"

class SaveDataTest : public PrefsFixture {};

TEST_F(SaveDataTest, FirstRequestFlushesAtOnceLaterOnesWithinTwoSeconds) {
    StartGame();
    dialogs->SaveData(true);
    EXPECT_TRUE(dialogs->onSaveData);
    EXPECT_FALSE(dialogs->IsInvoking("DelaySaveData"));
    dialogs->SaveData(true);
    EXPECT_TRUE(dialogs->IsInvoking("DelaySaveData"));
    eng::Engine::Instance().StepSeconds(1.5f);
    dialogs->SaveData(true);  // already due: not pushed back
    // Now 2.1 seconds after the second request; a delay restarted by the third would still be
    // pending.
    eng::Engine::Instance().StepSeconds(0.6f);
    EXPECT_FALSE(dialogs->onSaveData);
    EXPECT_FALSE(dialogs->IsInvoking("DelaySaveData"));
}
