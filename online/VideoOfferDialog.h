// What the two coins-for-a-video offers share: the offer while a video may be offered, else
// "OUT OF VIDEO" with a count-down that ticks once a second and brings the offer back when the pace
// ends or midnight resets the day's cap.
#pragma once
#include <string>

#include "foundation/ConfigController.h"
#include "foundation/Dialog.h"

namespace eng {
class Text;
}

class VideoOfferDialog : public Dialog {
public:
    eng::Handle<eng::Text> timeText;
    eng::Handle<eng::Node> videoButton, gotItButton;
    eng::Handle<eng::Text> _textInstalling;  // optional
    eng::Handle<eng::Node> icon;

    virtual void UpdateUI();
    void RunTime();
    void RunTimeFullCap();

protected:
    void Start() override;
    void OnDestroy() override;
    // The reward type whose pace and cap the offer follows.
    virtual VideoRewardType OfferType() const = 0;
    virtual bool Offered() const = 0;
    // Whether the count-down ends with the pace (true) or at midnight (false).
    virtual bool PaceCountDown() const = 0;
    // Fills title, message, installing text and icon of the offer.
    virtual void ShowOffer() = 0;
    void SetText(eng::Handle<eng::Text>& t, const std::string& s);
    void SetInstalling(bool show, const std::string& text);
    std::string messageFormat_;  // the message as built, used as the format of the offer
};
