/*
 * Runs the VIP level select around one linear index, world * 150 + sub-world * 10 + node, which
 * makes a block's id world * 15 + sub-world. Start reads the saved position, has the list build
 * its rows and scrolls to the current one; rows register themselves with the controller as back,
 * view or next block while they load. FadeLine then draws the path through those blocks,
 * ShowLevelNode pops their nodes in, and LoadDone lets the scroll callbacks move the avatar. A
 * node click saves the chosen position and loads the play scene. Tweens sit in a static list that
 * OnDestroy empties.
 */
#include "modes/SelectLevelVipPuzzleController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "modes/VipPuzzleController.h"
#include "online/AdsController.h"
#include "shell/iOSHapticFeedback.h"
#include "shop/Purchaser.h"

namespace {
// kBlockLevels only sizes the list in Start. The index arithmetic uses the literals 10, 15, 50 and
// 150, so a different block size means changing those together with it.
constexpr int kVipScene = 5, kHomeScene = 1, kBlockLevels = 10;
// Must equal kBlockH in the scene builder, which draws the row that the list spaces by this
// height.
constexpr float kBlockHeight = 981;

SelectLevelVipPuzzleController* Ctrl() { return SelectLevelVipPuzzleController::Instance(); }

// Null for a null node or an index past the last child, so callers can address optional parts by
// position. A negative index is not checked.
eng::Node* Child(eng::Node* n, int i) { return n && i < n->childCount() ? n->GetChild(i) : nullptr; }

void ShowChild(eng::Node* n, int i, bool on) {
    if (eng::Node* c = Child(n, i)) c->SetActive(on);
}

eng::Text* NodeLabel(eng::Node* n) {
    eng::Node* c = Child(n, 0);
    return c ? c->GetComponent<eng::Text>() : nullptr;
}

// The list is static and outlives the scene's nodes. A tween started without Keep would escape the
// kill in OnDestroy.
void Keep(const eng::Tween& t) { SelectLevelVipPuzzleController::tweens.push_back(t); }

// Called from the callbacks that end an animation stage, so the list doesn't grow for as long as
// the scene is open.
void DropFinished() {
    auto& v = SelectLevelVipPuzzleController::tweens;
    v.erase(std::remove_if(v.begin(), v.end(), [](const eng::Tween& t) { return !t.IsActive(); }), v.end());
}

void Fill(eng::Image* img, float v) {
    if (img) img->fillAmount = v;
}
}  // namespace

// --- blocks ---

bool ChapterBlockVipPuzzle::IsLevelLock(int idChapter, int idLevel) {
    // Compares zero-based linear indices, and the unlocked level itself is open: with 23 unlocked,
    // block 2 node 3 (23) is open and node 4 (24) is locked. Without the controller the saved
    // maximum from the config is used, and without either just level 0 is open.
    auto* c = Ctrl();
    int unlocked = c ? c->GetLevelUnlock() : ConfigController::instance ? ConfigController::instance->GetLevelMaxReachedVip() : 0;
    return idChapter * 10 + idLevel > unlocked;
}

// Takes the one-based number shown on the node, not the linear index. Level 65 gives 65 % 50 = 15
// and has gold; 100 gives 0 and has gold; the level >= 50 test keeps 0 itself out.
bool ChapterBlockVipPuzzle::IsLevelHasGold(int level) {
    int m = level % 50;
    return m == 5 || m == 15 || m == 30 || (level >= 50 && m == 0);
}

void ChapterBlockVipPuzzle::Init() {
    _levelButton.clear();
    _idLevelChapter.clear();
    if (chapterButton) {
        chapterButton->node()->SetActive(false);
        chapterButton->onClick.Clear();
    }
    if (!levelBtnBlock) return;
    for (int i = 0; i < levelBtnBlock->childCount(); ++i) {
        auto* b = levelBtnBlock->GetChild(i)->GetComponent<eng::Button>();
        if (!b) continue;
        b->onClick.Clear();
        // The handler reads id at click time, so a row reused for another block opens the level it
        // shows now. The captured i is the child's position, while Load numbers by position in
        // _levelButton; the two agree as long as each child carries a Button.
        b->onClick.Subscribe(lifetime(), [this, i] { OnLevelClick(id, i); });
        _levelButton.push_back(eng::HandleOf(b));
    }
}

