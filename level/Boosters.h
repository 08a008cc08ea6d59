// The gameplay screen's paid boosters beside the wheel: the count and price look of the hint,
// pick-up and power-up buttons, the pick-up panel (tap a hidden cell to reveal it), the power-up
// (a few random hidden cells), the one-time unlock tutorials of the two, and the word highlight.
// It sits on the gameplay controller's object; the controller forwards its booster calls here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Animator;
class Button;
class Canvas;
class Image;
class Text;
}  // namespace eng
class Cell;
class CometEffectController;

class Boosters : public eng::Component {
public:
    static inline Boosters* instance = nullptr;

    // Coin prices when both stocks are empty (the hint's comes from the hint sale).
    static constexpr int COST_PICK_UP = 200;
    static constexpr int COST_POWER_UP = 300;
    // Template of one target overlay over a hidden cell.
    static constexpr const char* CELL_TARGET_TEMPLATE = "Level/CellTarget";

    // Pick-up panel.
    eng::Handle<eng::Node> targetButton, closeTargetButton;
    eng::Handle<eng::Node> targetPanel;  // carries a button
    eng::Handle<eng::Node> cellTargetBlock;  // its image blocks touches while the panel waits
    std::string cellTarget = CELL_TARGET_TEMPLATE;
    std::string cellTargetWhite = "panel_small", cellTargetBlack = "panel_small";
    eng::Handle<eng::Text> textPickOneLetter;
    eng::Handle<eng::Node> pickUpOneLetterContainer;
    eng::Handle<CometEffectController> effectTarget;
    eng::Handle<eng::Node> pointBeginTarget;
    std::vector<eng::Handle<eng::Canvas>> canvasOffWhenPickUpClicks;

    // Hint button.
    eng::Handle<eng::Text> _textNumHint;
    eng::Handle<eng::Node> _numHintSugesst, _numGoldHintSugesst, imageHintItem, imageHintGold, imageHintSale;
    // Pick-up button.
    eng::Handle<eng::Text> _textNumPickUp, _textNumPickUpLock;
    eng::Handle<eng::Node> _numPickUpSugesst, _numGoldPickUpSugesst, numpickupLock, imagePickUpItem, imagePickUpGold,
        textFreePickUp, objTimePickupAcorn;
    // Power-up button.
    eng::Handle<eng::Text> _textNumPowUp, _textNumPowerLock;
    eng::Handle<eng::Node> _numPowUpSugesst, _numGoldPowUpSugesst, numpowerLock, imagePowupItem, imagePowupGold,
        textFreePowup;

    // Tutorials.
    eng::Handle<eng::Canvas> canvaspickUp, canvaspowup;
    eng::Handle<eng::Image> imageWhenShowRocketUnlock, imageHandlePickUp, imageHandlePowup;
    eng::Handle<eng::Node> messagerPowUp;
    eng::Handle<eng::Text> textmessageUnlockPowup;
    eng::Handle<eng::Animator> leftBlock, rightBlock;

    bool _animTargetPlayed = false;  // a pick-up reveal is running
    std::vector<eng::Handle<eng::Node>> _targetOverlays;

    // Button looks.
    void NumHintChanging();
    void NumPickUpChanging(bool isShowIntrol);
    void NumPowUpChanging(bool isShowIntrol);
    void RefreshNumberAllItem();

    // Pick-up.
    bool CheckShowTarget() const;
    void OnTargetClick();
    void CellTargetClick(int id);
    void OnCloseTargetPanelClick();
    void CloseTargetPanel();
    void ToggleCanvasWhenPickUpClick(bool isActive);
    void EffectCellTarget(int idCell, std::function<void()> callBack);
    // Shoves the board's cells away from a cell, ring by ring (kept for the scene; no flow starts it).
    eng::Routine MoveCell(Cell* targetCell);

    // Power-up.
    void OnRocketClick();
    void DoRocket();
    // Marks the chosen cells shown at once so no other reveal can pick them during the flight.
    static std::vector<Cell*> RandomCellShow(const std::vector<Cell*>& cells);
    void ShowCellByRocket(const std::vector<Cell*>& cells);

    // Tutorials.
    void InitUnlockPickUp();
    void InitUnlockPower();
    void InitPickUpClick();
    void InitLockPower();

    // Lifts the cells of answer line `number`, lowers all others (-1 lowers every cell).
    void ToggleCell(int number);
    // The level-25 guide to a found word's dictionary button, and its end at the first tap.
    void InitShowDicByWordOpend(int indexAnswer);
    void OnDicInWordFirstClick();

    // Overlays currently placed over hidden cells.
    std::vector<eng::Node*> TargetOverlays() const;

    std::string TypeName() const override { return "Boosters"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetLockInput(bool on);
    void SetDragInput(bool on);
    void DestroyOverlays();
    void ItemLook(bool isShowIntrol, int total, const eng::Handle<eng::Text>& count, const eng::Handle<eng::Text>& lockCount,
                  const eng::Handle<eng::Node>& badge, const eng::Handle<eng::Node>& price,
                  const eng::Handle<eng::Node>& lockLook, const eng::Handle<eng::Node>& item,
                  const eng::Handle<eng::Node>& gold, const eng::Handle<eng::Node>& freeLabel);
    void UnlockTutorial(bool pickUp);
    void RevealPickedCell(int id);
    eng::Routine PickUpRoutine(int id);
};
