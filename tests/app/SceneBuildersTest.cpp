// Every scene of the game built by the app's own scene builders, in-process: each comes up with
// its controller, and nothing it reaches calls a late binding nobody bound.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/LateBinding.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/SelectLevelVipPuzzleController.h"
#include "modes/minigames/TriviaQuestions.h"
#include "level/MainController.h"
#include "puzzle/LevelPacks.h"
#include "shell/BackGroundController.h"
#include "shell/HomeController.h"
#include "shell/Loading.h"
#include "shell/SelectLevelController.h"

namespace {

// Loads scenes 0 to 6 one at a time and checks that each has its controller and runs three seconds
// without reaching an unbound late binding. A table of cases drives this; the controller check is
// a callable because the singletons it reads are set up only by the load. A second test loads the
// trivia scene alone and follows one question into the gameplay controller's level, its answer
// list and the record of played questions.
struct SceneCase {
    int index;
    const char* name;
    std::function<bool()> controllerUp;
};

// The trivia test below uses this fixture through TEST_F, where no parameter is set, so SetUp must
// not call GetParam.
class SceneBuilders : public testkit::AppScenes<::testing::TestWithParam<SceneCase>> {
protected:
    void SetUp() override {
        StartApp("wv_scenebuild");
    }
};

TEST_P(SceneBuilders, BuildsWithItsControllerAndNoUnboundCall) {
    const SceneCase& c = GetParam();
    eng::LogCapture log;
    eng::SceneManager::LoadSceneNow(c.index);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), c.index);
    EXPECT_TRUE(c.controllerUp()) << c.name << " has no controller";
    // A few seconds of the scene: starts, first timers and routines.
    eng::Engine::Instance().StepSeconds(3.f);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(LateBindings::UnboundSoFar().empty()) << c.name << " called " << LateBindings::UnboundSoFar().front();
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.message.find("[Binding]"), std::string::npos) << c.name << ": " << e.message;
}

// Tests are named by index because GoogleTest names take only letters, digits and underscores, and
// a name like "level select" has a space.
INSTANTIATE_TEST_SUITE_P(
    EveryScene, SceneBuilders,
    ::testing::Values(SceneCase{0, "loading", [] { return Loading::Instance != nullptr; }},
                      SceneCase{1, "home", [] { return HomeController::instance != nullptr; }},
                      SceneCase{2, "gameplay", [] { return MainController::instance != nullptr; }},
                      SceneCase{3, "level select", [] { return SelectLevelController::Instance != nullptr; }},
                      SceneCase{4, "trivia", [] {
                                    // Scene 2 is checked by MainController too, so its presence
                                    // alone would not prove trivia; the mini-game controller and
                                    // the play mode do.
                                    auto* mc = MainController::instance;
                                    return mc && mc->miniGameController && ConfigController::instance &&
                                           ConfigController::instance->playMode == PlayMode::MINIGAME;
                                }},
                      SceneCase{5, "VIP play", [] { return MainVipPuzzleController::instance != nullptr; }},
                      SceneCase{6, "VIP select", [] { return SelectLevelVipPuzzleController::Instance() != nullptr; }}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return "Scene" + std::to_string(info.param.index); });

// The trivia scene hands the question of the current landmark to the gameplay controller, which
// lays its answer out as one row; the landmark ends come with the app's question set.
TEST_F(SceneBuilders, TriviaQuestionsReachTheGameplayController) {
    // Set before the load, since the question is chosen for the current landmark.
    CUtils::SetCurrentLandmarkMiniGame(1);
    eng::SceneManager::LoadSceneNow(4);
    ASSERT_NE(DataMiniGame::instance, nullptr) << "the landmark ends live on the app's background";
    EXPECT_EQ(DataMiniGame::instance->dataMiniGames, TriviaQuestions::StageEnds());
    eng::Engine::Instance().StepFrames(2);
    auto* mc = MainController::instance;
    ASSERT_NE(mc, nullptr);
    ASSERT_TRUE(mc->GetGameLevel().has_value()) << "a question of landmark 1 was loaded";
    ASSERT_EQ(mc->listAnswers.size(), 1u);
    const std::string answer = mc->listAnswers[0];
    ASSERT_FALSE(answer.empty());
    ASSERT_EQ(mc->GetGameLevel()->dataGrid.size(), 1u);
    // For n letters the row holds 3n - 1 characters, as n two-character cells with single
    // separators between them would: 5 letters give 14.
    EXPECT_EQ(mc->GetGameLevel()->dataGrid[0].size(), answer.size() * 3 - 1) << "one row, a cell a letter";
    auto played = CUtils::GetLevelDone()[1];
    ASSERT_EQ(played.size(), 1u);
    // Landmark 1 runs from just after the end of landmark 0 to its own end, inclusive: with ends
    // 10 and 20, questions 11 to 20 would pass.
    EXPECT_GE(played[0], TriviaQuestions::StageEnds()[0] + 1);
    EXPECT_LE(played[0], TriviaQuestions::StageEnds()[1]);
}

}  // namespace
