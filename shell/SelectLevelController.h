// Scene 3, level select: a recycling list of chapter blocks (ten levels each), scrolled to the
// player's current level, with the player's marker on the highest unlocked level.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "foundation/BaseController.h"
#include "shell/ScrollViewController.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

// One chapter (sub-world) of ten level buttons: block id b holds the global levels b x 10 to
// b x 10 + 9. Odd blocks are mirrored so that the button path zig-zags from block to block.
class ChapterBlock : public ItemBlock {
public:
    std::vector<eng::Handle<eng::Button>> _levelButton;
    std::vector<eng::Handle<eng::Text>> _levelText;
    std::vector<int> _idLevelChapter;  // buttons of this block that end a chapter
    std::string levelSpr = "level_node", levelEndChapterSpr = "level_node_end";
    eng::Color colorNumNormal = eng::Color::White(), colorNumEndChapter{1, 0.84f, 0.4f, 1},
               colorNumDisable{0.62f, 0.64f, 0.72f, 1};
    eng::Color colorLevelOpen{0.36f, 0.72f, 0.36f, 1}, colorLevelLocked{0.43f, 0.45f, 0.55f, 1};

    void Load() override;
    void SetFlipLine();
    void OnLevelClick(int idChapter, int idLevel);
    static bool IsLevelLock(int idChapter, int idLevel);
    // Global index 3, 7, 11, then every index g > 11 with g - 9 a multiple of ten.
    static bool IsLevelEndChapter(int idChapter, int idLevel);
    static int GetLevel(int idChapter, int idLevel) { return idChapter * 10 + idLevel + 1; }
    std::string TypeName() const override { return "ChapterBlock"; }
};

// The level-select list: rows are chapter blocks, block id = world x sub-worlds + sub-world.
class ScrollViewLevelSelect : public ScrollViewController {
public:
    eng::Handle<eng::Text> chapterText;
    // Shows the picture behind the list: the chapter of the title shown.
    std::function<void(const std::string&)> showChapterPicture;
    // The background chapters' titles by entry; unset: "Chapter " + entry.
    static inline std::function<std::string(int)> textChapter;

    // Scrolls so that the level of that block sits in the middle of the view.
    void OnToCurrentBlock(int idBlock, int level);
    void OnChangeValue() override;
    // The title of the chapter whose last level is nearest the middle of the view.
    void CheckTitleChapter();
    // The title entry of a chapter-end level index.
    static int TitleEntry(int levelEndChapter) { return levelEndChapter == 4 ? 0 : (levelEndChapter - 9) / 10 + 1; }
    static int ConvertToChapter_2(int levelEndChapterNear);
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
