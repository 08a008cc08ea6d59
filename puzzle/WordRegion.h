// The crossword board of the gameplay scene: builds the level's cells from its asset (pooled from
// level to level), pops them in, checks swiped words, reveals answers, keeps mid-level progress,
// places special cells, runs hints and ends the level when every cell is shown.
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
#include "puzzle/WheelBoard.h"

namespace eng {
class CanvasGroup;
}

class WordRegion : public eng::Component, public WheelBoard {
public:
    static inline WordRegion* instance = nullptr;
    // Template path of a board cell.
    static constexpr const char* CELL_TEMPLATE = "Board/Cell";

    float maxSizeCell = 110;
    float distanceCell = 5;
    bool IsProgress = false;
    std::vector<eng::Handle<Cell>> listCell;  // the pool; the level's cells come first
    std::vector<std::string> indexArrayCell;
    std::optional<GameLevel> gameLevel;
    int numCol = 0, numRow = 0;
    float cellSize = 0;
    float scaleCell = 0;
    float cellSizeDoc = 0;
    bool buildCellDone = false;
    int StateCompliment = 0;
    bool firtCompliment = false;
    std::string textFirstSwipe;
    eng::Color colorLetterBGDark = eng::Color::White();
    eng::Color colorLetterBGWhite = eng::Color::Black();

    // Parse tables.
    std::vector<std::string> answer;
    std::vector<std::vector<std::optional<std::string>>> dataWord;
    std::vector<std::vector<std::string>> indexLineWord;
    std::vector<std::vector<bool>> dataShow;
    std::map<int, std::vector<Cell*>> cellMap;

    float _timeShowOrHideOneCell = 0.03f;
    int _countSwipeInvalid = 0;
    bool _levelComplete = false;
    bool _callLevelComplete = false;
    std::vector<std::string> lstAnserCurrent;
    // When each line's word was last accepted (unscaled seconds): its letters are on their way.
    std::map<int, double> acceptedAt;
    std::vector<std::string> _listBadWord;
    bool _hasBee = false, _hasSquirrel = false;
    std::string checkWordHightLight;
    bool _isBadWord = false;
    int _countSwipeWrong = 0;
    eng::Handle<eng::Node> _squirrel;
    eng::Handle<Cell> _squirrelCell;
    bool _onMoveSquirrel = false;
    int _countGoldToPly = 0, _totalGoldToPly = 0;
    std::vector<int> lstIndexCocoon;

    float ScaleCell() const { return scaleCell; }
    bool LevelComplete() const { return _levelComplete; }
    bool HasBee() const { return _hasBee; }
    eng::Color colorLetterSelect() const;

    // --- layout and animation ---
    void Load(const GameLevel& level, bool hasBee, bool hasSquirrel);
    void InitStart();
    Cell* GetCell();
    int CellCount() const override;
    int CountCellShow() const;
    // The level's cells in creation order.
    std::vector<Cell*> LevelCells() const;
    void AnimShowCell(float totalTime, std::function<void()> callBack);
    void ScaleAll(bool isShow, float totalTime, std::function<void()> callBack);
    void Scale(eng::Node* target, bool isShow, float targetScale, float time);
    void HideUI();
    void HideLetter();
    void AnimLoseMiniGame();
    void EffectHideLetter();
    int GetNumCol() const;
    std::vector<int> GetNumberCharacter() const;
    // The board rectangle for the screen.
    static eng::Vec2 BoardSizeFor(int ratio, int screenW, int screenH, eng::Vec2* position);
    // How long the end-of-level hide takes for a board of `cells` cells.
    static float HideTime(int cells);
    // Cell scale for a grid in a board of `board` size.
    static float ScaleFor(eng::Vec2 board, int numRow, int numCol);

    // --- word check ---
    bool CheckAnswer(const std::string& checkWord) override;
    int ContainAnswer(const std::string& checkWord) const;
    std::vector<int> ContaintCheckAnswer(const std::string& checkWord);
    int CheckLineWordNotShowAnswer(const std::vector<int>& indexLines) const;
    bool CheckLineWordIsShow(int indexLine) const;
    int NumLineWordNotShow() const override;
    bool CheckShowDictionary(int line) const;
    std::vector<Cell*> GetListCellNotShow() const;
    void ShowAnswer(int indexLine, const std::string& checkWord);
    void ShowAnimFinishAnswer(int indexLine);
    void BuildDictionary();
    void VibrateCells(int indexLine);
    void CheckMoveSquirrel();
    void CheckShowSuggestVideoDialog();

    // --- progress ---
    void SaveLevelProgress();
    std::string GetLevelProgress() const;
    bool BuildProcess();
    void ClearLevelProgress();
    void ResetSavedGame();
    void UpdateListAnswer();
    void LoadProgessAnswer();
    void SetProgressAnswer(int index, const std::string& ans);

    // --- hints and special cells ---
    void HintClick();
    int GetMinColNowShow() const;
    void SetAchievementUseHint();
    void BuildStar();
    void SetGift();
    Cell* GetNextCellForGift(Cell* currentCell);
    int GetCountGift() const;
    void HandleIntroDaily();
    std::string GetTextFirstSwipe() const;
    void BuildCocoon();
    Cell* CellHasReward();
    bool isHaveRewardIncell() const;
    void Cheat(const std::string& word) override;
    void BuildDictionaryCheat() override;
    void CallHintBySuffleFinalTestMob() override;
    // Squirrel pieces used by the word check (the squirrel itself is level play's).
    void SquirrelBreak(Cell* cell);

    // --- completion ---
    void CheckGameComplete() override;
    bool CheckLevelComplete() override;
    void CheckShowEffectEndWord() override;
    int indexWordEnd() const;
    void EffectAnimWordEnd(std::vector<Cell*> cells, float timeStep);

    std::string TypeName() const override { return "WordRegion"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleSizeCell();
    void BuildCell();
    void LoadDone();
    void ShowAnswerLeter(Cell* cell, float delay, bool last, eng::Node* tile);
    std::vector<eng::Node*> TakeTiles(const std::string& word, int n);
    eng::Routine ScaleAllRoutine(float totalTime, std::function<void()> callBack);
    eng::Routine WordEndRoutine(std::vector<eng::Handle<Cell>> cells, float timeStep);
    eng::Routine FadeBoard(float seconds, std::function<void()> done);
    // Helpers.
    bool IsDaily() const;
    bool IsMain() const;
    bool IsMiniGame() const;
    int LevelIndex() const;
    std::vector<std::string> DefaultBadWords() const;

    // In easy mode, when every answer line has its word recorded, shows each line's cells (a
    // kill can store the record ahead of the last cells); whether it did.
    bool ShowRecordedLines();

    bool _cocoonWanted = false;
    bool _restoredSquirrel = false;
    bool _fullAtLoad = false;  // the stored board came back full: won once it is up
};
