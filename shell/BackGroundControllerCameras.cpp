/*
 * Sets one shared orthographic size on the current and next background cameras, using 11 as the
 * base when no resolution object exists.
 */
#include "foundation/ResolutionFixed3D.h"
#include "shell/BackGroundController.h"

void BackGroundController::InitCamOrthographicSize(float ratioCanvas) {
    auto* res = ResolutionFixed3D::instance;
    float size = res ? res->GetSizeCam() : 11.f;
    // The canvas ratio is skipped only when the resolution object reports RatioOthers.
    if (!res || res->currRatio != ResolutionFixed3D::Ratio::RatioOthers) size *= ratioCanvas;
    for (auto* cam : {camRenBgCur.get(), camRenBGNext.get()})
        if (cam) cam->orthographicSize = size;
}
