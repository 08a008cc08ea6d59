#include "shell/SelectLevelController.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Sound.h"
#include "online/AdsController.h"

namespace {
constexpr int kHomeScene = 1, kGameplayScene = 2;

eng::Node* ViewOf(const ScrollViewController& list) {
    auto* s = list.scrollRect.get();
    if (!s) return nullptr;
    return s->viewport ? s->viewport.get() : s->node();
}
}  // namespace

void ChapterBlock::Load() {
    auto* select = SelectLevelController::Instance;
    int unlock = select ? select->GetLevelUnlock() : 0;
    int total = ConfigController::instance ? ConfigController::instance->TotalLevelInGame() : 0;
    for (size_t i = 0; i < _levelButton.size(); ++i) {
        int global = id * SelectLevelController::NUM_LEVELS + int(i);
        auto* b = _levelButton[i].get();
        if (!b) continue;
        b->node()->SetActive(global < total);
        b->interactable = global <= unlock;
        if (auto* img = b->node()->GetComponent<eng::Image>())
            img->color = global < unlock ? eng::Color::FromRGBA8(92, 184, 92)
                       : global == unlock ? eng::Color::FromRGBA8(255, 170, 60)
                                          : eng::Color::FromRGBA8(110, 116, 140);
        if (i < _levelText.size() && _levelText[i]) _levelText[i]->text = std::to_string(global + 1);
    }
    if (auto* t = title.get()) t->text = "Chapter " + std::to_string(id + 1);
    if (select) select->CheckShowAvata(this);
}

void ScrollViewLevelSelect::OnToCurrentBlock(int idBlock, int level) {
    float levelY = 0;
    if (auto* block = dynamic_cast<ChapterBlock*>(FindItemBlock(idBlock)))
        if (level >= 0 && level < int(block->_levelButton.size()) && block->_levelButton[size_t(level)])
            levelY = block->_levelButton[size_t(level)]->node()->anchoredPosition.y;
    eng::Node* view = ViewOf(*this);
    float viewH = view ? view->size().y : 0;
    MoveToItemBlock(idBlock, -0.5f * RowSize().y - viewH * 0.5f - levelY);
    // The block may only have been given its row now: place the level again on it.
    if (auto* block = dynamic_cast<ChapterBlock*>(FindItemBlock(idBlock)))
        if (level >= 0 && level < int(block->_levelButton.size()) && block->_levelButton[size_t(level)]) {
            float y = block->_levelButton[size_t(level)]->node()->anchoredPosition.y;
            if (y != levelY) MoveToItemBlock(idBlock, -0.5f * RowSize().y - viewH * 0.5f - y);
        }
}

void ScrollViewLevelSelect::OnChangeValue() {
    // A row is in view when its rect meets the view's; NEXT above it, BACK below it.
    eng::Node* view = ViewOf(*this);
    if (!view) return;
    eng::Rect v = view->WorldRect();
    for (auto& h : itemBlock) {
        ItemBlock* row = h.get();
        if (!row) continue;
        eng::Rect r = row->node()->WorldRect();
        StateItemBlock s = r.y > v.y + v.h ? StateItemBlock::NEXT
                         : r.y + r.h < v.y  ? StateItemBlock::BACK
                                                 : StateItemBlock::VIEW;
        if (s != row->state) {
            row->state = s;
            OnChangeStateItemBlock(row);
            if (s == StateItemBlock::VIEW && SelectLevelController::Instance)
                SelectLevelController::Instance->CheckShowAvata(row);
        }
    }
}

void ScrollViewLevelSelect::OnChangeItemCenter(ItemBlock* row) {
    if (auto* t = chapterText.get()) t->text = "Chapter " + std::to_string(row->id + 1);
}

void SelectLevelController::Awake() {
    if (Instance && Instance != this) {
        node()->Destroy();
        return;
    }
    BaseController::Awake();
    Instance = this;
}

void SelectLevelController::OnDestroy() {
    if (Instance != this) return;
    BaseController::OnDestroy();
    Instance = nullptr;
}

