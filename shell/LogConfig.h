// The developer panel inside the settings dialog, behind an access code asked once per run:
// cheats (coins, level, VIP level, word-spelling level, today's weekday event, wiping all data),
// switches (remove ads, triple speed, test mode, easy mode, frame counter, logging), the ads
// debugging screen and a diagnostic text about the player's segments and records.
#pragma once
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Button;
class CanvasGroup;
class Text;
class Toggle;
}  // namespace eng

// A one-line text entry: the typed text and the label that shows it. A tap gives it the keys
// (digits, minus, space and backspace) until another entry takes them.
class TextInput : public eng::Component {
public:
    std::string text;
    eng::Handle<eng::Text> label;
    static inline eng::Handle<TextInput> focused;
    void SetText(const std::string& t);
    void Focus() { focused = eng::HandleOf(this); }
    std::string TypeName() const override { return "TextInput"; }

protected:
    void Update() override;
};

// A drop-down's chosen entry.
class EntrySelect : public eng::Component {
public:
    std::vector<std::string> options;
    int value = 0;
    eng::Handle<eng::Text> label;
    void SetValue(int v);
    std::string TypeName() const override { return "EntrySelect"; }
};

class LogConfig : public eng::Component {
public:
    // The developer panel's six-digit access code: the setting WV_DEV_ACCESS_CODE, else the
    // shipped default.
    static inline std::string accessCode = [] {
        const char* v = std::getenv("WV_DEV_ACCESS_CODE");
        return std::string(v && *v ? v : "318274");
    }();
    // The ads SDK's mediation debugging screen; unset: only logged.
    static inline std::function<void()> showMediationDebugger;

    eng::Handle<eng::Node> passCodePanel, contentPanel, logLocalPanel;
    eng::Handle<TextInput> codeIpf, goldIpf, levelIpf, levelVipIpf, grammarIpf;
    eng::Handle<eng::Toggle> removeAdsToggle, timeScaleToggle, testModeToggle, showFPSToggle, easyTestModeToggle,
        enableLogToggle;
    eng::Handle<eng::Button> clearAllDataButton, setGoldButton, codeOkButton, SetLevelButton, SetVipLvButton,
        setGrammarLvButton;
    eng::Handle<EntrySelect> weekdayEventSelect;  // none, leaf, key, letter, word
    eng::Handle<eng::Text> logText, logLocalText;
    eng::Handle<eng::CanvasGroup> canvasGroup;

    std::string _logMessage;
    bool _onRemoveAds = false, _onTimeScale = false, _onTestMode = false, _easyTestMode = false;
    std::vector<eng::Handle<eng::Text>> _texts;
    int shown = 0;  // openings

    virtual void Show();
    void OkPassClick();
    void UpdateAllUI();
    void OnChangeToggleRemoveAds();
    void OnChangeToggleTimeScale();
    void OnChangeToggleTestMode();
    void OnChangeShowFPS();
    void OnChangeEasyTestMode();
    void OnChangeEnableLog();
    void SetGold();
    void SetLevel();
    void OnSetVipLvClick();
    void SetGrammarQuizLv();
    void ClearAllData();
    void SetWeekdayEvent();
    void ShowAdsReview();
    void ShowLogLocalPanel();
    void CloseLogLocalPanel();

    // The unlocked main cursor from a 0-based level index.
    static void SetLevelMaxReached(int levelMax);
    // Today's weekday collect event as the drop-down's entry (0: none).
    static int TodayWeekdayEntry();

    std::string TypeName() const override { return "LogConfig"; }

protected:
    void Start() override;

private:
    void WireButtons();
    void OpenContent();
    void ReloadHome();
};
