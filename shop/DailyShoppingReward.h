// The shop's free daily scratch card: once a calendar day the player scratches it open for a
// random coin prize (kept stored until it is paid), then it counts down to the next local
// midnight. Also the coin-balance label that follows the wallet.
#pragma once
#include <string>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Node.h"

namespace eng {
class Animator;
class CanvasGroup;
class Image;
class Mask;
class ScrollRect;
class Slider;
class Text;
}  // namespace eng
class ShopDialog;
class Scratch;

class DailyShoppingReward : public eng::Component {
public:
    static constexpr const char* PREF_GOLD = "gold_daily_shopping_reward";

    eng::Handle<eng::Node> rtGoldEarnFree;
    eng::Handle<ShopDialog> shopDialog;
    eng::Handle<eng::Node> objStampUp;
    eng::Handle<Scratch> scratch;
    eng::Handle<eng::Mask> mask;
    eng::Handle<eng::ScrollRect> scrollRect;
    eng::Handle<eng::Node> noti;
    eng::Handle<eng::Slider> scratchNoText;
    eng::Handle<eng::Text> timer;
    eng::Handle<eng::Node> starEffect;
    eng::Handle<eng::Text> goldText;
    eng::Handle<eng::Text> titleText;
    int goldEarn = 0;
    eng::DateTime midnight;
    // How far from the finger the ticket is cleared and how far apart its stamps lie, in the
    // card's own units (the scratch surface works in those of the screen).
    float rubRadius = 55.f, stampSpacing = 24.f;

    void CheckCanEarnStarShopNewDay();
    int SetGoldEarn();
    void OnCompleteScratch(eng::Component* scratchSurface);
    void CountDownTimer();
    void SetView(bool invisible);

    // The prize for a draw r in 0..99 (56 % 10, 30 % 20, 12 % 50, 2 % 100).
    static int PrizeFor(int r);

    std::string TypeName() const override { return "DailyShoppingReward"; }

private:
    void ShowCountdown(float sliderFrom);
    void SetScratchable(bool on);
    void PayPrize();
    // The prize shows through as the ticket is rubbed away.
    void RevealPrize(float share);
    eng::Handle<eng::CanvasGroup> _canvasGroup;
};

// A coin-balance text: counts up on credits and pulses the coin icon on changes.
class CurrencyBallance : public eng::Component {
public:
    eng::Handle<eng::Text> textGold;
    eng::Handle<eng::Node> imageGold;

    void OnBalanceReduce();
    void OnBallanceIncreased(int value);

    std::string TypeName() const override { return "CurrencyBallance"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine CountUp(int value);
    eng::Routine Pulse(float duration);
    void ShowBalance();
    int Shown() const;
    eng::Event<>::Token reduceToken_ = 0;
    eng::Event<int>::Token increaseToken_ = 0;
};
