// The word-spelling quiz ("GRAMMAR QUIZ"): multiple-choice cards of a sentence or word with a
// gap, played in a fixed order of 211, earned by main-track progress; a right answer pays 5 coins.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/Dialog.h"
#include "modes/ModesSeam.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Text;
}  // namespace eng

struct WordSpellingQuestion {
    std::string question;  // "_" marks the gap
    std::vector<std::string> answerOptions;  // three, in button order
    int answerIndex = 0;

    static std::optional<WordSpellingQuestion> FromJson(std::string_view text);
    // "MiniGame/WordSpelling/Question_" + n; missing or broken: none, logged.
    static std::optional<WordSpellingQuestion> Load(int number);
    static std::string PathOf(int number);
};

// One question card.
class WordSpellingMain : public eng::Component {
public:
    eng::Handle<eng::Animator> animator;  // triggers "hide" and "show"
    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Handle<eng::Text> titleText;
    eng::Handle<eng::Text> questionTxt;
    std::vector<eng::Handle<eng::Button>> answerBtns;
    std::vector<eng::Handle<eng::Text>> answerTexts;
    std::vector<eng::Handle<eng::Node>> wrongIcons, correctIcons;

    void SetButtonsInteractable(bool on);
    std::string TypeName() const override { return "WordSpellingMain"; }

protected:
    void Start() override;
};

class WordSpellingHomeDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/WordSpellingHome";  // the slot's first-use path
    static constexpr const char* CARD_TEMPLATE = "MiniGame/WordSpellingCard";
    static inline WordSpellingHomeDialog* Instance = nullptr;

    std::string mainItem = CARD_TEMPLATE;
    eng::Handle<eng::Node> guilde, mainHolder;
    eng::Handle<WordSpellingMain> main, mainNext;
    eng::Handle<eng::Text> guideTxt, btnCloseText, textNext;
    std::string correctSprite = "check", wrongSprite = "cross", defaultSprite = "panel_small";
    std::optional<WordSpellingQuestion> questionData;
    WordSpellingDialogStatus _currentStatus = WordSpellingDialogStatus::HOME;
    std::string dataPath;
    bool isCompleted = false;
    eng::Handle<eng::Node> _canvasMain;
    int countPlay = 0;
    bool _close = false;
    bool isMain = false, isGuide = false;

    // The end-level dialog's and the home screen's word-spelling buttons (EventButton.Init).
    static inline std::function<void()> onRefreshEventButtons;

    void Init(WordSpellingDialogStatus dialogStatus, bool isFirstLaunch);
    void OpenWordSpellingGame();
    void ShowNext();
    void Close() override;
    void SetAlphaUIMain(float alpha);
    static int GetNumLevelNextEvent(int levelMaxReached);
    static std::string ParseString(const std::string& str);
    void Correct(int index);
    void Wrong(int index);


    std::string TypeName() const override { return "WordSpellingHomeDialog"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetUI();
    void ResetDefaultUI();
    // Not closing and a question to show (else the dialog closes).
    bool CanFill();
    // Fills a card with the question; `counted` taps add to countPlay.
    void Fill(WordSpellingMain* card, bool counted);
    void UseQuestion();
};
