/*
 * Carries pause, lose and counter requests from the shop to whichever play screen is alive. A hook
 * that is set takes the whole call, so the real screens aren't touched; otherwise a missing
 * controller just skips its step. For the counters the main controller wins over the VIP one, so
 * at most one screen is refreshed.
 */
#include "shop/ShopScreens.h"

#include "level/MainController.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/minigames/MiniGameController.h"
#include "puzzle/WordRegion.h"

namespace ShopScreens {

void PauseMiniGame(bool paused) {
    if (pauseMiniGame)
        pauseMiniGame(paused);
    else if (auto* game = MiniGameController::instance)
        game->SetPause(paused);
}

void LoseMiniGame() {
    if (loseMiniGame) {
        loseMiniGame();
        return;
    }
    if (auto* game = MiniGameController::instance) game->IsCanRun(false);
    if (auto* board = WordRegion::instance) board->AnimLoseMiniGame();
}

void RefreshPlayCounters() {
    if (refreshPlayCounters) {
        refreshPlayCounters();
    } else if (auto* play = MainController::instance) {
        play->RefreshNumberAllItem();
        play->ShowNumberSpins();
    } else if (auto* vip = MainVipPuzzleController::instance) {
        vip->RefreshNumberAllItem();
        vip->ShowNumberSpins();
    }
}

}  // namespace ShopScreens
