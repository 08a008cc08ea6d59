// The VIP level select (scene 6): the VIP track as a zigzag path of blocks of ten level nodes,
// a constellation picture every fifth block, the avatar on the player's level, the 50-level
// progress slider, and a chosen level opened in the VIP play scene.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/tween/Tween.h"
#include "foundation/BaseController.h"
#include "shell/ScrollViewController.h"

namespace eng {
class Button;
class Image;
class Text;
class Slider;
class Animator;
}  // namespace eng

// One block of ten level nodes, mirrored on odd ids.
class ChapterBlockVipPuzzle : public ItemBlock {
public:
    eng::Handle<eng::Node> levelBtnBlock;
    std::string spriteLevelNomar = "vip_node", spriteLevelLock = "vip_node_locked";
    eng::Handle<eng::Image> imageBot, imageMid, imageTop;
    eng::Handle<eng::Button> chapterButton;
    std::vector<eng::Handle<eng::Button>> _levelButton;
    std::vector<int> _idLevelChapter;

    void Init() override;
    void Load() override;
    void OnLevelClick(int idChapter, int idLevel);
    static bool IsLevelLock(int idChapter, int idLevel);
    // Locked levels whose win pays milestone gold carry a badge.
    static bool IsLevelHasGold(int level);
    static int GetLevel(int idChapter, int idLevel) { return idChapter * 10 + idLevel + 1; }
    static bool BlockHasEndChapter(int idChapter) { return idChapter % 5 == 0; }
    std::string TypeName() const override { return "ChapterBlockVipPuzzle"; }

private:
    void SetView();
    void SetFlipLine();
};

class ScrollViewLevelSelectVipPuzzle : public ScrollViewController {
public:
    eng::Handle<ChapterBlockVipPuzzle> _chapterBlock;
    void OnChangeValue() override;
    void OnChangeStateItemBlock(ItemBlock* block) override;
    void OnToCurrentBlock(int idBlock, int level);
    std::string TypeName() const override { return "ScrollViewLevelSelectVipPuzzle"; }
};

class SelectLevelVipPuzzleController : public BaseController {
public:
    SelectLevelVipPuzzleController() { sceneName = "VipLevelSelect"; }  // its entries are counted under this name
    static SelectLevelVipPuzzleController* Instance() { return instance_; }
    static inline std::vector<eng::Tween> tweens;

    eng::Handle<ScrollViewLevelSelectVipPuzzle> scrollViewLevelSelect;
    eng::Handle<eng::Button> levelCurrentButton;
    eng::Handle<eng::Node> avata;
    eng::Handle<eng::Text> chapterText;
    int _worldUnlock = 0, _subWorldUnlock = 0, _levelUnlock = 0;
    int _worldCurrent = 0, _subWorldCurrent = 0, _levelCurrent = 0;
    eng::Handle<eng::Node> backBtn, shopBtn;
    eng::Handle<eng::Node> blockSlider;
    eng::Handle<eng::Slider> blockSliderSet;
    eng::Handle<eng::Text> textProgressSlider;
    eng::Handle<eng::Text> textNameStart;
    eng::Handle<eng::Node> lockUI;
    // The first visit's guide (with its got-it button), and the membership line shown to players
    // without the VIP subscription (its button opens the subscription offer).
    eng::Handle<eng::Node> guideSelectLevel, memberBanner;
    eng::Handle<eng::Node> uiRoot;  // the scene UI the hide fades
    eng::Handle<ChapterBlockVipPuzzle> viewBlock, backBlock, nextBlock;
    int incrementLevel = 0;
    bool LoadDone = false;

    int GetLevelUnlock() const { return _worldUnlock * 150 + _subWorldUnlock * 10 + _levelUnlock; }
    int GetLevelCurrent() const { return _worldCurrent * 150 + _subWorldCurrent * 10 + _levelCurrent; }
    int GetSubWordCurrent() const { return _subWorldCurrent + _worldCurrent * 15; }
    // The chapter title of the nearest chapter marker's linear index.
    static std::string ChapterLabel(int markerLinear);
    // "u mod 50/50" of an unlocked linear index.
    static std::string SliderLabel(int unlockedLinear);

    void HideUI(std::function<void()> callback);
    void OnGoToLevelMaxClick();
    void OnClickHelp();
    void OnClickGotItLimit50lv();
    void CloseGuideSelectLevel();
    void OnSubscribeClick();
    void PlaceAvatar(ChapterBlockVipPuzzle* block, int node);
    // Keeps the avatar on its level while the list recycles its blocks.
    void FollowAvatar();
    int avatarBlock = -1, avatarNode = 0;
    std::string TypeName() const override { return "SelectLevelVipPuzzleController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnGoToLevelCurrent();
    void FadeLine(std::function<void()> done);
    void ShowLevelNode(std::function<void()> done);
    void OnCalculatorBlockSlider();
    void InitTextStart();
    static inline SelectLevelVipPuzzleController* instance_ = nullptr;
};

// Builds the VIP level-select scene (scene 6) under the current world.
void BuildVipSelectScene();
