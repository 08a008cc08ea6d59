// A layer that covers the whole window even where its canvas keeps a narrower shape (a
// portrait screen shown in a landscape window): dims, faders and full-screen pictures. Each
// frame, before drawing and hit testing, its rect is stretched to the screen's.
#pragma once
#include "engine/Node.h"

namespace eng {

class ScreenCover : public Cloneable<ScreenCover> {
public:
    // Fits every active cover to the screen (the UI refresh calls it once a frame).
    static void FitAll();
    // This node's rect made the screen's, in its parent's space.
    void Fit();
    std::string TypeName() const override { return "ScreenCover"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
