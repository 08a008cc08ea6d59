// The how-to-play dialog: the rules and an animated example word in the player's language.
#pragma once
#include <array>

#include "foundation/Dialog.h"

namespace eng {
class Text;
}

class HowToPlayDialog : public Dialog {
public:
    // The example word by language id (English, French, German).
    static constexpr std::array<const char*, 3> text_one{"W", "M", "W"};
    static constexpr std::array<const char*, 3> text_two{"O", "O", "O"};
    static constexpr std::array<const char*, 3> text_three{"R", "S", "R"};
    static constexpr std::array<const char*, 3> text_four{"D", "T", "T"};

    eng::Handle<eng::Node> contentAnim, traiRen;
    eng::Handle<eng::Text> text_W, text_O, text_R, text_D;
    eng::Handle<eng::Text> text_W_Dish, text_O_Dish, text_R_Dish, text_D_Dish;

    void Close() override;
    std::string TypeName() const override { return "HowToPlayDialog"; }

protected:
    void Start() override;
};
