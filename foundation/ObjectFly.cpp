/*
 * Runs the arrival step of a flying object, chosen by objectFlyType. Coins and plain objects
 * shrink and are destroyed, while squirrels and acorns keep their node here.
 */
#include "foundation/ObjectFly.h"

#include "engine/tween/NodeTweens.h"
#include "foundation/Sound.h"
#include "foundation/TweenControl.h"
#include "level/MainController.h"

void ObjectFly::OnMoveComplete() {
    switch (objectFlyType) {
        case ObjectFlyType::GOLD_TO_CELL:
            if (Sound::instance) Sound::instance->Play(Sound::Others::CoinMove, 1.f);
            if (onGoldToCell) onGoldToCell(ObjTransfer.get());
            // After its sound and hook, a coin ends like a plain object.
            [[fallthrough]];
        case ObjectFlyType::NONE:
            eng::Tweens::Scale(node(), 0.f, .15f);
            Invoke("Destroy", .1f, [this] { node()->Destroy(); });
            break;
        case ObjectFlyType::SQUIRREL:
            if (onSquirrelLanded) onSquirrelLanded();
            break;
        case ObjectFlyType::ACORN:
            // For an acorn, Gold carries the amount to add.
            if (MainController::instance) MainController::instance->AddAcorn(Gold);
            {
                eng::Node* n = node();
                // Saved before the pulse, so the node returns to its own size: a scale of 2 goes
                // to 2.2 and back to 2.
                eng::Vec3 rest = n->localScale;
                auto* tc = TweenControl::GetInstance();
                tc->Scale(n, rest * 1.1f, .1f, [n, rest] { TweenControl::GetInstance()->Scale(n, rest, .1f); });
            }
            break;
    }
}
