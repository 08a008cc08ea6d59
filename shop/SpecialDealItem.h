// A special-deal card of the shop. Until the shop lands: the rebuild the settlement asks for.
#pragma once
#include "engine/Node.h"

class SpecialDealItem : public eng::Component {
public:
    virtual void Init(int itemId) { lastInit = itemId, ++inits; }
    int inits = 0, lastInit = 0;
    std::string TypeName() const override { return "SpecialDealItem"; }
};
