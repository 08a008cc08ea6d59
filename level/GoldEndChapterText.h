// The chapter gift's row ("You earn", the amount, the event amount, "coins"), kept centred and as
// wide as its visible parts. It measures one frame late so the texts have their new sizes.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Routine.h"

namespace eng {
class Text;
}

class GoldEndChapterText : public eng::Component {
public:
    eng::Handle<eng::Text> youEarnText, goldValueText, goldEventText, goldLabelText;

    void SetText(const std::string& value);
    void SetTextEvent(const std::string& value, const std::string& valueEvent);
    void Resize();

    std::string TypeName() const override { return "GoldEndChapterText"; }

protected:
    void OnEnable() override;

private:
    void Labels();
    void ResizeLater();
    eng::Routine WaitingEndFrame(std::function<void()> callBack);
};
