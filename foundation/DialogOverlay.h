// The shared dim layer under the dialogs: shown when the manager opens a dialog, faded out when
// the last one closes, switched off when a scene has loaded.
#pragma once
#include "engine/Node.h"
#include "engine/tween/Tween.h"

namespace eng {
class Image;
}

class DialogOverlay : public eng::Component {
public:
    static inline DialogOverlay* Instance = nullptr;
    eng::Handle<eng::Image> overlay;
    eng::Tween tween;

    void CloseOverlay();
    void OnDialogOpened();
    void OnDialogClosed();
    void OnLevelFinishedLoading(int scene);

    std::string TypeName() const override { return "DialogOverlay"; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int sceneToken_ = 0;
    int openedToken_ = 0, closedToken_ = 0;
};
