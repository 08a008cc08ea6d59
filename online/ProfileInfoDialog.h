// The player's profile: the user id, whether progress is saved to the cloud, butterfly keys,
// tournament places, daily-challenge totals and the current progress; the way into the cloud
// save. Two pages, profile and collection, switched by two tab buttons.
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "foundation/Dialog.h"

namespace eng {
class ScrollRect;
class Text;
}  // namespace eng

class ProfileInfoDialog : public Dialog {
public:
    eng::Handle<eng::Node> scrollRectTransform;
    eng::Handle<eng::ScrollRect> scrollRect;
    eng::Handle<eng::Text> txtUserId;
    eng::Handle<eng::Node> greenTick, redX;
    eng::Handle<eng::Text> key1Text, key2Text, key3Text, top1Text, top2Text, top3Text;
    eng::Handle<eng::Text> textDayPlayDaily, textDailyStreak, textNumGift;
    eng::Handle<eng::Text> currentLevelText, currentCalmnessText, currentStarText;
    eng::Handle<eng::Node> profileSelected, collectionSelected;
    eng::Handle<eng::Text> profileLabel, collectionLabel;
    eng::Handle<eng::Node> profileMenu, collectionMenu, noti;
    std::string userModel;  // kept by UpdateUserModel, not shown
    eng::Vec2 normalSize{560, 700}, normalSizeExtend{560, 820}, ipXSize{560, 760}, ipXSizeExtend{560, 880},
        otherSize{560, 720}, otherSizeExtend{560, 840};

    void InitData(const std::string& userModelIgnored = "");
    void UpdateUserModel(const std::string& model);
    void SetScrollViewSize(bool signInActive);
    void ShowDialogSaveProgress();
    void ShowDialogEditProfile() {}
    void ProfileButtonClicked();
    void CollectionButtonClicked();
    void ShowProfileMenu();
    void ShowCollectionMenu();
    void CheckShowNoti(int, bool);
    void CheckHideNoti(int);
    void Close() override;

    std::string TypeName() const override { return "ProfileInfoDialog"; }

protected:
    void Start() override;
    void OnDisable() override;
};
