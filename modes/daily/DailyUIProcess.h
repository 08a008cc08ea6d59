// The item counter of the daily header: collected gifts of the day over its number of answers.
// A landing butterfly refreshes it.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {
class Canvas;
class Text;
}  // namespace eng

class DailyUIProcess : public eng::Component {
public:
    static inline DailyUIProcess* Instance = nullptr;

    eng::Handle<eng::Canvas> canvasThis;
    eng::Handle<eng::Text> numprocessT;
    eng::Handle<eng::Node> giftBox;
    int word = 0, subWord = 0;
    int numAnswer = 0;
    std::string starTrigger = "TriggerStarDaily";

    int NumAnswer() const { return numAnswer; }
    void UpdateUI();
    // Over the win dialogs and back.
    void SetUpIndicator();
    void SetDownIndicator();

    std::string TypeName() const override { return "DailyUIProcess"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
