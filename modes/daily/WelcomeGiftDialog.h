// The welcome gift: a new player low on coins gets 420 coins, offered once per install.
#pragma once
#include "foundation/Dialog.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class WelcomeGiftDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/WelcomeGiftDialog";

    eng::Handle<eng::Button> buttonClaim;
    eng::Handle<eng::Node> posGold;
    eng::Handle<eng::Text> textGoldEarn;
    bool _isClose = false;

    int GOLD_WELLCOME_GIFT() const { return 420; }
    void GOLD_WELLCOME_GIFT(int) {}

    // The level-start rule: main mode, level reached + 1 at most 40, under 100 coins, never shown.
    static bool ShouldOffer();

    void OnWelcomeGiftClick();
    void Close() override;

    std::string TypeName() const override { return "WelcomeGiftDialog"; }

protected:
    void Start() override;
};
