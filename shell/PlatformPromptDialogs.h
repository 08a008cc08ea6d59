// Four small dialogs in front of platform features: the tracking-consent prompt with its coin
// reward, the notification prompt, the feedback prompt that opens the feedback form and the
// thank-you after feedback. On this build the system parts do nothing: tracking settings do not
// open and tracking is never reported as allowed, so the reward block only shows when the game
// state says the reward is due.
#pragma once
#include "engine/Node.h"
#include "foundation/Dialog.h"

class DialogController;

namespace eng {
class Button;
class Text;
}  // namespace eng

class AllowTrackingDialog : public Dialog {
public:
    static constexpr int REWARD = 100;
    // Paid once: the flag also travels in the cloud save's achievement keys.
    static bool RewardClaimed();
    // The reward is owed: tracking is allowed and the reward not yet paid (also when it was
    // allowed in a run that ended before the claim).
    static bool RewardOwed();
    // Opens the prompt with its reward when it is owed and no other dialog shows (the home
    // screen asks); true when it opened.
    static bool OfferReward();
    eng::Handle<eng::Button> allowButton, laterButton, claimBtn;
    eng::Handle<eng::Node> mainBlock, rewardBlock, posMoveGold;
    eng::Handle<eng::Text> numRewardText;
    // The template's message, a format with one placeholder for the reward.

    void Init(bool hasReward);
    void OpenSetting();
    void Claim();
    std::string TypeName() const override { return "AllowTrackingDialog"; }

protected:
    void Start() override;
};

// The settings' entry to the tracking prompt: it opens the prompt over the settings and is
// there only while the tracking reward has not been paid.
class AllowTrackingEntry : public eng::Component {
public:
    void Open();
    std::string TypeName() const override { return "AllowTrackingEntry"; }

protected:
    void Start() override;
};

class NotificationDialog : public Dialog {
public:
    eng::Handle<eng::Button> yesButton, claimButton, closeButton;
    eng::Handle<eng::Node> posMoveGold, gift1, gift2;
    eng::Handle<eng::Text> numText, message2Text;

    void Init();
    void ShowOrOpenSetting() {}
    void Claim() {}
    std::string TypeName() const override { return "NotificationDialog"; }

protected:
    void Start() override;
};

class FeedbackRateDialog : public Dialog {
public:
    void ShowFeedBackRate();
    std::string TypeName() const override { return "FeedbackRateDialog"; }
};

class FeedbackRateDoneDialog : public Dialog {
public:
    std::string TypeName() const override { return "FeedbackRateDoneDialog"; }

protected:
    void Start() override;
};

class FeedBackEvent : public eng::Component {
public:
    void ActiveForm() { node()->SetActive(false); }
    std::string TypeName() const override { return "FeedBackEvent"; }
};

namespace PlatformPromptViews {
// Registers the four templates and puts them into a dialog manager's slots (32, 33, 37, 38).
void RegisterTemplates();
void AssignSlots(DialogController& dialogs);
}  // namespace PlatformPromptViews
