// The VIP track picker. Its screen arrives with the shop; music already switches on the toggle
// of the selected track while it is open.
#pragma once
#include <vector>

#include "engine/ui/Toggle.h"
#include "foundation/Dialog.h"

struct ItemVipMusic {
    eng::Handle<eng::Toggle> toggleButtonSelect;
};

class VipMusicDialog : public Dialog {
public:
    std::vector<ItemVipMusic> itemVipMusics;
    std::string TypeName() const override { return "VipMusicDialog"; }
};
