// The notice before the first end-of-level interstitial, with an offer to remove ads. While it is
// the current dialog no interstitial starts.
#pragma once
#include <functional>

#include "engine/Event.h"
#include "foundation/Dialog.h"

class FirstShowInterDialog : public Dialog {
public:
    // Raised once the notice's hiding clip has played: the gameplay controller then runs its
    // quick break and the first interstitial.
    static inline eng::Event<> OnNoticeClosed;

    // The buy button: a toast when ads are already removed, else the remove-ads purchase.
    void ClickBuyProduct();
    void Close() override;
    std::string TypeName() const override { return "FirstShowInterDialog"; }
};
