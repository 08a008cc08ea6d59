// The extra-word handler of the game screen: a dictionary word that is no answer is collected
// the first time the player ever finds it (it flies to the extra-word button and joins the
// collected-word store); a word found before shows a bubble and shakes the wheel. When enough
// words are collected the extra-word dialog opens to pay for them.
#pragma once
#include <string>

#include "engine/Node.h"

class ExtraWord : public eng::Component {
public:
    static inline ExtraWord* instance = nullptr;

    eng::Handle<eng::Node> content;       // the button's content, shown once the first word is collected
    eng::Handle<eng::Node> existMessage;  // the bubble; its first child is the text
    eng::Handle<eng::Node> imageClaim;    // the reward-ready mark
    eng::Handle<eng::Node> lightEffect;
    eng::Handle<eng::Node> effectWord;    // template of the flying word
    eng::Handle<eng::Node> beginPoint, endPoint;

    bool isMessageShowing = false;
    std::string _currentExistWord;
    // A word found before that the dialogs can point to.
    bool IsExtraWordAlready = false;
    std::string ExtraWordAlready;
    bool IsCloseExtrawordDialog = false;

    // Collected extra words and the number that earns the reward.
    static int Count();
    static int Target();

    void ProcessWorld(const std::string& word);
    void ResetParam();
    void UpdateUI();
    void ShowExtrawordOnClaim();
    void AddNewExtraWord(const std::string& word);
    void ShowMessage();
    void OnTextMoveToComplete();
    void OnClaimed() { UpdateUI(); }
    void OnLightRotateComplete();

    void DumpInfo(nlohmann::json& out) const override;
    std::string TypeName() const override { return "ExtraWord"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FlyWord(const std::string& word);
};
