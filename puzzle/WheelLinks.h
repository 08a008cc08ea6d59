// What the wheel, the drag input and the word preview ask of parts of the game that live
// elsewhere: the board, the guides, haptics, the letter-collect event, the developer auto-play.
// Each of those assigns its hooks when it starts and clears them when it goes; an empty hook
// reads as "that part is absent" and the wheel carries on without it.
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace WheelLinks {

// The board (WordRegion) as the wheel and the drag input use it.
struct Board {
    std::function<bool(const std::string& word)> CheckAnswer;
    std::function<int()> NumLineWordNotShow;
    std::function<void()> CheckShowEffectEndWord;
    std::function<void(const std::string& word)> Cheat;
    std::function<void()> CheckGameComplete;
    std::function<bool()> CheckLevelComplete;
    std::function<void()> BuildDictionaryCheat;
    std::function<void()> CallHintBySuffleFinalTestMob;
    std::function<int()> CellCount;

    bool Exists() const { return bool(CheckAnswer); }
};

// The tutorial (GuideControllerKV).
struct Guide {
    std::function<std::string()> GetWordToCheat;
    std::function<bool()> IsShowGuide;
    std::function<void()> InvokeGuide;
    std::function<bool()> isGuideToSwipeSquirrel;
    eng::Handle<eng::Node> pointTouch;  // the pointing finger
};

// Developer auto-play: a simulated finger the drag input reads instead of the pointer.
struct AutoPlay {
    std::function<void()> InitDataSwipe;
    eng::Vec3 pointTouchAuto;
};

inline Board board;
inline Guide guide;
inline AutoPlay autoPlay;
// Haptics (iOSHapticFeedback): one tap; whether the platform has feedback generators.
inline std::function<void()> UseHaptic;
inline std::function<bool()> IsHapticSupported;
// The letter-collect event's letter of this level (CollectEventManager.LetterHightLight).
inline std::function<std::string()> LetterHightLight;
// The update prompt is up (DialogControllerNew.UpdateDialogShow).
inline std::function<bool()> UpdateDialogShow;
// The feedback form's overlay is up.
inline std::function<bool()> FeedbackFormShown;
// VIP mode: the index of the word piece that stands on a wheel place (PanVipPuzzle.GetIndexForWord).
inline std::function<int(int place)> GetIndexForWord;

// Forgets every hook (tests, scene teardown).
inline void Reset() {
    board = {};
    guide = {};
    autoPlay = {};
    UseHaptic = nullptr;
    IsHapticSupported = nullptr;
    LetterHightLight = nullptr;
    UpdateDialogShow = nullptr;
    FeedbackFormShown = nullptr;
    GetIndexForWord = nullptr;
}

}  // namespace WheelLinks
