// Scene 0: the loading screen. It switches the stored-value cipher on, settles the new-player and
// A/B decisions, shows the logo and then the progress bar, loads the next scene in the background
// (home for a returning player past the first level, gameplay otherwise) and fades into it once
// the device tier's wait is over. It also owns the tracking-consent panel and its stored answer.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace eng {
class Button;
class CanvasGroup;
class CanvasScaler;
class Image;
class Slider;
class Text;
}  // namespace eng

// The tracking-consent answer, stored as JSON under "data_att".
struct DataATT {
    int group = 0;
    bool allowed = false;
    bool allowInSetting = false;
    std::string ToJson() const;
    // Nothing when the text is not such a record.
    static std::optional<DataATT> FromJson(const std::string& text);
};

// A region-consent answer; nothing fills or stores it.
struct DataGDPR {
    bool is_request_in_eea_or_unknown = false;
};

// Keeps its object (its root) alive across scene changes.
class DontDestroyInLoading : public eng::Component {
public:
    std::string TypeName() const override { return "DontDestroyInLoading"; }

protected:
    void Awake() override;
};

class Loading : public eng::Component {
public:
    static inline Loading* Instance = nullptr;
    // Setting: the privacy-policy page.
    static inline std::string privacyPolicyUrl = "https://halvorex.com/privacy";

    eng::Handle<eng::CanvasScaler> canvasScaler;
    eng::Handle<eng::Slider> slider;
    eng::Handle<eng::Node> logoBlock, animLoading, titleGame;
    eng::Handle<eng::Text> userIdText, versionText;
    eng::Handle<eng::Node> contentGroupA, contentGroupB, contentGroupC;
    eng::Handle<eng::Button> allowBtnA, closeBtnA, allowBtnB, closeBtnB, allowBtnC, closeBtnC;
    eng::Handle<eng::Node> allowTrackingDialog;
    eng::Handle<eng::CanvasGroup> canvasGroupLoading;
    // The loading background this scene draws itself, faded with the canvas.
    eng::Handle<eng::Image> loadingBackground;

    std::shared_ptr<eng::AsyncOperation> _asyncOperation;
    float _progress = 0;
    bool _end = false;
    bool _loadScene = false;
    bool _fetchDone = false;
    bool isChecked = false;
    int indexLoadScene = 0;
    bool _isDeviceMedium = false;
    bool _isUserBlocked = false;
    float _timeShowLogo = 1;
    float timeLoad = 0.5f;
    int _groupATT = 0;

    bool LogoShowed() const { return logoShowed_; }

    void Load();
    void LoadGame();
    void OnShowATT();
    void ShowATTGroup1Done();
    void SaveDataATT(bool allow);
    void OnTermsOfServiceClick();
    void OnPrivacyPolicyClick();

    // What the bar shows now.
    float BarValue() const;

    std::string TypeName() const override { return "Loading"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckInitGroup();
    void AskTrackingPrompt(bool logAnswer);
    void ShowTitle();
    eng::Routine FirstPhase();
    eng::Routine Activation();
    void FadeToNextScene();
    void SetBar(float v);
    bool logoShowed_ = true;
};
