/*
 * Runs the level-select screen, a recycled list of chapter blocks with a marker for the player.
 * Start copies the saved progress, builds the list and scrolls to the current level; the list then
 * loads a ChapterBlock whenever a row takes an id. Scrolling updates which rows are in view, and
 * from that the chapter title and the marker. Blocks reach the controller through its static
 * Instance, and a level click stores the choice before loading the gameplay scene.
 */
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
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "online/AdsController.h"
#include "shell/AssetBundleController.h"
#include "shell/iOSHapticFeedback.h"

namespace {
constexpr int kGameplayScene = 2;

eng::Node* ViewOf(const ScrollViewController& list) {
    auto* s = list.scrollRect.get();
    if (!s) return nullptr;
    return s->viewport ? s->viewport.get() : s->node();
}
}  // namespace

bool ChapterBlock::IsLevelLock(int idChapter, int idLevel) {
    auto* select = SelectLevelController::Instance;
    // Both sides are zero-based level numbers, and the highest unlocked level is itself open.
    // Without a controller the limit is 0, so only the very first level is open.
    return idChapter * 10 + idLevel > (select ? select->GetLevelUnlock() : 0);
}

bool ChapterBlock::IsLevelEndChapter(int idChapter, int idLevel) {
    int g = idChapter * 10 + idLevel;
    // The ends are 3, 7, 11, 19, 29, 39 and so on, so one block can hold two: block 0 has 3 and 7,
    // block 1 has 11 and 19.
    return g == 3 || g == 7 || g == 11 || (g > 11 && (g - 9) % 10 == 0);
}

void ChapterBlock::Load() {
    // The row is recycled, so the ends of the block it showed before must go.
    _idLevelChapter.clear();
    int total = ConfigController::instance ? ConfigController::instance->TotalLevelInGame() : 0;
    for (size_t i = 0; i < _levelButton.size(); ++i) {
        auto* b = _levelButton[i].get();
        if (!b) continue;
        int level = int(i), g = id * SelectLevelController::NUM_LEVELS + level;
        // Buttons beyond the total are hidden, which lets the last block be partly filled.
        b->node()->SetActive(g < total);
        bool locked = IsLevelLock(id, level);
        auto* img = b->node()->GetComponent<eng::Image>();
        eng::Text* number = i < _levelText.size() ? _levelText[i].get() : nullptr;
        // Levels count from 0 inside and from 1 on screen.
        if (number) number->text = std::to_string(g + 1);
        bool end = IsLevelEndChapter(id, level);
        if (end) _idLevelChapter.push_back(level);
        b->interactable = !locked;
        if (img) {
            img->sprite = end ? levelEndChapterSpr : levelSpr;
            img->color = locked ? colorLevelLocked : colorLevelOpen;
        }
        // An end level keeps its own number colour even when locked; the lock then shows in the
        // button's tint.
        if (number) number->color = end ? colorNumEndChapter : locked ? colorNumDisable : colorNumNormal;
    }
    // The path comes in from the block below and goes on to the one above, where they exist.
    if (eng::Node* in = node()->Find("Path/PathIn")) in->SetActive(id > 0);
    if (eng::Node* out = node()->Find("Path/PathOut")) out->SetActive((id + 1) * SelectLevelController::NUM_LEVELS < total);
    SetFlipLine();
    // The marker is a child of a row and travels with it when the row is recycled, so it is placed
    // or hidden again after each load.
    if (auto* select = SelectLevelController::Instance) select->CheckShowAvata(this);
}

void ChapterBlock::SetFlipLine() {
    // Half a turn about the vertical axis, seen flat: a mirror; the buttons turn back so that
    // their numbers read normally.
    float flip = id % 2 == 1 ? -1.f : 1.f;
    // Written for even ids too, since the same row may have been mirrored for an odd one before.
    node()->localScale.x = flip;
    for (auto& h : _levelButton)
        if (auto* b = h.get()) b->node()->localScale.x = flip;
}

void ChapterBlock::OnLevelClick(int idChapter, int idLevel) {
    // Splits the block id into world and sub-world, the reverse of how GetLevelCurrent combines
    // them. The three values are stored before LoadScene so that the new scene finds them set.
    ConfigController::CurrentWorld(idChapter / SelectLevelController::NUM_SUB_WORLD);
    ConfigController::CurrentSubWorld(idChapter % SelectLevelController::NUM_SUB_WORLD);
    ConfigController::CurrentLevel(idLevel);
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    CUtils::LoadScene(kGameplayScene, true);
    if (auto* haptic = iOSHapticFeedback::Instance()) haptic->UseHaptic();
}

// Centres a level in the view. MoveToItemBlock with -0.5 row and -0.5 view would centre the block;
// subtracting the button's height above the block's centre shifts that to the level. With rows of
// 1000, a view of 1600 and a button at 200, the offset is -500 - 800 - 200 = -1500.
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
            // A second move is needed only if the first used another height, as when the block had
            // no live row and levelY was 0.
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
        // World y grows upwards, so a row whose bottom lies above the view's top is NEXT. A row
        // just touching the edge still counts as VIEW.
        StateItemBlock s = r.y > v.y + v.h ? StateItemBlock::NEXT
                         : r.y + r.h < v.y  ? StateItemBlock::BACK
                                                 : StateItemBlock::VIEW;
        // Acts only on a change of state, so the hook and the marker check do not run for each row
        // on each scroll step.
        if (s != row->state) {
            row->state = s;
            OnChangeStateItemBlock(row);
            if (SelectLevelController::Instance) SelectLevelController::Instance->CheckShowAvata(row);
        }
    }
    // Comes after the loop because the title considers only rows whose state is VIEW.
    CheckTitleChapter();
}

