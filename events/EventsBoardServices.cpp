#include "events/EventsBoardServices.h"

#include "events/AchievementController.h"
#include "events/BTFEventController.h"
#include "events/ButterflyGardenController.h"
#include "events/ButterflyGardenViews.h"
#include "events/CollectEventManager.h"
#include "level/MainController.h"

namespace {
CollectEventManager* Hub() { return CollectEventManager::Instance; }
BTFEventController* Key() { return BTFEventController::Instance; }
}  // namespace

void EventsBoardServices::QuestFindWords() { AchievementController::UpdateProgressQuestDaily(QuestEventDaily::FindWords); }
void EventsBoardServices::UpdateWordsGetBrainMaster() { AchievementController::UpdateWordsGetBrainMaster(); }
bool EventsBoardServices::CanClaimWordItem() { return Hub() && Hub()->CanClaimItemWeekdayEvent(TypeEvent::COLLECT_WORD); }
void EventsBoardServices::AddItemCollectWord(const std::vector<eng::Vec2>& p) { if (Hub()) Hub()->AddItemCollectWord(p); }
bool EventsBoardServices::HasMoveLeaf() { return Hub() && Hub()->HasMoveLeaf(); }
void EventsBoardServices::AddItemCollectLeaf(const std::vector<eng::Vec2>& p) { if (Hub()) Hub()->AddItemCollectLeaf(p); }
bool EventsBoardServices::CheckAddLetterWord(const std::string& w) { return Hub() && Hub()->CheckAddLetterWord(w); }
void EventsBoardServices::AddItemCollectLetter() {
    if (!Hub()) return;
    eng::Node* spot = MainController::instance ? MainController::instance->rectShowEffectLetterCollect.get() : nullptr;
    Hub()->AddItemCollectLetter(spot);
}
bool EventsBoardServices::CanClaimKeyItem() { return Hub() && Hub()->CanClaimItemWeekdayEvent(TypeEvent::COLLECT_KEY); }
void EventsBoardServices::AddKey() { if (Hub()) Hub()->AddKey(); }
int EventsBoardServices::GetCostHint() { return Hub() ? Hub()->GetCostHint() : 100; }
void EventsBoardServices::SpendHintEvent() {
    BoardServices::SpendHintEvent();
    if (Hub()) Hub()->CheckStartHintSaleOnLastHint();
}
bool EventsBoardServices::IsShowEventButterGarden() { return ButterfliesGardenController::IsShowEventButterGarden(); }
bool EventsBoardServices::IsCanBuildCocoon() { return ButterfliesGardenController::IsCanBuildCocoon(); }
std::string EventsBoardServices::GetCocoonFlyPrefab() {
    auto* g = ButterfliesGardenController::instance;
    return g ? g->GetCocoonFlyPrefab() : BoardServices::GetCocoonFlyPrefab();
}
void EventsBoardServices::CollectCocoon(Cell*) { ButterflyGardenViews::TakeCocoon(); }
bool EventsBoardServices::HasBtf(int level) { return Key() && Key()->HasBtf(level); }
void EventsBoardServices::SetHasBtfInLevel(bool on) {
    BoardServices::SetHasBtfInLevel(on);
    if (Key()) Key()->IsHasBtfInLevel = on;
}
void EventsBoardServices::ShowKey(int level, const std::vector<Cell*>& cells) { if (Key()) Key()->ShowKey(level, cells); }
void EventsBoardServices::InitShowKey(int kind, Cell* cell) { if (Key()) Key()->InitShow(kind, cell); }
bool EventsBoardServices::HasKeyCell() { return Key() && bool(Key()->cellContainKey); }
bool EventsBoardServices::IsCanCollectKey(int line) { return Key() && Key()->IsCanCollectKey(line); }
void EventsBoardServices::CountDownKey(int n, std::function<void()> done) {
    if (Key()) Key()->CountDownKey(n, std::move(done));
    else if (done) done();
}
bool EventsBoardServices::HasButterfly() { return Key() && bool(Key()->BTF_CUSTOM); }
void EventsBoardServices::MoveBtfToPosInActive() { if (Key()) Key()->MoveBtfToPosInActive(); }
void EventsBoardServices::CollectKey(Cell*) { if (Key()) Key()->CollectKey(); }
