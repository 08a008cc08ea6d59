/*
 * Carries a level's key from placement to collection or breaking. ShowKey draws a colour and a
 * free cell, while InitShow takes a given colour and cell; both end in PutKeyInCell, which fills
 * cellContainKey and BTF_CUSTOM. IsCanCollectKey, CountDownKey, CollectKey and
 * MoveBtfToPosInActive then work from those handles and currentType_BTF. Flight and breaking are
 * chains of timed callbacks, so each step checks again that its objects still exist.
 */
#include "events/BTFEventController.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/CollectEventManager.h"
#include "level/MainController.h"
#include "puzzle/WordRegion.h"
#include "foundation/ConfigController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "puzzle/Cell.h"

// ------------------------------------------------------------------ key figure

void BtfKey::SetImg(const std::string& dark, const std::string& light) {
    // The sprite goes in before SetNativeSize, because the size is taken from the sprite assigned
    // at that moment.
    if (imgKeyDark) {
        imgKeyDark->sprite = dark;
        imgKeyDark->SetNativeSize();
    }
    if (imgKeyLight) {
        imgKeyLight->sprite = light;
        imgKeyLight->SetNativeSize();
    }
}

// The node parameter is ignored: this starts the animation and the timer, and the movement is left
// to callBack, which is queued even without an animator.
void BtfKey::SetAnimFly(eng::Node*, float time, std::function<void()> callBack) {
    if (animator) {
        animator->speed = 1.5f;
        animator->SetTrigger("key_start");
    }
    Invoke("Fly", time, std::move(callBack));
}

// ------------------------------------------------------------------ controller

void BTFEventController::Awake() {
    if (Instance && Instance != this) {
        // Set before Destroy so that OnDestroy of the surplus copy leaves Instance pointing at the
        // first controller.
        _duplicate = true;
        node()->Destroy();
        return;
    }
    Instance = this;
}

void BTFEventController::Start() {
    // Values given to these two fields before Start are overwritten here.
    LevelStartShowBtf = 15;
    DistanceLvShowBTF = 3;
}

void BTFEventController::OnDestroy() {
    if (!_duplicate && Instance == this) Instance = nullptr;
}

bool BTFEventController::HasBtf(int level) const {
    // With 15 and 3 the levels are 15, 18, 21 and so on; 16 fails because 1 % 3 is 1. A distance
    // of 0 leaves only the start level, and the check before the modulo prevents a division by
    // zero.
    bool onCycle = level == LevelStartShowBtf ||
                   (level > LevelStartShowBtf && DistanceLvShowBTF > 0 && (level - LevelStartShowBtf) % DistanceLvShowBTF == 0);
    if (!onCycle) return false;
    if (MainController::instance && MainController::instance->LevelHasBee) return false;
    return !Prefs::IsShowBTFInLevel();
}

// Gives the starting count for a colour without storing it; the last return covers a value cast
// from outside the enum.
int BTFEventController::SetNumRemain(TYPE_BUTTERFLY type) {
    switch (type) {
        case TYPE_BUTTERFLY::ORANGE_BTF: return 4;
        case TYPE_BUTTERFLY::YELLOW_BTF: return 3;
        case TYPE_BUTTERFLY::VIOLET_BTF: return 2;
    }
    return 4;
}

void BTFEventController::SetConfigByKey(TYPE_BUTTERFLY type) {
    int colour = int(type);
    if (colour < 0 || colour > 2) {
        MyLog::LogError("AO THE");
        Prefs::TypeBTFInLevel(0);
        return;
    }
    // Stored one higher than the enum, which leaves 0 for no type: violet (2) is saved as 3, the
    // form InitShow reads back.
    Prefs::TypeBTFInLevel(colour + 1);
}

void BTFEventController::ShowIntroBtf() {
    if (!Prefs::FirstShowIntroBTFEvent()) Prefs::FirstShowIntroBTFEvent(true);
}

TYPE_BUTTERFLY BTFEventController::GetTypeKey() {
    // Steps to the next colour and wraps, 2 to 0. The second modulo keeps a negative stored value
    // in range: -5 gives -4, then -1, then 2. Each call advances the stored cycle, so read
    // currentType_BTF when only the colour is wanted.
    int colour = ((Prefs::TypeKeyInCell() + 1) % 3 + 3) % 3;
    Prefs::TypeKeyInCell(colour);
    currentType_BTF = TYPE_BUTTERFLY(colour);
    return currentType_BTF;
}

