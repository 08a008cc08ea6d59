/*
 * Checks the text and icons an end-level reward button takes from the reward chooser, and that it
 * does so only once the gameplay scene is loaded. The chooser is a static hook, installed by the
 * test and reset afterwards.
 */
#include "tests/ads/AdsFixture.h"

#include "engine/ui/Text.h"
#include "online/RewardedButtonLook.h"
#include "online/RewardedVideoDialog.h"

namespace {

class EndLevelButtonLook : public AdsFixture {
protected:
    UIRewardedButton* Make() {
        eng::Node* n = eng::Node::Create("RewardButton");
        // The node stays inactive until its text, icons and bee are assigned, so the component
        // does not wake up with empty references.
        n->SetActive(false);
        auto* b = n->AddComponent<UIRewardedButton>();
        b->txt_reward = eng::HandleOf(eng::Node::Create("Text", n)->AddComponent<eng::Text>());
        for (int i = 0; i < 5; ++i) b->lstObjs.push_back(eng::Handle<eng::Node>(eng::Node::Create("Icon", n)));
        b->beeObj = eng::Handle<eng::Node>(eng::Node::Create("Bee", n));
        n->SetActive(true);
        Frames(1);
        return b;
    }
    void TearDown() override {
        RewardedVideoDialog::endLevelReward = nullptr;
        AdsFixture::TearDown();
    }
};

TEST_F(EndLevelButtonLook, ShowsTheChoosersRewardInTheGameplaySceneOnly) {
    RewardedVideoDialog::endLevelReward = [] {
        return RewardedVideoDialog::EndLevelReward{false, RewardValueType::PICK_UP, "Pick-up", 2};
    };
    auto* outside = Make();
    EXPECT_EQ(outside->txt_reward->text, "");
    eng::SceneManager::Register(2, "Gameplay", [] {});
    eng::SceneManager::LoadSceneNow(2);
    auto* b = Make();
    EXPECT_EQ(b->txt_reward->text, "GET 2");
    // A pick-up lights the icon at index 3 and leaves index 0 dark. The chooser's first field is
    // false, so the bee stays off too.
    EXPECT_TRUE(b->lstObjs[3]->activeSelf());
    EXPECT_FALSE(b->lstObjs[0]->activeSelf());
    EXPECT_FALSE(b->beeObj->activeSelf());
}

}  // namespace
