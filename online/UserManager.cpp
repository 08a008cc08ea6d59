#include "online/UserManager.h"

#include "engine/ui/CanvasScaler.h"
#include "foundation/MyLog.h"
#include "foundation/ResolutionFixed3D.h"
#include "shell/BackGroundController.h"

void UserManager::LoadRatioCanvas() {
    auto* res = ResolutionFixed3D::instance;
    if (!canvasScaler && res && res->canvas) canvasScaler = eng::HandleOf(res->canvas->GetComponent<eng::CanvasScaler>());
    if (auto* scaler = canvasScaler.get()) {
        eng::Vec2 size = scaler->node()->size();
        bool byHeight = res && (res->currRatio == ResolutionFixed3D::Ratio::RatioOthers ||
                                res->currRatio == ResolutionFixed3D::Ratio::RatioIphoneX);
        RatioCanvas = byHeight ? size.y / 1136.f : size.x / 640.f;
    }
    if (BackGroundController::Instance) BackGroundController::Instance->InitCamOrthographicSize(RatioCanvas);
    MyLog::Log("Ratio Canvas: " + std::to_string(RatioCanvas));
}
