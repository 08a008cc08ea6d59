// The butterfly key of the gameplay board: which levels get one, its colour cycle, the count of
// other answers it survives, its flight to the chest button when its cell is revealed and its
// breaking when too many other answers come first. One per gameplay scene; the first stays.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng
class Cell;

enum class TYPE_BUTTERFLY { ORANGE_BTF = 0, YELLOW_BTF = 1, VIOLET_BTF = 2 };

// The key figure placed in a cell: its animator ("key_start", "key_end"), the break clip's
// length, the two key images and the counter text (its parent holds the counter).
class BtfKey : public eng::Cloneable<BtfKey> {
public:
    eng::Handle<eng::Animator> animator;
    float breakClip = 0.5f;
    eng::Handle<eng::Image> imgKeyDark, imgKeyLight;
    eng::Handle<eng::Text> textCountDown;

    void SetImg(const std::string& dark, const std::string& light);
    // Triggers "key_start" at speed 1.5 and calls back after `time` seconds.
    void SetAnimFly(eng::Node* target, float time, std::function<void()> callBack);
    std::string TypeName() const override { return "BtfKey"; }
};

class BTFEventController : public eng::Component {
public:
    static inline BTFEventController* Instance = nullptr;
    static constexpr const char* KEY_TEMPLATE = "Game/BtfKey";
    static constexpr const char* BREAK_TEMPLATE = "Game/BtfBreak";

    int LevelStartShowBtf = 15;
    int DistanceLvShowBTF = 3;
    TYPE_BUTTERFLY currentType_BTF = TYPE_BUTTERFLY::ORANGE_BTF;
    bool IsHasBtfInLevel = false;
    // Template paths of the key and of the break effect.
    std::string keyTemplate = KEY_TEMPLATE;
    std::string effectBreakBtn = BREAK_TEMPLATE;
    eng::Handle<BtfKey> BTF_CUSTOM;
    eng::Handle<Cell> cellContainKey;
    std::string spriteOrgDark = "key_orange_dark", spriteOrgLight = "key_orange_light";
    std::string spriteYelDark = "key_yellow_dark", spriteYelLight = "key_yellow_light";
    std::string spriteVolDark = "key_violet_dark", spriteVolLight = "key_violet_light";
    bool isRunning = false;
    int numRemainHandling = 0;
    std::function<void()> action;

    bool HasBtf(int levelCurrent) const;
    void ShowKey(int levelCurrent, const std::vector<Cell*>& cells);
    void InitShow(int typeKeyInLevel, Cell* cell);
    bool IsCanCollectKey(int indexLine) const;
    void CountDownKey(int numRemain, std::function<void()> callback);
    // The key's cell was revealed (by its word or a hint): quest count, flight, lifetime count.
    // The board then counts the weekday key item itself.
    void CollectKey();
    void MoveBTFToButton();
    void MoveBtfToPosInActive();
    TYPE_BUTTERFLY GetTypeKey();
    static int SetNumRemain(TYPE_BUTTERFLY type);
    static void SetConfigByKey(TYPE_BUTTERFLY type);
    static void ShowIntroBtf();

    std::string TypeName() const override { return "BTFEventController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PutKeyInCell(Cell* cell);
    void SpawnBreakEffect();
    eng::Routine CountDownRoutine(int n);
    eng::RoutineHandle _countDown{};
    bool _duplicate = false;
};
