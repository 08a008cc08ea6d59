// The two end-of-level dialogs of the daily mode (dialog slot WinDailyPuzzle). No flow opens them
// today: the daily win goes home to the calendar. They pay 10 coins per unit of the butterfly
// counter, then ask for an interstitial, then go home.
#pragma once
#include <functional>
#include <string>

#include "foundation/CurrencyTypes.h"
#include "foundation/Dialog.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

// What both dialogs share: the counters of a finished daily puzzle and the way home.
class WinDailyBase : public Dialog {
public:
    eng::Handle<eng::Text> textEarnGold;
    eng::Handle<eng::Button> collectButton;
    eng::Handle<eng::Node> posStar;  // start of the coin flight

    int GoldEarn() const { return goldEarn; }
    void ClaimAndClose();
    void ClossClick();
    void CloseDialog();

protected:
    // Stores the win: coins owed, played flag, cleared board, achievement and streak counters.
    void RecordWin(bool v2);
    virtual VirtualCurrencyFrom Source() const = 0;
    void OnDestroy() override;
    int goldEarn = 0;
    bool waitingAd_ = false;
    int adToken_ = 0;
};

class WinDaily : public WinDailyBase {
public:
    static inline WinDaily* instance = nullptr;
    eng::Handle<eng::Node> giftBox, pointGift, haloIcon, closeButton, effectShow, giftt;
    eng::Handle<eng::Text> text_Implement, text_buttonCollect, closeAndLoadScene_T;

    void ShowCollectBtn();
    std::string TypeName() const override { return "WinDaily"; }

protected:
    void Awake() override;
    void Start() override;
    VirtualCurrencyFrom Source() const override { return VirtualCurrencyFrom::LEVEL_COMPLETED; }
};

class WinDailyV2 : public WinDailyBase {
public:
    eng::Handle<eng::Text> textMessager;  // its text holds "{0}"
    eng::Handle<eng::Node> GiftAnim;
    std::string TypeName() const override { return "WinDailyV2"; }

protected:
    void Start() override;
    void Update() override {}
    VirtualCurrencyFrom Source() const override { return VirtualCurrencyFrom::DAILY_PUZZLE; }
};
