// The board as the wheel and its drag input use it. The level's WordRegion is the board; a test
// may stand in its own for a wheel without a crossword.
#pragma once
#include <string>

class WheelBoard {
public:
    virtual ~WheelBoard() = default;

    // The stand-in when one is set, else WordRegion.instance; null while there is no board.
    static WheelBoard* Current();
    // Sets the stand-in (null: the game's own board again).
    static void StandIn(WheelBoard* board);

    virtual bool CheckAnswer(const std::string& word) = 0;
    virtual int NumLineWordNotShow() const = 0;
    virtual void CheckShowEffectEndWord() = 0;
    virtual void Cheat(const std::string& word) = 0;
    virtual void CheckGameComplete() = 0;
    virtual bool CheckLevelComplete() = 0;
    virtual void BuildDictionaryCheat() = 0;
    virtual void CallHintBySuffleFinalTestMob() = 0;
    virtual int CellCount() const = 0;
};
