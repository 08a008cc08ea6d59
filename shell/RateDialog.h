// The star-rating dialog: five stars, then either the store's review flow (five stars) or the
// feedback form with the star count (one to four).
#pragma once
#include <string>
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class RateDialog : public Dialog {
public:
    eng::Handle<eng::Button> rateButton;
    eng::Handle<eng::Text> rateText;
    std::vector<eng::Handle<eng::Button>> starButton;
    std::string starNormalSpr = "star", starSelectSpr = "star";
    eng::Color starNormalColor{0.75f, 0.75f, 0.80f, 1}, starSelectColor{1, 0.80f, 0.25f, 1};
    eng::Handle<eng::Image> btnRateImg;
    int _idStar = -1;

    void StarClick(int id);
    void Rate();
    void Close() override { Dialog::Close(); }

    std::string TypeName() const override { return "RateDialog"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    void UpdateStar();
};

namespace RateDialogView {
inline constexpr const char* PATH = "Dialog/RateDialog";
void Register();  // idempotent
}  // namespace RateDialogView
