// What the board asks of the letter wheel, its drag input and the word preview, forwarded to
// them (LineDrawer, TextPreview); the wheel reaches the board through WheelBoard.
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