void SelectLevelController::Start() {
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::MAIN;
    BaseController::Start();
    _worldUnlock = ConfigController::UnlockedWorld();
    _subWorldUnlock = ConfigController::UnlockedSubWorld();
    _levelUnlock = ConfigController::UnlockedLevel();
    _worldCurrent = ConfigController::CurrentWorld();
    _subWorldCurrent = ConfigController::CurrentSubWorld();
    _levelCurrent = ConfigController::CurrentLevel();
    int total = ConfigController::instance ? ConfigController::instance->TotalLevelInGame() : 0;
    if (auto* list = scrollViewLevelSelect.get()) {
        list->chapterText = chapterText;
        list->ConfigAndInit(BlockCount(total), {float(eng::Screen::width), float(BLOCK_HEIGHT)});
    }
    if (auto* b = levelCurrentButton.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { OnGoToLevelMaxClick(); });
    }
    OnGoToLevelCurrent();
    if (AdsController::instance) AdsController::instance->HideBanner();
}

int SelectLevelController::GetLevelCurrent() const {
    return _worldCurrent * NUM_SUB_WORLD * NUM_LEVELS + _subWorldCurrent * NUM_LEVELS + _levelCurrent;
}

int SelectLevelController::GetLevelUnlock() const {
    return _worldUnlock * NUM_SUB_WORLD * NUM_LEVELS + _subWorldUnlock * NUM_LEVELS + _levelUnlock;
}

void SelectLevelController::OnGoToLevelCurrent() { GoTo(_worldCurrent, _subWorldCurrent, _levelCurrent); }

void SelectLevelController::OnGoToLevelMaxClick() { GoTo(_worldUnlock, _subWorldUnlock, _levelUnlock); }

void SelectLevelController::GoTo(int world, int subWorld, int level) {
    auto* list = scrollViewLevelSelect.get();
    if (!list) return;
    int idBlock = BlockId(world, subWorld);
    list->OnToCurrentBlock(idBlock, level);
    auto* block = dynamic_cast<ChapterBlock*>(list->FindItemBlock(idBlock));
    if (!block) {
        if (avata) avata->SetActive(false);
        return;
    }
    PlaceAvata(block, level);
}

void SelectLevelController::PlaceAvata(ChapterBlock* block, int level) {
    eng::Node* marker = avata.get();
    if (!marker) return;
    marker->SetActive(true);
    marker->SetParent(block->node(), true);
    marker->SetAsLastSibling();
    block->node()->SetAsLastSibling();
    if (level >= 0 && level < int(block->_levelButton.size()) && block->_levelButton[size_t(level)])
        marker->SetPosition(block->_levelButton[size_t(level)]->node()->position());
}

void SelectLevelController::CheckShowAvata(ItemBlock* itemBlock) {
    int idUnlock = BlockId(_worldUnlock, _subWorldUnlock);
    if (itemBlock && itemBlock->id == idUnlock) {
        if (auto* block = dynamic_cast<ChapterBlock*>(itemBlock)) PlaceAvata(block, _levelUnlock);
        return;
    }
    auto* list = scrollViewLevelSelect.get();
    ItemBlock* live = list ? list->FindItemBlock(idUnlock) : nullptr;
    if ((!live || live->state != StateItemBlock::VIEW) && avata) avata->SetActive(false);
}

void SelectLevelController::OnLevelClick(int globalLevel) {
    if (globalLevel > GetLevelUnlock() || globalLevel < 0) return;
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    constexpr int perWorld = NUM_SUB_WORLD * NUM_LEVELS;
    ConfigController::CurrentWorld(globalLevel / perWorld);
    ConfigController::CurrentSubWorld(globalLevel % perWorld / NUM_LEVELS);
    ConfigController::CurrentLevel(globalLevel % NUM_LEVELS);
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::MAIN;
    CUtils::LoadScene(kGameplayScene, true);
}

void SelectLevelController::OnBackClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    CUtils::LoadScene(kHomeScene, true);
}
