// The word preview under the letter wheel (gameplay scenes only). Until the board lands this is
// the part other screens use: the static instance and SetText.
#pragma once
#include <string>

#include "engine/Node.h"

class TextPreview : public eng::Component {
public:
    static inline TextPreview* instance = nullptr;
    std::string text;
    void SetText(const std::string& textStr) { text = textStr; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