void ChapterBlockVipPuzzle::Load() {
    // Refilled on each Load because the row may have changed its id. An entry here is what
    // OnChangeValue takes as the start of a constellation.
    _idLevelChapter.clear();
    std::vector<std::string> stars = VipPuzzleController::GetSpriteStars();
    if (chapterButton) {
        eng::Node* cb = chapterButton->node();
        if (!BlockHasEndChapter(id) || stars.empty()) {
            cb->SetActive(false);
        } else {
            _idLevelChapter.push_back(0);
            cb->SetActive(true);
            // Five blocks share one picture: block 10 takes stars[2]. Ids beyond the list keep the
            // last picture.
            if (auto* img = cb->GetComponent<eng::Image>()) img->sprite = stars[size_t(std::min(id / 5, int(stars.size()) - 1))];
            if (eng::Text* t = NodeLabel(cb)) t->text.clear();
            bool locked = IsLevelLock(id, 0);
            chapterButton->interactable = !locked;
            ShowChild(cb, 3, locked);
            ShowChild(cb, 1, true);
        }
    }
    for (int i = 0; i < int(_levelButton.size()); ++i) {
        eng::Button* b = _levelButton[size_t(i)].get();
        if (!b) continue;
        eng::Node* n = b->node();
        // One-based, unlike the index given to IsLevelLock: block 1, node 4 shows 15 but is tested
        // as 14. The gold test below needs the shown number.
        int number = id * 10 + i + 1;
        bool locked = IsLevelLock(id, i);
        ShowChild(n, 2, false);
        if (eng::Text* t = NodeLabel(n)) t->text = locked ? std::string() : std::to_string(number);
        if (locked && IsLevelHasGold(number)) ShowChild(n, 2, true);
        b->interactable = !locked;
        if (auto* img = n->GetComponent<eng::Image>()) {
            img->sprite = locked ? spriteLevelLock : spriteLevelNomar;
            img->color = eng::Color::White();  // the two pictures carry their own colours
        }
        ShowChild(n, 3, false);
        ShowChild(n, 1, false);
    }
    SetView();
    SetFlipLine();
}

void ChapterBlockVipPuzzle::SetFlipLine() {
    // Odd blocks are mirrored so the path zigzags; their numbers are turned back to read normally.
    float sx = id % 2 == 1 ? -1.f : 1.f;
    // Both signs are written out, so a row reused from an odd id for an even one is turned back
    // again.
    node()->localScale = {sx, 1, 1};
    for (auto& b : _levelButton)
        if (b)
            if (eng::Node* label = Child(b->node(), 0)) label->localScale = {sx, 1, 1};
    if (chapterButton)
        if (eng::Node* label = Child(chapterButton->node(), 0)) label->localScale = {sx, 1, 1};
}