void ScrollViewLevelSelect::CheckTitleChapter() {
    eng::Node* view = ViewOf(*this);
    if (!view) return;
    eng::Vec2 centre = view->WorldRect().Center();
    // Level 0 stands in when no chapter end is in view, so the title falls back to that level's
    // chapter.
    int a = 0;
    float best = -1;
    for (auto& h : itemBlock) {
        auto* block = dynamic_cast<ChapterBlock*>(h.get());
        if (!block || block->state != StateItemBlock::VIEW) continue;
        for (int i : block->_idLevelChapter) {
            auto* b = block->_levelButton[size_t(i)].get();
            if (!b) continue;
            // World positions are compared, so mirrored rows need no special case.
            eng::Vec3 p = b->node()->position();
            float d = (eng::Vec2{p.x, p.y} - centre).Length();
            if (best < 0 || d < best) {
                best = d;
                a = block->id * SelectLevelController::NUM_LEVELS + i;
            }
        }
    }
    // The title is the chapter picture's own, keyed like the gameplay's by the background id of
    // the chapter's last level (the entry rule reads the chapter before from level 13 on).
    int t = AssetBundleController::BgIdOfLevel(a);
    // The index t starts at 0, hence the + 1 in the default title.
    std::string title = textChapter ? textChapter(t) : l10n::Format(UiKit::Tr("chapter_number"), t + 1);
    if (auto* text = chapterText.get()) text->text = title;
    if (showChapterPicture) showChapterPicture(AssetBundleController::ChapterPicture(t));
}

int ScrollViewLevelSelect::ConvertToChapter_2(int levelEndChapterNear) {
    // Needs its own case: integer division makes (4 - 9) / 10 equal 0, and the formula would
    // return 2. For the later ends it gives 19 -> 3 and 29 -> 4.
    if (levelEndChapterNear == 4) return 1;
    if (levelEndChapterNear == 9) return 2;
    return (levelEndChapterNear - 9) / 10 + 2;
}

void SelectLevelController::Awake() {
    // A second controller removes itself and leaves the first one's Instance in place.
    if (Instance && Instance != this) {
        node()->Destroy();
        return;
    }
    BaseController::Awake();
    Instance = this;
}

void SelectLevelController::OnDestroy() {
    // A duplicate skipped BaseController::Awake, so it skips the matching teardown too and must
    // not clear the Instance of the live one.
    if (Instance != this) return;
    BaseController::OnDestroy();
    Instance = nullptr;
}

void SelectLevelController::Start() {
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::MAIN;
    BaseController::Start();
    // Progress has to be read before ConfigAndInit, which loads rows at once, and these ask for
    // the unlocked level to set locks and marker.
    _worldUnlock = ConfigController::UnlockedWorld();
    _subWorldUnlock = ConfigController::UnlockedSubWorld();
    _levelUnlock = ConfigController::UnlockedLevel();
    _worldCurrent = ConfigController::CurrentWorld();
    _subWorldCurrent = ConfigController::CurrentSubWorld();
    _levelCurrent = ConfigController::CurrentLevel();
    int total = ConfigController::instance ? ConfigController::instance->TotalLevelInGame() : 0;
    if (auto* list = scrollViewLevelSelect.get()) {
        // Handed over before the list is built, since building it already sets the chapter title.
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

// Joins the three parts into the same zero-based number that ChapterBlock::Load computes for its
// buttons.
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
    // Scrolling comes first because it gives the wanted block a live row; if there is still none,
    // the marker is hidden. Placing the marker last overrides where the checks during scrolling
    // put it.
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
    // Making the marker a child of the row lets it scroll along. Its position is copied in world
    // space afterwards, so a mirrored row does not displace it; with a level out of range it is
    // not moved to a button.
    marker->SetParent(block->node(), true);
    marker->SetAsLastSibling();
    block->node()->SetAsLastSibling();
    if (level >= 0 && level < int(block->_levelButton.size()) && block->_levelButton[size_t(level)])
        marker->SetPosition(block->_levelButton[size_t(level)]->node()->position());
}

void SelectLevelController::CheckShowAvata(ItemBlock* itemBlock) {
    int idUnlock = BlockId(_worldUnlock, _subWorldUnlock);
    // The row of the unlocked block gets the marker on its unlocked level.
    if (itemBlock && itemBlock->id == idUnlock) {
        if (auto* block = dynamic_cast<ChapterBlock*>(itemBlock)) PlaceAvata(block, _levelUnlock);
        return;
    }
    auto* list = scrollViewLevelSelect.get();
    ItemBlock* live = list ? list->FindItemBlock(idUnlock) : nullptr;
    // Another row can only cause hiding, and only when the unlocked block has no live row or is
    // out of view.
    if ((!live || live->state != StateItemBlock::VIEW) && avata) avata->SetActive(false);
}