void BTFEventController::ShowKey(int, const std::vector<Cell*>& cells) {
    // Must run before PutKeyInCell, which picks the images from the currentType_BTF set here.
    TYPE_BUTTERFLY colour = GetTypeKey();
    Prefs::NumKeyRemain(SetNumRemain(colour));
    // A chest already running or waiting keeps its length.
    if (!CollectEventManager::Instance || !CollectEventManager::Instance->IsOnEvent()) SetConfigByKey(colour);
    std::vector<Cell*> free;
    for (Cell* c : cells)
        if (c && c->GetTypeCell() == TypeCell::NONE && !c->isShown) free.push_back(c);
    if (free.empty()) return;
    // The modulo brings the draw into the list, for example 4237 with 12 free cells gives index 1.
    // It relies on the empty check above.
    Cell* cell = free[size_t(eng::Random::Range(0, 10000)) % free.size()];
    cell->InitState(TypeCell::BTF);
    PutKeyInCell(cell);
}

// Unlike ShowKey, this neither advances the colour cycle nor resets the remaining count. Any kind
// other than 2 or 3 is taken as orange.
void BTFEventController::InitShow(int kind, Cell* cell) {
    TYPE_BUTTERFLY colour = kind == 3 ? TYPE_BUTTERFLY::VIOLET_BTF
                            : kind == 2 ? TYPE_BUTTERFLY::YELLOW_BTF
                                        : TYPE_BUTTERFLY::ORANGE_BTF;
    currentType_BTF = colour;
    if (!CollectEventManager::Instance || !CollectEventManager::Instance->IsOnEvent()) SetConfigByKey(colour);
    IsHasBtfInLevel = true;
    if (cell) PutKeyInCell(cell);
}

// The cell is dereferenced unchecked; both callers pass a non-null one.
void BTFEventController::PutKeyInCell(Cell* cell) {
    cellContainKey = eng::HandleOf(cell);
    cell->SetTypeCell(TypeCell::BTF);
    eng::Node* made = eng::Templates::Has(keyTemplate) ? eng::Templates::Instantiate(keyTemplate, cell->node()) : nullptr;
    BtfKey* key = made ? made->GetComponent<BtfKey>() : nullptr;
    if (!key) {
        MyLog::LogError("Cell not Instantiate");
        if (made) made->Destroy();
    } else {
        made->SetActive(true);
        made->SetLocalPosition({0, 0, 0});
        switch (currentType_BTF) {
            case TYPE_BUTTERFLY::ORANGE_BTF: key->SetImg(spriteOrgDark, spriteOrgLight); break;
            case TYPE_BUTTERFLY::YELLOW_BTF: key->SetImg(spriteYelDark, spriteYelLight); break;
            case TYPE_BUTTERFLY::VIOLET_BTF: key->SetImg(spriteVolDark, spriteVolLight); break;
        }
        // A handle is captured instead of the pointer, so a key destroyed within the 0.03 seconds
        // is noticed.
        eng::Handle<eng::Node> h = made->handle();
        Timer::Schedule(this, 0.03f, [h] {
            if (!h) return;
            if (auto* canvas = h->GetComponent<eng::Canvas>()) {
                canvas->overrideSorting = true;
                canvas->sortingLayerName = "UI";
                canvas->sortingOrder = 5;
            }
        });
        BTF_CUSTOM = eng::HandleOf(key);
    }
    if (auto* mc = MainController::instance) mc->HidePiggybankAndRemoveAds();
    if (WordRegion::instance) WordRegion::instance->SaveLevelProgress();
}

bool BTFEventController::IsCanCollectKey(int indexLine) const {
    Cell* cell = cellContainKey.get();
    if (!cell) return false;
    if (ConfigController::instance && ConfigController::instance->playMode != PlayMode::MAIN) return false;
    // A cell can belong to several lines, and any of them may collect the key. After CollectKey
    // has reset the handle the answer is false.
    for (int line : cell->indexLineWord)
        if (line == indexLine) return true;
    return false;
}

void BTFEventController::CountDownKey(int numRemain, std::function<void()> callback) {
    // A newer count replaces the running one; only its own callback runs.
    if (_countDown) StopRoutine(_countDown);
    isRunning = true;
    numRemainHandling = numRemain;
    action = std::move(callback);
    _countDown = StartRoutine(CountDownRoutine(numRemain));
}

eng::Routine BTFEventController::CountDownRoutine(int n) {
    eng::Node* counter = nullptr;
    if (BTF_CUSTOM && BTF_CUSTOM->textCountDown) counter = BTF_CUSTOM->textCountDown->node()->parent();
    eng::Handle<eng::Node> counterH = counter ? counter->handle() : eng::Handle<eng::Node>();
    if (counterH) counterH->SetActive(true);
    // Shows the current count and then the one below it: 3, then 2. Each number grows, stays until
    // 0.4 seconds have passed and shrinks in 0.1, about a second in all.
    for (int number : {n, n - 1}) {
        if (counterH) counterH->localScale = {0, 0, 1};
        if (auto* mono = MonoUtils::instance; mono && counterH) mono->ScaleByTime(counterH.get(), {1, 1, 1}, 0.2f);
        co_await eng::NextFrame{};
        if (BTF_CUSTOM && BTF_CUSTOM->textCountDown) BTF_CUSTOM->textCountDown->text = std::to_string(number);
        co_await eng::WaitForSeconds{0.4f};
        if (auto* mono = MonoUtils::instance; mono && counterH) mono->ScaleByTime(counterH.get(), {0, 0, 1}, 0.1f);
        co_await eng::WaitForSeconds{0.1f};
        co_await eng::NextFrame{};
    }
    if (counterH) counterH->SetActive(false);
    // The state is cleared and the action moved out before the call, so the callback can start a
    // new CountDownKey without its action being wiped here.
    isRunning = false;
    _countDown = {};
    auto done = std::move(action);
    action = nullptr;
    if (done) done();
}