void ChapterBlockVipPuzzle::SetView() {
    auto* c = Ctrl();
    if (!c) return;
    // These handles are what FadeLine and ShowLevelNode animate, so they are set before the
    // LoadDone exit, on later loads too.
    int cur = c->GetSubWordCurrent();
    int a = c->GetLevelCurrent() % 10;
    auto self = eng::HandleOf(this);
    if (id == cur) c->viewBlock = self;
    if (id == cur - 1) c->backBlock = self;
    if (id == cur + 1) c->nextBlock = self;
    // The code below prepares the entry animation. Once that is over, a row loaded by scrolling
    // must not be emptied, since nothing would fill it again.
    if (c->LoadDone) return;
    auto nodesTo = [this](float s) {
        for (auto& b : _levelButton)
            if (b) b->node()->localScale = {s, s, 1};
    };
    bool special = id == cur || id == cur - 1 || id == cur + 1;
    if (!special) {
        Fill(imageBot.get(), 1);
        Fill(imageMid.get(), 1);
        Fill(imageTop.get(), 1);
        nodesTo(1);
        return;
    }
    // The scales must mirror the choices in ShowLevelNode: a block it will pop starts at 0, one it
    // will skip starts at 1. With the current node at 2 the back block pops and the next one
    // stands ready; at 6 it is the reverse. Block 1 as the next block pops in either case. A
    // mismatch would leave nodes invisible or make them appear twice.
    if (id == cur - 1) nodesTo(a > 3 ? 1.f : 0.f);
    if (id == cur) nodesTo(0);
    if (id == cur + 1) nodesTo(a > 3 || id == 1 ? 0.f : 1.f);
    Fill(imageBot.get(), 0);
    Fill(imageMid.get(), 0);
    Fill(imageTop.get(), 0);
    if (BlockHasEndChapter(id) && chapterButton) chapterButton->node()->SetActive(false);
    const char* tag = id == cur ? "[Test] View: " : id == cur - 1 ? "[Test] Back: " : "[Test] Next: ";
    MyLog::Log(tag + std::to_string(id));
}

void ChapterBlockVipPuzzle::OnLevelClick(int idChapter, int idLevel) {
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::VIP_PUZZLE;
    // Splits the block id at 15 blocks per world: block 17, node 3 is stored as world 1, sub-world
    // 2, level 3. There is no lock test here, since Load makes locked nodes non-interactable.
    Prefs::currentWorldVipPuzzle(idChapter / 15);
    Prefs::currentSubWorldVipPuzzle(idChapter % 15);
    Prefs::currentLevelVipPuzzle(idLevel);
    if (Sound::instance) Sound::instance->PlayButton();
    if (auto* h = iOSHapticFeedback::Instance()) h->UseHaptic();
    if (auto* c = Ctrl()) {
        // The fade only accompanies the scene change. The load is requested right away and does
        // not wait for the callback.
        c->HideUI([] {});
        CUtils::LoadScene(kVipScene, true);
    }
}

// --- list ---

void ScrollViewLevelSelectVipPuzzle::OnChangeValue() {
    auto* c = Ctrl();
    if (!c) return;
    if (!c->chapterText) {
        c->FollowAvatar();
        return;
    }
    eng::Node* view = scrollRect ? (scrollRect->viewport ? scrollRect->viewport.get() : scrollRect->node()) : nullptr;
    eng::Vec3 centre = view ? eng::Vec3{view->WorldRect().Center()} : eng::Vec3{};
    float best = 1e30f;
    int marker = 0;
    for (auto& h : itemBlock) {
        auto* b = dynamic_cast<ChapterBlockVipPuzzle*>(h.get());
        // Rows that are not in view are skipped, as their positions say nothing about what the
        // player sees.
        if (!b || b->state != StateItemBlock::VIEW) continue;
        _chapterBlock = eng::HandleOf(b);
        for (int nodeIndex : b->_idLevelChapter) {
            if (nodeIndex >= int(b->_levelButton.size()) || !b->_levelButton[size_t(nodeIndex)]) continue;
            eng::Vec3 p = b->_levelButton[size_t(nodeIndex)]->node()->position();
            float d = std::abs(p.y - centre.y);
            if (d < best) {
                best = d;
                // Linear index of the marker nearest to the view's centre in height: block 5 gives
                // 50, which ChapterLabel turns into chapter 2.
                marker = nodeIndex + b->id * 10;
            }
        }
    }
    c->chapterText->text = SelectLevelVipPuzzleController::ChapterLabel(marker);
    c->FollowAvatar();
}

