// The base of the scene controllers (home, gameplay, level select, VIP gameplay and VIP level
// select): it makes the persistent object once, counts entries into its scene, flushes the store
// when the scene starts, settles rewarded videos once both their reward and close notifications
// have arrived, and gates the banner and the level-gated booster buttons.
#pragma once
#include <string>

#include "engine/Node.h"
#include "foundation/ConfigController.h"

// Keeper of the persistent object: the first one lives and survives scene changes, any later one
// removes its own object.
class DonotDestroyOnLoad : public eng::Component {
public:
    static DonotDestroyOnLoad* Instance() {
        auto* k = instance_.get();
        return k && !k->destroyed() ? k : nullptr;
    }
    std::string TypeName() const override { return "DonotDestroyOnLoad"; }

protected:
    void Awake() override;

private:
    static inline eng::Handle<DonotDestroyOnLoad> instance_;
};

class BaseController : public eng::Component {
public:
    std::string donotDestroyOnLoad;  // template path of the persistent object
    std::string sceneName;
    int numofEnterScene = 0;
    bool _closeDone = false;
    bool _rewardDone = false;

    void HandleRewardedVideoAdsOpened();
    void HandleRewardBasedVideoRewarded();
    void HandleVideoAdsRewardedUserByInterBackUp();
    void RewardedVideoAdsClosed();
    void ResetCallBackReward();
    // Pays the rewarded video recorded in the game state.
    void ExcuteReward();
    void DectectShowBanner();
    // Hides the booster and reward buttons the player has not reached yet (missing ones skipped).
    void CheckOffButton(eng::Node* btnPickUp, eng::Node* btnPowUp, eng::Node* btnReward);

    static const char* NameOf(VideoRewardType type);
    std::string TypeName() const override { return "BaseController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void NoReward(VideoRewardType type);
    int tokens_[4] = {0, 0, 0, 0};
    bool subscribed_ = false;
};
