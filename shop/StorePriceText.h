// The price label of a store button: the store's localised price of its product, written once
// the store has finished its initialisation ("Loading" until then). The discount labels read it.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {
class Text;
}

class StorePriceText : public eng::Component {
public:
    std::string productId;
    eng::Handle<eng::Text> text;  // the component's own text when unset
    std::string prefix;           // written before the price, e.g. "10 SPINS FOR "

    // The label's text now: the price, or the loading text before the store is ready; a product
    // the store does not sell shows the loading text too and logs it once.
    std::string PriceNow();

    std::string TypeName() const override { return "StorePriceText"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Write();
    bool written_ = false;
    bool missingLogged_ = false;
};
