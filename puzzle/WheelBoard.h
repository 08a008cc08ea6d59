// Joins the letter wheel, its drag input and the word preview to the crossword board: the drag
// input's board hooks call WordRegion, and these board services forward what the board asks of
// the drag input and the preview. The app installs the services (or derives its own from them).
#pragma once
#include <string>

#include "puzzle/BoardServices.h"

class WheelBoardServices : public BoardServices {
public:
    bool GetTouch() override;
    void SetTouch(bool on) override;
    void SetIsTouch(bool on) override;
    bool HasDragInput() override;
    void ClearLine() override;
    void ArmEndWordNudge() override;
    void EffectHideLetter() override;
    void PreviewFadeContent(float delay, bool isExtra) override;
    void PreviewFadeOut() override;
    void PreviewShowNotify(const std::string& text, bool isWordLength) override;
    void PreviewAnimScaleContent() override;
    void PreviewVibrate() override;
    void PreviewAnswerColor() override;
    void PreviewWrongColor() override;
    void Haptic() override;
};

namespace WheelBoard {
// Points the drag input's board hooks at WordRegion.instance (each does nothing while no board exists).
void Connect();
}  // namespace WheelBoard
