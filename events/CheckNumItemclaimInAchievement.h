// The badge with the number of things the player can claim (quest steps and lifetime
// achievements), wherever a screen places it.
#pragma once
#include "engine/Node.h"

namespace eng {
class Text;
}

class CheckNumItemclaimInAchievement : public eng::Cloneable<CheckNumItemclaimInAchievement> {
public:
    eng::Handle<eng::Text> textNumBerItemHasClaim;
    eng::Handle<eng::Node> parrent;

    void UpdateUI(bool active, int num);
    std::string TypeName() const override { return "CheckNumItemclaimInAchievement"; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
