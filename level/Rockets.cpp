/*
 * Spends the player's rockets on opening hidden letters, then lets the caller's chain continue.
 * CheckBuildRocket decides whether a volley is due, ShootRocket picks random targets, MoveRocket
 * launches them one by one and MoveRocketToCell flies each and opens its letter. The callback
 * travels with the last rocket; when it lands, the label slides out, progress is saved and the
 * nodes are removed a second later. isShootRocket limits this to one volley until ResetForLevel.
 */
#include "level/Rockets.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/PluginExtension.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/Cell.h"
#include "puzzle/WordRegion.h"
#include "shell/iOSHapticFeedback.h"

namespace {

eng::Node* Make(const std::string& path, const char* fallback, eng::Node* parent) {
    if (eng::Templates::Has(path)) return eng::Templates::Instantiate(path, parent);
    // Without the art a plain marker still flies, so the letters are revealed all the same.
    eng::Node* n = eng::Node::Create(fallback, parent);
    n->sizeDelta = {40, 40};
    // The marker must not catch touches meant for the board beneath it.
    n->AddComponent<eng::Image>()->raycastTarget = false;
    return n;
}

}  // namespace

void Rockets::Awake() {
    if (!instance) instance = this;
}

void Rockets::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Rockets::ResetForLevel() {
    isShootRocket = false;
    rockets.clear();
}

// A volley needs the last level, a board without IsProgress set, no earlier volley in this level
// and at least one rocket in stock.
bool Rockets::HasRocketToShoot() const {
    WordRegion* board = WordRegion::instance;
    return Prefs::IsLastLevel() && board && !board->IsProgress && !isShootRocket && Prefs::NumRocket() > 0;
}

void Rockets::CheckBuildRocket(std::function<void()> callBack) {
    if (!HasRocketToShoot()) {
        if (callBack) callBack();
        return;
    }
    // Set before any animation, so a second call during the flight goes straight to its callback
    // instead of firing again.
    isShootRocket = true;
    auto self = eng::HandleOf(this);
    ShootRocket([self, callBack] {
        auto after = [self, callBack] {
            if (self) {
                if (self->rocketLabel) self->rocketLabel->SetActive(false);
                // The extra second leaves the last firework time to show before its node is
                // destroyed.
                self->Invoke("DestroyRocket", 1.f, [s = self.get()] { s->DestroyRocket(); });
            }
            // Saved after the last landing, when the opened letters are already part of the board.
            if (WordRegion::instance) WordRegion::instance->SaveLevelProgress();
            if (callBack) callBack();
        };
        eng::Node* label = self ? self->rocketLabel.get() : nullptr;
        // No volley flew (too few hidden letters): the chain goes on at once.
        if (!label || !label->activeSelf()) {
            after();
            return;
        }
        eng::Tweens::AnchorPosX(label, 200.f, 0.25f).OnComplete(after);
    });
}

// Expects at least one rocket in stock, which HasRocketToShoot has checked, because the callback
// is carried by the last launch.
void Rockets::ShootRocket(std::function<void()> callBack) {
    if (poolFireWork) poolFireWork->SetActive(true);
    for (auto& n : fireWorkCell)
        if (n) n->SetActive(false);
    iOSHapticFeedback::Instance()->UseHaptic();

    std::vector<eng::Handle<Cell>> cells;
    if (WordRegion* board = WordRegion::instance)
        for (Cell* c : board->LevelCells())
            if (!c->isShown) cells.push_back(eng::HandleOf(c));
    int n = std::min(MAX_ROCKETS, Prefs::NumRocket());
    // Rockets never finish a level: they fire only while more letters are hidden than they take.
    if (n >= int(cells.size())) {
        if (callBack) callBack();
        return;
    }
    // The mask keeps the low 31 bits of the clock, so the seed is never negative.
    SubtractiveRandom rng(int32_t(eng::Clock::UtcNow().Ticks() & 0x7fffffff));
    // A shuffle that swaps each slot with one at or below it. The first n entries then serve as
    // random, distinct targets.
    for (int i = int(cells.size()) - 1; i >= 0; --i) std::swap(cells[i], cells[rng.Next(i + 1)]);

    if (Sound::instance) Sound::instance->Play(Sound::instance->rocketStart);
    if (rocketPanel) rocketPanel->SetActive(true);
    if (textNumRocket) textNumRocket->text = std::to_string(Prefs::NumRocket());
    auto self = eng::HandleOf(this);
    auto start = [self, cells, n, callBack] {
        if (self) self->StartRoutine(self->MoveRocket(cells, n, callBack));
    };
    eng::Node* label = rocketLabel.get();
    if (!label) {
        start();
        return;
    }
    // The label slides in from x 100 to 0 and the launches begin when it arrives; CheckBuildRocket
    // later moves it out to 200.
    label->anchoredPosition = {100.f, label->anchoredPosition.y};
    label->SetActive(true);
    eng::Tweens::AnchorPosX(label, 0.f, 0.25f).OnComplete(start);
}

