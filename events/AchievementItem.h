// The cards of the lifetime tab: give feedback, make a purchase, install one of the maker's
// other apps, and the plain points row. Each shows its task, its claim button or its tick, and
// pays its coins once.
#pragma once
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/Const.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class AchievementItem : public eng::Component {
public:
    eng::Handle<eng::Button> doButton, claimButton;
    eng::Handle<eng::Node> tick, postStartGoldFly;
    eng::Handle<eng::Text> rewardText;
    std::string rewardFormat = "{0}";

    virtual void Claim() {}
    virtual void MoveGoldDone() {}
    void Config_UI(bool isInstall, bool isClaim);
    void CallMoveCoin(int goldEarl);
    static void UpdateNumQuest();
    void GoToPlayGame();
    void GoToPlayDailyPuzzle();
    void SetReward(int coins);

    std::string TypeName() const override { return "AchievementItem"; }

protected:
    void Bind(const eng::Handle<eng::Button>& b, std::function<void()> fn);
};

class ItemFeedback : public AchievementItem {
public:
    int targetNumberFeedback = 1;
    void Claim() override;
    void OnFeedBackClick();
    std::string TypeName() const override { return "ItemFeedback"; }

protected:
    void Start() override;
};

class ItemPurchaseAchievement : public AchievementItem {
public:
    int numberLevelPass = 0, numberLevelTarget = 1;
    void Claim() override;
    void OpenShop();
    std::string TypeName() const override { return "ItemPurchaseAchievement"; }

protected:
    void Start() override;
};

class ItemPromotionAchievement : public AchievementItem {
public:
    GameID gameID = GameID::QAB;
    int numberLevelPass = 0, numberLevelTarget = 1;
    bool isCustomNameAndTitle = false;
    eng::Handle<eng::Image> iconImage;
    eng::Handle<eng::Text> titleText;
    std::string titleAND, iconAND, titleIOS, iconIOS;

    // The app's code ("QAB" ...), as resource paths and achievement keys name it.
    static const char* NameOfGame(GameID id);
    void InitUI();
    bool IsInstallGame() const;
    bool IsClaimAchievement() const;
    void SetClaimAchievement() const;
    void OpenLink();
    void Claim() override;
    std::string TypeName() const override { return "ItemPromotionAchievement"; }

protected:
    void Start() override;
    void OnDestroy() override;
};

class ItemPoints : public AchievementItem {
public:
    void MoveGoldDone() override;
    std::string TypeName() const override { return "ItemPoints"; }

protected:
    void Start() override;
};
