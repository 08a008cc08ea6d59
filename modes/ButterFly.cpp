/*
 * Starts the shrink, sound and label refresh together; removal waits .2 seconds so the .15 second
 * tween can finish.
 */
#include "modes/ButterFly.h"

#include "engine/tween/NodeTweens.h"
#include "foundation/Sound.h"

void ButterFly::OnMoveComplete() {
    eng::Tweens::Scale(node(), 0.f, .15f);
    if (Sound::instance) Sound::instance->Play(Sound::Others::CoinMove, 1.f);
    if (onRefreshProgress) onRefreshProgress(*this);
    Invoke("Destroy", .2f, [this] { node()->Destroy(); });
}