// The arguments are taken by value because the routine is suspended between launches and
// references could outlive what they point to.
eng::Routine Rockets::MoveRocket(std::vector<eng::Handle<Cell>> cells, int numRocket, std::function<void()> callBack) {
    while (numRocket > 0) {
        int k = numRocket;
        numRocket = k - 1;
        // Targets are taken from slot n - 1 down to 0: with 3 rockets, cells 2, 1 and 0, the last
        // carrying the callback. If that last cell has gone, the callback runs here so the chain
        // does not stall.
        if (Cell* target = cells[k - 1].get()) MoveRocketToCell(target, numRocket == 0 ? callBack : nullptr);
        else if (numRocket == 0 && callBack) callBack();
        // Paid at launch, one rocket at a time, and held at zero or above.
        Prefs::NumRocket(std::max(0, Prefs::NumRocket() - 1));
        if (auto* fa = FirebaseAnalyticsController::instance)
            fa->SpendVirtualCurrency(ItemName::ROCKET, VirtualCurrencyNameType::ROCKET, 1, VirtualCurrencyFrom::NONE, "");
        if (textNumRocket) textNumRocket->text = std::to_string(Prefs::NumRocket());
        // Launches are 0.25 seconds apart and a flight takes 0.75, so several rockets share the
        // air. A volley of 3 lands its last one after about 1.25 seconds.
        co_await eng::WaitForSeconds{0.25f};
    }
}

void Rockets::MoveRocketToCell(Cell* cell, std::function<void()> callBack) {
    eng::Node* parent = rocketPanel ? rocketPanel.get() : node();
    eng::Node* r = Make(rocket, "Rocket", parent);
    rockets.push_back(r->handle());
    r->SetActive(true);
    if (beginPointRocket) r->SetPosition(beginPointRocket->position());
    eng::Vec3 to = cell->node()->position();
    PluginExtension::LookAt2D(r, to.xy(), 0.f);
    // The rocket is sized to the cell: a cell scale of 0.8 gives 1.25 * 0.8 = 1.0.
    float s = 1.25f * cell->node()->localScale.x;
    r->localScale = {s, s, s};
    // Marked as shown at launch, though the letter appears on landing, so code that looks for
    // hidden cells meanwhile does not pick this one.
    cell->isShown = true;
    cell->ChangeAndScaleSpriteCell(0.25f, 0.7f);

    auto self = eng::HandleOf(this);
    auto cellH = eng::HandleOf(cell);
    auto rh = r->handle();
    // The cell or this component may vanish during the flight. The handles let the landing skip
    // what is gone and still run the callback, which comes after ShowAnswer so that the save it
    // leads to includes the letter.
    eng::Tweens::Move(r, to, 0.75f).SetEase(eng::Ease::Linear).OnComplete([self, cellH, rh, callBack] {
        if (rh) rh->SetActive(false);
        Cell* c = cellH.get();
        if (self && c) {
            eng::Node* fw = Make(self->fireWorkBig, "FireWorkBig", self->rocketPanel ? self->rocketPanel.get() : self->node());
            fw->SetPosition(c->node()->position());
            fw->SetActive(true);
            // Kept so that DestroyRocket can remove the firework along with the rockets.
            self->fireWorks.push_back(fw->handle());
        }
        if (Sound::instance) Sound::instance->Play(Sound::instance->rocketDone);
        if (c) c->ShowAnswer(true);
        if (callBack) callBack();
        iOSHapticFeedback::Instance()->UseHaptic();
    });
}

// Rockets were only hidden on landing; here they are really destroyed. Some nodes may already be
// gone, so each handle is tested, and the lists are emptied so a later volley starts clean.
void Rockets::DestroyRocket() {
    if (rocketPanel) rocketPanel->SetActive(false);
    for (auto it = rockets.rbegin(); it != rockets.rend(); ++it)
        if (*it) (*it)->Destroy();
    for (auto it = fireWorks.rbegin(); it != fireWorks.rend(); ++it)
        if (*it) (*it)->Destroy();
    rockets.clear();
    fireWorks.clear();
}

void Rockets::DumpInfo(nlohmann::json& out) const {
    out["isShootRocket"] = isShootRocket;
    out["rockets"] = rockets.size();
}