void ScrollViewLevelSelectVipPuzzle::OnChangeStateItemBlock(ItemBlock* block) {
    auto* c = Ctrl();
    if (!c || !block) return;
    int unlockedBlock = c->_subWorldUnlock + c->_worldUnlock * 15;
    if (block->id == unlockedBlock) {
        c->PlaceAvatar(dynamic_cast<ChapterBlockVipPuzzle*>(block), c->_levelUnlock);
        if (c->avata) c->avata->localScale = {0, 0, 1};
        return;
    }
    ItemBlock* live = FindItemBlock(unlockedBlock);
    // With no visible row for the unlocked block the avatar is hidden. After LoadDone,
    // FollowAvatar switches it back on if the block it was last placed on still has a row.
    if ((!live || live->state != StateItemBlock::VIEW) && c->avata) c->avata->SetActive(false);
}

void ScrollViewLevelSelectVipPuzzle::OnToCurrentBlock(int idBlock, int level) {
    if (itemBlock.empty()) return;
    // The first row stands in for the target row, which may not be loaded yet; rows share one
    // layout. A level outside the buttons leaves 0, the middle of the row.
    float nodeY = 0;
    if (auto* first = dynamic_cast<ChapterBlockVipPuzzle*>(itemBlock.front().get()))
        if (level >= 0 && level < int(first->_levelButton.size()) && first->_levelButton[size_t(level)])
            nodeY = first->_levelButton[size_t(level)]->node()->anchoredPosition.y;
    if (scrollRect) scrollRect->vertical = false;
    eng::Node* view = scrollRect ? (scrollRect->viewport ? scrollRect->viewport.get() : scrollRect->node()) : nullptr;
    float viewH = view ? view->size().y : 0;
    // The node sits in the middle of the view (the content never scrolls above its top).
    MoveToItemBlock(idBlock, -0.5f * RowSize().y - nodeY - viewH / 2);
    if (eng::Node* content = scrollRect ? scrollRect->content.get() : nullptr; content && content->anchoredPosition.y < 0)
        MoveToItemBlock(idBlock, -0.5f * RowSize().y - nodeY - viewH / 2 - content->anchoredPosition.y);
    if (scrollRect) scrollRect->vertical = true;
    // Brings the title and the avatar in line with the new position.
    OnChangeValue();
}

// --- scene controller ---

std::string SelectLevelVipPuzzleController::ChapterLabel(int markerLinear) {
    return l10n::Format(UiKit::Tr("vip_constellation_number"), markerLinear / 50 + 1);
}

std::string SelectLevelVipPuzzleController::SliderLabel(int unlockedLinear) {
    // 73 unlocked reads "23/50"; exactly 50 starts over at "0/50".
    return std::to_string(unlockedLinear % 50) + "/50";
}

void SelectLevelVipPuzzleController::Awake() {
    // A second instance leaves before the base Awake and never becomes instance_. OnDestroy uses
    // the same test to skip the base teardown for it.
    if (instance_ && instance_ != this) {
        node()->Destroy();
        return;
    }
    BaseController::Awake();
    instance_ = this;
}

void SelectLevelVipPuzzleController::OnDestroy() {
    if (instance_ != this) return;
    BaseController::OnDestroy();
    // Callbacks of pending tweens hold this controller and its blocks, so they must not outlive
    // it.
    for (auto& t : tweens) t.Kill(false);
    tweens.clear();
    instance_ = nullptr;
}

