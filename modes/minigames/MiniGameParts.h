// The small parts of the trivia: the question asset, the introduction dialog, the relay of the
// wheel's unlock animation and the event number label.
#pragma once
#include <optional>
#include <string>

#include "foundation/Dialog.h"
#include "puzzle/GameLevel.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng
class MiniGameDialog;

// A trivia question: a level whose answer is one word, with the question shown above the board.
struct MiniGameQuestion : GameLevel {
    std::string question;

    static std::optional<MiniGameQuestion> FromJson(std::string_view text);
    // "MiniGame/Questions/Stage_" + landmark + "/Level_" + n; missing or broken: none, logged.
    static std::optional<MiniGameQuestion> Load(int landmark, int number);
    static std::string PathOf(int landmark, int number);
};
using MiniGameQuestionItem = MiniGameQuestion;

class GuideMiniGameDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/GuideMiniGameDialog";
    GuideMiniGameDialog() { showDialogType = ShowDialogType::SCALE_AND_FADE; }
    // Starts the event when it may start, then opens the hub.
    void OnLetsGo();
    std::string TypeName() const override { return "GuideMiniGameDialog"; }
};

class AnimUnlockRay : public eng::Component {
public:
    eng::Handle<eng::Animator> scaleSpin;
    eng::Handle<MiniGameDialog> miniGame;
    // Called by the unlock animation: the wheel spins 0.1 s later.
    void RunAnimSpin();
    void CallBackAfterUnlock() {}
    std::string TypeName() const override { return "AnimUnlockRay"; }
};

class GuideMinigame : public eng::Component {
public:
    eng::Handle<eng::Text> numEventTxt;
    void ChangeNumEvent(const std::string& str);
    std::string TypeName() const override { return "GuideMinigame"; }
};
