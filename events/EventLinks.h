// What the event screens ask of the gameplay, VIP, home and end-of-level screens that are built
// elsewhere. Each hook is set by the screen that owns the work; an unset hook means "that screen
// is not there" and the call does nothing (or answers false).
#pragma once
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "events/TypeEvent.h"

class EventButton;
enum class AcornItemEarn;

namespace EventLinks {

// The item-button refreshes the gameplay and VIP screens share.
struct ItemScreen {
    std::function<void()> RefreshNumberAllItem;
    std::function<void()> ShowAllTimeAcornByEvent;
    std::function<void(AcornItemEarn)> ShowTimeAcornByEvent;
    std::function<void()> NumHintChanging;
    std::function<void()> NumPickUpChanging;
    std::function<void()> NumPowUpChanging;
    std::function<void()> ShowNumberSpins;
};
// Gameplay screen (MainController).
struct Main : ItemScreen {
    std::function<void()> HidePiggybankAndRemoveAds;
    std::function<void()> CheckShowIconPiggyBankAndRemoveAds;
    std::function<bool()> LevelHasBee;
    // The bee booster button is showing; hiding it.
    std::function<bool()> BeeButtonShowing;
    std::function<void()> HideBeeButton;
};
// VIP gameplay screen (MainVipPuzzleController).
using Vip = ItemScreen;
// Home screen (HomeController).
struct Home {
    std::function<void(TypeEvent)> UpdateEventButton;
    std::function<std::vector<EventButton*>()> eventButtons;
    std::function<void()> OnPlayClick;
};
// End-of-level dialog (WinVeskoDialog).
struct EndLevel {
    // WinVeskoDialog.OnStart: raised first when the end-of-level dialog starts.
    eng::Event<> OnStart;
    std::function<void()> UpdateWeekdayEventButton;
    std::function<std::vector<EventButton*>()> eventButtons;
    // The dialog is going to open the piggy-bank dialog, and does so because the bank just filled.
    std::function<bool()> HasShowDialogPiggyBank;
    std::function<bool()> IsFirstShowFullPiggyBank;
};
// Board (WordRegion) of the gameplay screen: its saved mid-level progress.
struct Board {
    std::function<void()> SaveLevelProgress;
};

inline Main main;
inline Vip vip;
inline Home home;
inline EndLevel endLevel;
inline Board board;

inline void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

inline void Reset() {
    main = {};
    vip = {};
    home = {};
    endLevel.OnStart.Clear();
    endLevel.UpdateWeekdayEventButton = nullptr;
    endLevel.eventButtons = nullptr;
    endLevel.HasShowDialogPiggyBank = nullptr;
    endLevel.IsFirstShowFullPiggyBank = nullptr;
    board = {};
}

}  // namespace EventLinks