void SelectLevelVipPuzzleController::Start() {
    BaseController::Start();
    // Read before the list is set up, because the rows ask the controller for these values while
    // loading.
    _worldUnlock = Prefs::unlockedWorldVipPuzzle();
    _subWorldUnlock = Prefs::unlockedSubWorldVipPuzzle();
    _levelUnlock = Prefs::unlockedLevelVipPuzzle();
    _worldCurrent = Prefs::currentWorldVipPuzzle();
    _subWorldCurrent = Prefs::currentSubWorldVipPuzzle();
    _levelCurrent = Prefs::currentLevelVipPuzzle();

    if (lockUI) lockUI->SetActive(true);
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::VIP_PUZZLE;
    if (avata) avata->SetActive(false);
    auto* list = scrollViewLevelSelect.get();
    if (list && list->scrollRect) list->scrollRect->vertical = false;
    int total = ConfigController::instance ? ConfigController::instance->TotalLevelInGameVipPuzzle() : 4650;
    // Rounds up so that a partly filled last block still gets a row: 4650 levels make 465 rows,
    // 4653 make 466.
    if (list) list->ConfigAndInit(total / kBlockLevels + (total % kBlockLevels ? 1 : 0), {720, kBlockHeight});
    if (levelCurrentButton) {
        levelCurrentButton->onClick.Clear();
        levelCurrentButton->onClick.Subscribe(lifetime(), [this] { OnGoToLevelMaxClick(); });
    }
    // Has to come before FadeLine, which works on the blocks that registered while their rows
    // loaded.
    OnGoToLevelCurrent();
    // The stages run as nested callbacks: path, nodes, then avatar. lockUI is released at the end
    // of the avatar's pop, or at once when there is no avatar or view block, so each branch must
    // release it or the screen stays covered.
    FadeLine([this] {
        ShowLevelNode([this] {
            LoadDone = true;
            if (auto* l = scrollViewLevelSelect.get(); l && l->scrollRect) l->scrollRect->vertical = true;
            if (viewBlock && avata) {
                avata->SetActive(true);
                float sx = avata->localScale.x < 0 ? -1.f : 1.f;
                avata->localScale = {0, 0, 1};
                Keep(eng::Tweens::Scale(avata.get(), eng::Vec3{sx, 1, 1}, 0.5f).SetEase(eng::Ease::OutBack).OnComplete([h = lockUI] {
                    DropFinished();
                    if (h) h->SetActive(false);
                }));
            } else if (lockUI) {
                lockUI->SetActive(false);
            }
        });
    });
    OnCalculatorBlockSlider();
    InitTextStart();
    if (AdsController::instance) AdsController::instance->HideBanner();
    // The guide shows on the first visit; a player who has unlocked a VIP level knows the way.
    if (GetLevelUnlock() > 0) Prefs::IsShowIntrolVipPuzzleInSelectLevel(true);
    if (guideSelectLevel) guideSelectLevel->SetActive(!Prefs::IsShowIntrolVipPuzzleInSelectLevel());
    // The offer of membership until a VIP subscription is on record.
    if (memberBanner) memberBanner->SetActive(Prefs::FirstSubVip());
}

void SelectLevelVipPuzzleController::FollowAvatar() {
    auto* list = scrollViewLevelSelect.get();
    // Before LoadDone the entry animation owns the avatar, and avatarBlock is -1 until a first
    // placement.
    if (!LoadDone || !avata || !list || avatarBlock < 0) return;
    auto* block = dynamic_cast<ChapterBlockVipPuzzle*>(list->FindItemBlock(avatarBlock));
    if (!block) {
        avata->SetActive(false);
        return;
    }
    // Runs on each scroll change, so the avatar is placed again only if it was hidden or hangs on
    // another row.
    if (avata->parent() != block->node() || !avata->activeSelf()) PlaceAvatar(block, avatarNode);
}

void SelectLevelVipPuzzleController::PlaceAvatar(ChapterBlockVipPuzzle* block, int nodeIndex) {
    if (!avata) return;
    if (block) {
        // The target is stored before the node is checked, so FollowAvatar can retry later. A null
        // block hides the avatar but keeps the earlier target.
        avatarBlock = block->id;
        avatarNode = nodeIndex;
    }
    if (!block || nodeIndex < 0 || nodeIndex >= int(block->_levelButton.size()) || !block->_levelButton[size_t(nodeIndex)]) {
        avata->SetActive(false);
        return;
    }
    avata->SetActive(true);
    // As a child of the row the avatar scrolls along with it. Making both the last sibling puts
    // the avatar over the row's nodes and the row over its neighbours.
    avata->SetParent(block->node(), true);
    avata->SetAsLastSibling();
    block->node()->SetAsLastSibling();
    avata->SetPosition(block->_levelButton[size_t(nodeIndex)]->node()->position());
    // Inside a mirrored block the avatar's own mirror turns it back.
    avata->localScale.x = std::abs(avata->localScale.x) * (block->node()->localScale.x < 0 ? -1.f : 1.f);
}

