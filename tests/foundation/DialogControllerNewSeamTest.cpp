#include <gtest/gtest.h>

#include "tests/foundation/PrefsFixture.h"

class SaveDataTest : public PrefsFixture {};

TEST_F(SaveDataTest, FirstRequestFlushesAtOnceLaterOnesTwoSecondsAfterTheLast) {
    StartGame();
    dialogs->SaveData(true);
    EXPECT_TRUE(dialogs->onSaveData);
    EXPECT_FALSE(dialogs->IsInvoking("DelaySaveData"));
    dialogs->SaveData(true);
    EXPECT_TRUE(dialogs->IsInvoking("DelaySaveData"));
    eng::Engine::Instance().StepSeconds(1.5f);
    dialogs->SaveData(true);  // pushes the flush back
    eng::Engine::Instance().StepSeconds(1.5f);
    EXPECT_TRUE(dialogs->onSaveData);
    eng::Engine::Instance().StepSeconds(0.6f);
    EXPECT_FALSE(dialogs->onSaveData);
    EXPECT_FALSE(dialogs->IsInvoking("DelaySaveData"));
}
