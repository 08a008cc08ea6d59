// The endless-reward overlay: a short list of rewards, two to a row, all paid by one tap on its
// claim button. It is cloned from the flight service's template, so it finds its widgets by name
// inside its own tree: "Content", "Content/Row<k>", "Content/Gift<slot>" (with an "Amount"
// text) and "Content/Claim".
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/ConfigController.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class AnimEndless : public eng::Cloneable<AnimEndless> {
public:
    static constexpr int SLOTS = 6;

    eng::Handle<eng::Node> content;
    std::array<float, 3> scaleItems{1.3f, 1.3f, 1.3f};
    eng::Handle<eng::Button> btnClaim;
    eng::Handle<eng::CanvasGroup> currentDialog;  // the dialog's screen group, or none
    std::function<void()> callback;
    std::vector<eng::Handle<eng::Node>> lstParents;
    std::vector<eng::Handle<eng::Node>> lstGifts;
    std::vector<eng::Handle<eng::Text>> lstTxtGoldReward;
    std::vector<int> _indexsReward;
    std::vector<int> golds;               // the amount of each reward, in order
    std::vector<TypeReward> typeRewards;  // the kind of each reward, in order

    void Init(std::vector<TypeReward> rewards, std::vector<int> amounts);
    void Claim();

    // The picture slot of a reward kind (hint 0, gold 1, pick-up 2, power-up 3, bee 4, spin 5).
    static int SlotOf(TypeReward type);

    std::string TypeName() const override { return "AnimEndless"; }

private:
    void BindWidgets();
};