void SelectLevelVipPuzzleController::OnGoToLevelCurrent() {
    auto* list = scrollViewLevelSelect.get();
    if (!list) return;
    int b = GetSubWordCurrent();
    list->OnToCurrentBlock(b, _levelCurrent);
    // Looked up after the scroll, since the row may not have existed before it.
    auto* block = dynamic_cast<ChapterBlockVipPuzzle*>(list->FindItemBlock(b));
    if (block) {
        PlaceAvatar(block, _levelCurrent);
        if (avata && !LoadDone) avata->SetActive(false);  // it pops in after the entry animation
    } else if (avata) {
        avata->SetActive(false);
    }
}

void SelectLevelVipPuzzleController::OnGoToLevelMaxClick() {
    auto* list = scrollViewLevelSelect.get();
    if (!list) return;
    // Goes to the furthest unlocked level, not the one last played. PlaceAvatar also makes it the
    // new target that FollowAvatar keeps.
    int b = _subWorldUnlock + _worldUnlock * 15;
    list->OnToCurrentBlock(b, _levelUnlock);
    PlaceAvatar(dynamic_cast<ChapterBlockVipPuzzle*>(list->FindItemBlock(b)), _levelUnlock);
}

void SelectLevelVipPuzzleController::FadeLine(std::function<void()> done) {
    constexpr float step = 0.1f;
    std::vector<std::pair<ChapterBlockVipPuzzle*, float>> chains;
    bool back = bool(backBlock);
    if (backBlock) chains.push_back({backBlock.get(), 0.f});
    // A block's three segments take 0.1 s each, so the next block starts 0.3 s later and the line
    // runs on without a gap. With all three blocks it ends at 0.9 s; without a back block the
    // others move up and it ends at 0.6 s.
    if (viewBlock) chains.push_back({viewBlock.get(), back ? 0.3f : 0.f});
    if (nextBlock) chains.push_back({nextBlock.get(), back ? 0.6f : 0.3f});
    if (chains.empty()) {
        // Must still be called with nothing to draw, or Start's chain would stop with lockUI up.
        done();
        return;
    }
    for (size_t k = 0; k < chains.size(); ++k) {
        auto [block, start] = chains[k];
        eng::Image* parts[] = {block->imageBot.get(), block->imageMid.get(), block->imageTop.get()};
        for (int i = 0; i < 3; ++i)
            if (parts[i]) Keep(eng::Tweens::FillAmount(parts[i], 1.f, step).SetDelay(start + step * float(i)));
        if (k + 1 == chains.size())
            Keep(eng::Tweens::DelayedCall(eng::TargetOf(this), start + 3 * step, [done] {
                DropFinished();
                done();
            }));
    }
}

void SelectLevelVipPuzzleController::ShowLevelNode(std::function<void()> done) {
    int a = GetLevelCurrent() % 10;
    ChapterBlockVipPuzzle* first = viewBlock ? viewBlock.get() : backBlock ? backBlock.get() : nextBlock.get();
    int k = first ? int(first->_levelButton.size()) : 10;
    // Ten nodes give 0.75 s per pop. Starts are 0.05 s apart, so the last node of a block begins
    // at 0.45 s and ends at 1.2 s.
    float d = 1.25f - 0.05f * float(k);
    auto pop = [d](ChapterBlockVipPuzzle* b, int offset, float chapterDelay) {
        for (int i = 0; i < int(b->_levelButton.size()); ++i)
            if (auto& btn = b->_levelButton[size_t(i)]) {
                Keep(eng::Tweens::Scale(btn->node(), 1.f, d).SetEase(eng::Ease::OutBack).SetDelay(float(i + offset) * 0.05f));
            }
        if (ChapterBlockVipPuzzle::BlockHasEndChapter(b->id) && b->chapterButton) {
            eng::Node* cb = b->chapterButton->node();
            cb->SetActive(true);
            cb->localScale = {0, 0, 1};
            Keep(eng::Tweens::Scale(cb, 0.6f, d).SetDelay(chapterDelay));
        }
    };
    bool backPopped = a < 4 && backBlock;
    if (backPopped) pop(backBlock.get(), 0, 0.f);
    if (viewBlock) {
        // If the back block pops first, this one waits 10 steps of 0.05 s, until the back block's
        // nodes have all started.
        bool late = backPopped && viewBlock->id != 0;
        pop(viewBlock.get(), late ? 10 : 0, late ? 0.5f : 0.f);
    }
    if (nextBlock && (a > 3 || nextBlock->id == 1)) pop(nextBlock.get(), 10, 0.5f);
    Keep(eng::Tweens::DelayedCall(eng::TargetOf(this), 2.5f, [] { DropFinished(); }));
    // A block with offset 10 finishes at 0.95 + 0.75 = 1.7 s, so the avatar stage begins while the
    // last nodes are still settling. The cleanup at 2.5 s comes after all pops.
    Keep(eng::Tweens::DelayedCall(eng::TargetOf(this), 1.5625f, std::move(done)));
}

