// The crossword board of the VIP track: parses the VIP level grid, sizes and builds the cells,
// pops them in, keeps the frontier level's progress, judges swiped words, reveals answers and
// hints, offers the rewarded letter and ends the level. One board serves one level (the scene
// reloads for the next).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "puzzle/Cell.h"
#include "puzzle/GameLevel.h"

class TextPreview;
class ComplimentVipPuzzle;

class WordRegionVipPuzzle : public eng::Component {
public:
    static inline WordRegionVipPuzzle* instance = nullptr;
    // Level numbers whose win on the frontier sends "level_finish_vip_<n>".
    static constexpr int kFinishEventLevels[] = {10, 20, 40, 80, 100, 200, 300, 1000};

    float distanceCell = 5;
    float maxSizeCell = 110;
    eng::Handle<TextPreview> textPreview;
    eng::Handle<TextPreview> textPreviewNotify;
    eng::Handle<ComplimentVipPuzzle> compliment;
    std::vector<eng::Handle<Cell>> listCell;
    std::vector<std::string> indexArrayCell;
    std::optional<GameLevel> gameLevel;
    int numCol = 0, numRow = 0;
    float cellSize = 0;
    float scaleCell = 0;
    float cellSizeDoc = 0;
    int StateCompliment = 0;
    bool firtCompliment = false;
    std::vector<std::string> answer;
    std::vector<std::vector<std::string>> dataWord;
    std::vector<std::vector<std::string>> indexLineWord;
    std::vector<std::vector<bool>> dataShow;
    float timeFadeOutTextPreview = 0.1f;
    float _timeShowOrHideOneCell = 0.03f;
    int _countSwipeInvalid = 0;
    bool _levelComplete = false;
    // Word order of first appearance in the grid -> that word's cells in reading order.
    std::map<int, std::vector<Cell*>> cellMap;
    int _numWordOpen = -1;
    bool _callLevelComplete = false;
    int _countSwipeWrong = 0;

    float ScaleCell() const { return scaleCell; }
    bool LevelComplete() const { return _levelComplete; }
    int CountSwipeWrong() const { return _countSwipeWrong; }

    // Appear and hide time of a board of `cells` cells (the board's rectangle and cell scale
    // follow the main board's rules: WordRegion::BoardSizeFor, WordRegion::ScaleFor).
    static float ShowTime(int cells);

    // --- layout, progress and level end ---
    void Load(const GameLevel& level);
    void BuildDictionary();
    bool CheckLineWordIsShow(int indexLine) const;
    void CheckGameComplete();
    bool CheckLevelComplete();
    void HideUI();
    void HideLetter();
    void ShowAnimFinishAnswer(int indexLine);
    bool CheckShowDictionary(int line) const;
    int NumLineWordNotShow() const;
    int CountCellShow() const;
    std::vector<int> GetNumberCharacter() const;
    int ContainAnswer(const std::string& text) const;
    void SaveLevelProgress();
    std::string GetLevelProgress() const;
    void ClearLevelProgress();
    std::vector<Cell*> Cells() const;
    void ScaleAll(bool isShow, float totalTime, std::function<void()> callBack);

    // --- word check, reveal and hints ---
    bool CheckAnswer(const std::string& checkWord);
    void ShowAnswer(int indexLine);
    void VibrateCells(int indexLine);
    void HintClick();
    int GetMinColNowShow() const;
    Cell* CellHasReward();
    bool isHaveRewardIncell() const;
    void CheckShowEffectEndWord();
    int indexWordEnd() const;
    void CallHintBySuffleFinalTestMob();
    void SetAchievementUseHint();
    void CheckShowSuggestVideoDialog();

    std::string TypeName() const override { return "WordRegionVipPuzzle"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool ConvertDataGrid();
    void HandleSizeCell();
    void BuildCell();
    bool BuildProcess();
    void AnimShowCell(float totalTime, std::function<void()> callBack);
    void ShowAnswerLeter(float delay, int i, int childCount, bool isShowAnswer, float time, int indexx);
    void RevealByHint(Cell* cell);
    void ShrinkWheelThenComplete();
    eng::Routine ScaleAllRoutine(bool isShow, float totalTime, std::function<void()> callBack);
    eng::Routine ScaleCellRoutine(eng::Handle<Cell> cell, bool isShow, float time);
    eng::Routine EndWordRoutine(std::vector<eng::Handle<Cell>> cells);
    eng::Routine VibrateCellRoutine(eng::Handle<Cell> cell, bool vertical);
    bool OnFrontier() const;
};
