// The sale entries of the game screens: the sale icon (sale or scratch label), the sale button
// that opens the offer that runs, and the sale-end countdown labels of dialogs and cards.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"
#include "foundation/DialogTypes.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class IconSaleButton : public eng::Component {
public:
    eng::Handle<eng::Node> sale;
    eng::Handle<eng::Node> scratchLabel;
    // The pop-in plays once per visit to the mini game.
    static inline bool isScaleSaleMiniGame = true;

    void Init();
    void ActiveObject(eng::Node* obj, float scale, float duration);
    void ActiveFalseObject(eng::Node* obj, float scale, float duration);

    std::string TypeName() const override { return "IconSaleButton"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSaleLabel();
    int saleToken_ = 0, coinToken_ = 0;
};

class SaleButton : public eng::Component {
public:
    eng::Handle<eng::Button> contentButton;
    eng::Handle<eng::Node> rewardedButton;  // the rewarded-video button's content

    void Init();
    void OnSaleClick();

    std::string TypeName() const override { return "SaleButton"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int saleToken_ = 0;
};

class TextTimeEndSale : public eng::Component {
public:
    DialogType dialogType = DialogType::SaleStarterKit;
    eng::Handle<eng::Text> textTime;

    void Refresh();

    std::string TypeName() const override { return "TextTimeEndSale"; }

protected:
    void Start() override;
};
