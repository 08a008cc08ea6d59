// The lucky spin wheel: eight segments, one stored spin per turn, the reward credited before the
// wheel turns, first wins of a day upgrading their segment for the rest of the day, two VIP spins
// a day and ten free spins for every two spin packs bought.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "foundation/Dialog.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Text;
}  // namespace eng

class LuckySpinDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/LuckySpinDialog";
    static constexpr int SEGMENTS = 8;
    static constexpr const char* NO_FLAGS = "0-0-0-0-0-0-0-0";

    // Segment tables, built at construction.
    std::array<float, SEGMENTS> rotateZ{};
    std::array<int, SEGMENTS> listBonus{};
    std::array<int, SEGMENTS> listBonusUpgrade{};
    std::vector<int> listBonusGold;

    // Label templates; "{0}" takes the value, "\n" (two characters) a line break.
    std::string earnStar = kDefaultEarn, earnHint = kDefaultEarn, earnBee = kDefaultEarn, earnPowUp = kDefaultEarn;

    // Raised after each credit of a wheel reward.
    static inline eng::Event<> OnNumSpinChange;
    // The current screen's spin counter: gameplay, else VIP gameplay, else home.
    static void RefreshScreenSpin();

    // --- Template references ---
    eng::Handle<eng::Node> spinRotate;
    std::vector<eng::Handle<eng::Node>> listBonusObject, listBonusObjectUpgrade;
    std::vector<eng::Handle<eng::Text>> textBouns;
    eng::Handle<eng::Button> buttonSpin;
    eng::Handle<eng::Text> buttonSpinText, textSpin;
    eng::Handle<eng::Button> buttonAdsSpin;
    eng::Handle<eng::Animator> spinBlockAnimator;
    eng::Handle<eng::Node> blockSpin, blockBuySpin;
    eng::Handle<eng::Node> buttonBuyInBlockSpin, buttonBuySpinNoSale;
    eng::Handle<eng::Node> blockBonus;
    eng::Handle<eng::Button> btnClaimFree;
    eng::Handle<eng::Text> numSpinSaleText;
    eng::Handle<eng::Button> spinVipButton;
    eng::Handle<eng::Node> spinVipButtonOff;
    eng::Handle<eng::Text> numSpinVipText, timerSpinVip;
    eng::Handle<eng::CanvasGroup> earnBonus;
    eng::Handle<eng::Text> textGoldEarn;
    std::vector<eng::Handle<eng::Node>> goldShows;  // 0 coins, 1 hint, 3 rockets, 4 bees
    eng::Handle<eng::Node> effectUpgrade, confetti;
    std::vector<eng::Handle<eng::Node>> objHasCollider;
    std::vector<eng::Handle<eng::Button>> closeButtons;
    eng::Handle<eng::Node> posMoveGold;
    eng::Handle<eng::Text> titleText, numSpinsTxt, spinAdsText, countdownSpinVip, spinVipText, claimText, textBuySpin;
    std::vector<eng::Handle<eng::Text>> guideRewardBuySpinText, buttonBuySpinText;

    LuckySpinDialog();

    // --- Wheel rules (stored state only) ---
    static int RandomResult();
    // The first-jackpot countdown applied to a drawn segment.
    static int ApplySpecialSpin(int segment);
    static bool IsBonusUpgrade(int i);
    static void SetFirstDayClaimDone(int i);
    int GetValueBonus(int i) const;
    static bool IsCoinSegment(int i);

    // --- Controls ---
    void ClickSpinLucky(bool isFromAd);
    void SpinVip();
    void ClickBuyProduct(bool isSale);
    void OnClaimBonusSpinFree();
    void AddSpinEffectWhenClaim();
    void ShowToastConnectInterNet();
    void Close() override;

    // --- From outside ---
    void VideoRewarded();
    void UpLabelSpin(bool isStart);
    void UpLabel();
    void CountDownTimer();

    bool IsRotating() const { return _isRotating; }
    bool HasSound() const { return _hasSound; }
    int lastResuilt = -1;
    int videoRewarded = 0;  // spins paid by a video in this dialog
    const eng::DateTime& EndDate() const { return endDate; }

    std::string TypeName() const override { return "LuckySpinDialog"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void Update() override;

private:
    static constexpr const char* kDefaultEarn = "You got\n{0}        ";
    const std::string& LabelOf(int segment) const;
    void SpinRotate(int segment);
    void EndOfTurn(int segment);
    void ClosingStep(int segment);
    void ClaimReal(int segment);
    void Claim(int segment);
    void MoveGoldDone();
    void ShowEffectUpgradeBonus(int segment);
    void SetGoldShow(int icon);
    void SetLabelUserNotBuySpin();
    void CheckBeginShopping();
    void SetLanguage();
    void SetCloseButtons(bool on);
    void RefreshCounters();

    bool _isRotating = false;
    bool _hasSound = false;
    int _idResult = 0;
    int _paidValue = -1;  // what the spin in progress paid; the pop-up shows it, not a relabelled segment
    bool canUpgrade = false;
    bool _beginShopping = false;
    int _countSpin = 0;
    bool _isPushRwPopup = false;
    bool _vipTicking = false;
    float _vipTick = 0;
    eng::DateTime endDate;
    bool wasDestroyed = false;
};