void SelectLevelVipPuzzleController::OnCalculatorBlockSlider() {
    if (blockSlider) blockSlider->SetActive(true);
    int u = GetLevelUnlock();
    if (auto* s = blockSliderSet.get()) {
        s->minValue = 0;
        s->maxValue = 50;
        s->SetValueWithoutNotify(float(u % 50));
    }
    if (textProgressSlider) textProgressSlider->text = SliderLabel(u);
}

void SelectLevelVipPuzzleController::InitTextStart() {
    if (!textNameStart) return;
    std::vector<std::string> stars = VipPuzzleController::GetSpriteStars();
    if (stars.empty()) return;
    // Follows the saved landmark chapter, not the scroll position. With 12 names, a saved 15 shows
    // the last one, index 11.
    int i = std::clamp(Prefs::landmarkChapterVipPuzzle(), 0, int(stars.size()) - 1);
    textNameStart->text = VipPuzzleController::StarName(stars[size_t(i)]);
}

void SelectLevelVipPuzzleController::HideUI(std::function<void()> callback) {
    eng::Node* root = uiRoot ? uiRoot.get() : node();
    auto* group = root->GetComponent<eng::CanvasGroup>();
    if (!group) group = root->AddComponent<eng::CanvasGroup>();
    Keep(eng::Tweens::Fade(group, 0.f, 0.8f));
    // Fires 0.2 s after the fade ends. It is kept with the other tweens, so if the controller is
    // destroyed first the callback never runs.
    Keep(eng::Tweens::DelayedCall(eng::TargetOf(this), 1.f, std::move(callback)));
}

void SelectLevelVipPuzzleController::OnClickHelp() {
    if (Sound::instance) Sound::instance->PlayButton();
    if (auto* dc = DialogController::instance) {
        dc->IgnoreViewItemVip = true;
        dc->ShowDialog(DialogType::VipBenefit, DialogShow::REPLACE_CURRENT);
    }
}

void SelectLevelVipPuzzleController::CloseGuideSelectLevel() {
    if (Sound::instance) Sound::instance->PlayButton();
    // Stored so that Start leaves the guide hidden on later visits.
    Prefs::IsShowIntrolVipPuzzleInSelectLevel(true);
    if (guideSelectLevel) guideSelectLevel->SetActive(false);
}

void SelectLevelVipPuzzleController::OnSubscribeClick() {
    if (Sound::instance) Sound::instance->PlayButton();
    auto* dc = DialogController::instance;
    if (!dc) return;
    // The subscription offer, or the shop that sells the subscription where the offer is not built.
    bool offer = !dc->baseDialogs[size_t(DialogType::VipDialog)].empty();
    dc->ShowDialog(offer ? DialogType::VipDialog : DialogType::Shop, DialogShow::REPLACE_CURRENT);
}

void SelectLevelVipPuzzleController::OnClickGotItLimit50lv() {
    if (Sound::instance) Sound::instance->PlayButton();
    CUtils::LoadScene(kHomeScene);
}
