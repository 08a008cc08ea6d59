// What the board asks of the game around it that is not built yet or lives in another subsystem
// (dictionary, collected words, extra words, drag input, word preview, events, wallet, ads,
// analytics, daily records). Each call has a plain local default so the board plays on its own;
// the app installs a subclass that forwards to the real components once they exist.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "foundation/Sound.h"

namespace eng {
class Node;
}
class Cell;

class BoardServices {
public:
    virtual ~BoardServices() = default;

    // The installed services (the plain defaults until Install is called).
    static BoardServices& Get();
    static void Install(std::unique_ptr<BoardServices> services);

    // Dictionary: the word (any case) is in the current language's word table.
    virtual bool InDictionary(const std::string& word);

    // Collected-word store.
    virtual void AddToExtraWord(const std::string& word, bool isExtraWord, int world, int subWorld, int level);
    virtual void ClearExtraWordProcess(bool isDaily);
    // Extra words (from the second level on).
    virtual void ProcessExtraWord(const std::string& word);

    // Drag input: `touch` (finger marked down) and `isTouch` (input enabled).
    virtual bool GetTouch();
    virtual void SetTouch(bool on);
    virtual void SetIsTouch(bool on);
    virtual bool HasDragInput();
    virtual void ClearLine();
    // The no-swipe pause before the last-word nudge starts now.
    virtual void ArmEndWordNudge();
    // Wheel letters shrink away.
    virtual void EffectHideLetter();
    // A lost trivia question: the shuffle button stops and fades out.
    virtual void HideShuffleButton();

    // Word preview. Tiles are the preview's letter objects, first remaining first; with no
    // preview the board makes its own.
    virtual std::vector<eng::Node*> PreviewTiles();
    virtual std::string PreviewText();
    virtual void PreviewFadeContent(float delay, bool isExtra);
    virtual void PreviewFadeOut();
    virtual void PreviewShowNotify(const std::string& text, bool isWordLength);
    virtual void PreviewAnimScaleContent();
    virtual void PreviewVibrate();
    virtual void PreviewAnswerColor();
    virtual void PreviewWrongColor();
    // Notice banner at the top of the screen.
    virtual bool NotifyShowing();
    virtual void ShowNotify(const std::string& text, float seconds);

    virtual void PlaySound(Sound::Others effect);
    virtual void PlayButtonSound();
    virtual void Haptic() {}

    // Wallet (hint payments; one coin from a star, bee or gold-squirrel cell).
    virtual int GetBalance();
    virtual bool DebitBalance(int amount);
    virtual void CreditBalance(int amount);
    // One coin flies to the header's coins, whose label rises by one when it lands.
    virtual void FlyCoin(eng::Vec3 fromWorld);
    virtual int GetCostHint() { return 100; }
    virtual void ShowSaleHint() {}
    virtual void SpendHintEvent() {}
    virtual void RefreshItemCounters() {}

    // Combos and compliments (the board's Compliment when there is one).
    virtual bool CheckShowCombo();
    virtual void AddAcorn(int n);
    virtual void ResetCombo();
    virtual void ShowCompliment();
    virtual void StopComboEffect();

    // Events fed by found words.
    virtual void QuestFindWords() {}
    virtual void QuestCollectKey() {}
    virtual bool CanClaimWordItem() { return false; }
    virtual void AddItemCollectWord(const std::vector<eng::Vec2>& /*positions*/) {}
    virtual bool HasMoveLeaf() { return false; }
    virtual void AddItemCollectLeaf(const std::vector<eng::Vec2>& /*positions*/) {}
    virtual bool CheckAddLetterWord(const std::string& /*word*/) { return false; }
    virtual void AddItemCollectLetter() {}
    virtual void UpdateWordsGetBrainMaster() {}
    virtual bool CanClaimKeyItem() { return false; }
    virtual void AddKey() {}
    // Butterfly key (absent by default).
    virtual bool HasBtf(int /*level*/) { return false; }
    virtual void SetHasBtfInLevel(bool on) { hasBtfInLevel = on; }
    virtual void ShowKey(int /*level*/, const std::vector<Cell*>& /*cells*/) {}
    virtual void InitShowKey(int /*kind*/, Cell* /*cell*/) {}
    virtual bool HasKeyCell() { return false; }
    virtual bool IsCanCollectKey(int /*line*/) { return false; }
    virtual void CountDownKey(int /*n*/, std::function<void()> done) { if (done) done(); }
    virtual bool HasButterfly() { return false; }
    virtual void MoveBtfToPosInActive() {}
    virtual void CollectKey(Cell* /*cell*/) {}
    // Butterfly garden.
    virtual bool IsShowEventButterGarden() { return false; }
    virtual bool IsCanBuildCocoon() { return false; }
    virtual std::string GetCocoonFlyPrefab() { return "circle"; }
    // A cocoon cell was revealed on a main level (once per cell).
    virtual void CollectCocoon(Cell* /*cell*/) {}

    // Ads and the rewarded-letter offer.
    virtual bool IsInterstitialsReady() { return false; }
    virtual bool IsIntertitialsLoaded() { return false; }
    virtual bool CheckCappingDailyBonusComeback() { return false; }
    virtual bool ShowInterstitialAd(const std::string& /*placement*/) { return false; }

    // Theme and device.
    virtual bool IsBGWhiteNow() { return false; }
    virtual bool IsDeviceLevelLow() { return false; }

    // Analytics.
    virtual void LevelEnd(int attempts, int swipe, int puzzleWord);
    virtual void SendEvent(const std::string& name);

    // Daily puzzle: the opened day's progress string (current language) and collected gifts.
    virtual std::string GetDailyProgress();
    virtual void SetDailyProgress(const std::string& s);
    virtual int GetDailyItemCollected();
    virtual void SetDailyItemCollected(int n);
    virtual bool IsSwipeGuideShowing() { return false; }
    virtual void StopSwipeGuide() {}

    // Trivia: a reveal refills the question clock.
    virtual void RunBackUpTime();

    // Developer auto-play.
    virtual void AutoplayPassLevel() {}

    // State of the plain defaults (the daily progress while no daily-challenge controller runs).
    bool touch = false;
    bool isTouch = true;
    bool hasBtfInLevel = false;
    std::string dailyProgress;
    int dailyItemCollected = 0;
};