void BTFEventController::CollectKey() {
    AchievementController::UpdateProgressQuestDaily(QuestEventDaily::CollectKey);
    MoveBTFToButton();
    // Makes IsCanCollectKey refuse from now on. The colour stays in currentType_BTF, so the total
    // below is stored at once, whether or not the flight can run.
    cellContainKey.reset();
    switch (currentType_BTF) {
        case TYPE_BUTTERFLY::ORANGE_BTF: Prefs::TotalKeyBronze(Prefs::TotalKeyBronze() + 1); break;
        case TYPE_BUTTERFLY::YELLOW_BTF: Prefs::TotalKeySliver(Prefs::TotalKeySliver() + 1); break;
        case TYPE_BUTTERFLY::VIOLET_BTF: Prefs::TotalKeyGold(Prefs::TotalKeyGold() + 1); break;
    }
}

void BTFEventController::MoveBTFToButton() {
    auto* hub = CollectEventManager::Instance;
    BtfKey* key = BTF_CUSTOM.get();
    if (!key || !hub) return;
    // The chest keeps the tier of the key that started it.
    if (!hub->IsOnEvent()) Prefs::TypeBTFOpenGift(int(currentType_BTF));
    else SpawnBreakEffect();
    eng::Handle<BtfKey> keyH = BTF_CUSTOM;
    // One second of animation and one of movement come first, so AddEvent follows about 2.25
    // seconds after collection, provided the objects of each step still exist.
    key->SetAnimFly(hub->CollectEventBtnTransform(), 1.f, [this, keyH] {
        auto* hub = CollectEventManager::Instance;
        eng::Node* target = hub ? hub->CollectEventBtnTransform() : nullptr;
        if (!MonoUtils::instance || !keyH || !target) return;
        MonoUtils::instance->MoveBTF(keyH->node(), target->position(), 1.f, nullptr, [this, keyH] {
            if (!keyH) return;
            if (keyH->animator) keyH->animator->SetTrigger("key_end");
            eng::Handle<BtfKey> k = keyH;
            // Hides the key 0.1 seconds before the clip's length is up, 0.4 seconds for the
            // default 0.5; max keeps a shorter clip from giving a negative delay.
            Timer::Schedule(this, std::max(0.f, keyH->breakClip - 0.1f), [k] {
                if (k) k->node()->SetActive(false);
                if (!Prefs::FirstShowIntroBTFEvent()) {
                    Prefs::TypeBTFInLevel(0);
                    // From here on HasBtf refuses every level while this flag stays set.
                    Prefs::IsShowBTFInLevel(true);
                    Prefs::FirstShowIntroBTFEvent(true);
                }
            });
            Timer::Schedule(this, 0.25f, [] {
                if (CollectEventManager::Instance) CollectEventManager::Instance->AddEvent(RewardEventType::BUTTERFLY);
                if (Sound::instance) Sound::instance->Play(Sound::Others::CountDownReward, 1.f);
            });
        });
    });
}

void BTFEventController::SpawnBreakEffect() {
    BtfKey* key = BTF_CUSTOM.get();
    if (!key || !eng::Templates::Has(effectBreakBtn)) return;
    // Parented beside the key, not under it, so hiding the key does not hide the effect.
    eng::Node* fx = eng::Templates::Instantiate(effectBreakBtn, key->node()->parent());
    if (!fx) return;
    fx->SetPosition(key->node()->position());
    eng::Handle<eng::Node> h = fx->handle();
    Timer::Schedule(this, 1.5f, [h] {
        if (h) h->Destroy();
    });
}

void BTFEventController::MoveBtfToPosInActive() {
    BtfKey* key = BTF_CUSTOM.get();
    // A key already hidden by an earlier break or flight is left alone, so the effect is not
    // played again for it.
    if (!key || !key->node()->activeInHierarchy()) return;
    if (key->animator) key->animator->SetTrigger("key_end");
    eng::Handle<BtfKey> k = BTF_CUSTOM;
    Timer::Schedule(this, std::max(0.f, key->breakClip - 0.1f), [k] {
        if (k) k->node()->SetActive(false);
    });
    SpawnBreakEffect();
    if (WordRegion::instance) WordRegion::instance->SaveLevelProgress();
}
