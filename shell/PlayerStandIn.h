// The player stand-in of unattended runs: it sees what holds the auto-play bot up (a dialog, a
// tutorial, an overlay, the home screen) and picks the control a person would tap to move play
// on: continue, claim or OK before close, never one that spends coins or opens a purchase. It
// only looks at the screen; the run that uses it taps through the input.
#pragma once
#include <optional>
#include <string>

#include "engine/Node.h"

namespace PlayerStandIn {

// What holds the bot up; `scope` is where its controls are (null: the whole screen).
struct Block {
    std::string what;  // "dialog SettingDialog is open", "input locked", "home screen" ...
    std::string name;  // the dialog, overlay or screen, for the tap log
    eng::Node* scope = nullptr;
};
// Nothing while the wheel takes the bot's swipes.
std::optional<Block> WhatBlocks();

enum class Kind { MovesOn, Closes, TapAnywhere, Other, Forbidden };
// A control by what it shows and its name ("BtnContinue", "CloseButton").
Kind Classify(const std::string& shownText, const std::string& name);

struct Choice {
    eng::Node* control = nullptr;
    std::string label;  // its text, else its name
};
// The control to tap in `scope` (null: anywhere): the topmost of the best kind that a tap at its
// centre reaches; nothing when no control there is safe to tap.
std::optional<Choice> Choose(const eng::Node* scope);

}  // namespace PlayerStandIn
