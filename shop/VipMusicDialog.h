// The VIP music picker: one toggle item per track, one chosen at a time; choosing a track stores
// it, switches music on and plays it.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "foundation/Dialog.h"

namespace eng {
class Text;
}  // namespace eng
class ButtonMusicToggle;

class ItemVipMusic : public eng::Component {
public:
    int IndexItem = 0;
    eng::Handle<eng::Text> textNameMusic;
    eng::Handle<eng::Toggle> toggleButtonSelect;
    eng::Handle<eng::Node> objectToggleButton;

    void Init(int id, const std::string& nameText, eng::ToggleGroup* group);
    void OnToggleClick(bool isOn);

    std::string TypeName() const override { return "ItemVipMusic"; }

private:
    int toggleToken_ = 0;
};

// One entry of the picker's list: the item's toggle (what the music player turns on for the
// chosen track) and the item itself.
struct ItemVipMusicEntry {
    ItemVipMusicEntry(eng::Handle<eng::Toggle> toggle, eng::Handle<ItemVipMusic> musicItem = {})
        : toggleButtonSelect(std::move(toggle)), item(std::move(musicItem)) {}
    eng::Handle<eng::Toggle> toggleButtonSelect;
    eng::Handle<ItemVipMusic> item;
};

class VipMusicDialog : public Dialog {
public:
    std::vector<ItemVipMusicEntry> itemVipMusics;
    eng::Handle<eng::ToggleGroup> groupMusic;
    eng::Handle<ButtonMusicToggle> musicToggle;

    void Init();
    bool IsHaveSelectedMusic() const;
    void Close() override;

    std::string TypeName() const override { return "VipMusicDialog"; }

protected:
    void Start() override;
};
