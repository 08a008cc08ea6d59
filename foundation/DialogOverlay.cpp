/*
 * Drives the alpha of one dim image from the dialog manager's events. Opening a dialog sets the
 * dim at once, and the closing of the last one starts a fade that ends by disabling the image. The
 * fade callbacks reach the image through a handle, so they do nothing once it is gone.
 */
#include "foundation/DialogOverlay.h"

#include "engine/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/DialogController.h"

void DialogOverlay::Awake() {
    Instance = this;
    overlay = eng::HandleOf(node()->GetComponent<eng::Image>());
}

void DialogOverlay::Start() {
    // DialogController sets its instance in its own Awake; without one the layer subscribes to
    // nothing and both tokens stay 0.
    if (auto* dc = DialogController::instance) {
        openedToken_ = dc->onDialogsOpened.Subscribe(lifetime(), [this] { OnDialogOpened(); });
        closedToken_ = dc->onDialogsClosed.Subscribe(lifetime(), [this] { OnDialogClosed(); });
    }
}

void DialogOverlay::OnEnable() {
    sceneToken_ = eng::SceneManager::sceneLoaded().Subscribe(lifetime(), [this](int s) { OnLevelFinishedLoading(s); });
}

void DialogOverlay::OnDisable() { eng::SceneManager::sceneLoaded().Unsubscribe(sceneToken_); }

void DialogOverlay::OnDestroy() {
    if (auto* dc = DialogController::instance) {
        dc->onDialogsOpened.Unsubscribe(openedToken_);
        dc->onDialogsClosed.Unsubscribe(closedToken_);
    }
    if (Instance == this) Instance = nullptr;
}

void DialogOverlay::OnDialogOpened() {
    // A fade still running from the last close would go on lowering the alpha and then disable the
    // image under the new dialog.
    tween.Kill(false);
    if (auto* img = overlay.get()) {
        img->SetEnabled(true);
        img->color.a = 200.f / 255.f;
    }
}

void DialogOverlay::OnDialogClosed() {
    eng::Image* img = overlay.get();
    if (!img) return;
    // Starts from the present alpha, not from the full 200/255, so a half-faded dim does not jump.
    tween = eng::Tweens::FromTo<float>([h = overlay](float a) {
                if (auto* i = h.get()) i->color.a = a;
            }, img->color.a, 0.f, 0.5f)
                .SetTarget(eng::TargetOf(img))
                .OnComplete([this] {
                    if (auto* i = overlay.get()) i->SetEnabled(false);
                    tween = {};
                });
}

void DialogOverlay::CloseOverlay() {
    eng::Image* img = overlay.get();
    if (!img) return;
    // Also stops the fade begun by OnDialogClosed, since that tween has the same image as its
    // target.
    eng::Tweens::KillTweensOf(img);
    eng::Color from = img->color;
    eng::Tweens::FromTo<eng::Color>([h = overlay](eng::Color c) {
        if (auto* i = h.get()) i->color = c;
    }, from, eng::Color::Clear(), 0.25f)
        .SetTarget(eng::TargetOf(img))
        .OnComplete([h = overlay] {
            if (auto* i = h.get()) i->SetEnabled(false);
        });
}

void DialogOverlay::OnLevelFinishedLoading(int) {
    // The alpha can stay as it is, because OnDialogOpened sets both the alpha and the enabled
    // flag.
    if (auto* img = overlay.get()) img->SetEnabled(false);
}
