// Scene 3, level select: a recycling list of chapter blocks (ten levels each), scrolled to the
// player's current level, with the player's marker on the highest unlocked level.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "foundation/BaseController.h"
#include "shell/ScrollViewController.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

// One chapter (sub-world) of ten level buttons.
class ChapterBlock : public ItemBlock {
public:
    std::vector<eng::Handle<eng::Button>> _levelButton;
    std::vector<eng::Handle<eng::Text>> _levelText;
    eng::Handle<eng::Text> title;
    void Load() override;
    std::string TypeName() const override { return "ChapterBlock"; }
};

// The level-select list: rows are chapter blocks, block id = world x sub-worlds + sub-world.
class ScrollViewLevelSelect : public ScrollViewController {
public:
    eng::Handle<eng::Text> chapterText;
    // Scrolls so that the level of that block sits in the middle of the view.
    void OnToCurrentBlock(int idBlock, int level);
    void OnChangeValue() override;
    void OnChangeItemCenter(ItemBlock* row) override;
    std::string TypeName() const override { return "ScrollViewLevelSelect"; }
};

class SelectLevelController : public BaseController {
public:
    static inline SelectLevelController* Instance = nullptr;
    // Until the level controller's table is shared: ten levels a sub-world, fifteen a world.
    static constexpr int NUM_LEVELS = 10, NUM_SUB_WORLD = 15, BLOCK_HEIGHT = 981;

    eng::Handle<ScrollViewLevelSelect> scrollViewLevelSelect;
    eng::Handle<eng::Button> levelCurrentButton;
    eng::Handle<eng::Node> avata;
    eng::Handle<eng::Text> chapterText;

    int _worldUnlock = 0, _subWorldUnlock = 0, _levelUnlock = 0;
    int _worldCurrent = 0, _subWorldCurrent = 0, _levelCurrent = 0;

    void OnGoToLevelCurrent();
    void OnGoToLevelMaxClick();
    void CheckShowAvata(ItemBlock* itemBlock);
    int GetLevelCurrent() const;
    int GetLevelUnlock() const;
    // Plays an unlocked level (a level button).
    void OnLevelClick(int globalLevel);
    void OnBackClick();

    static int BlockCount(int totalLevels) { return totalLevels / NUM_LEVELS + (totalLevels % NUM_LEVELS ? 1 : 0); }
    static int BlockId(int world, int subWorld) { return world * NUM_SUB_WORLD + subWorld; }

    std::string TypeName() const override { return "SelectLevelController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void GoTo(int world, int subWorld, int level);
    void PlaceAvata(ChapterBlock* block, int level);
};
