// Finding things on screen the way a person would name them: by node name or path, or by the
// text a control shows. Scripts, bots and their reports use it; the order is the draw order,
// so "topmost" is what a tap at that place would reach first.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng::UiQuery {

// True when `path` is `name` or ends with "/" + `name` ("Panel/Close" matches "Dialog/Panel/Close").
bool PathEndsWith(std::string_view path, std::string_view name);

// Active nodes whose name or path ends with `name`, topmost first.
std::vector<Node*> FindByName(std::string_view name);

// The text a node shows, without markup and with line breaks as spaces; nothing when it has no
// text widget or input field. As stored, or with `drawn` as the screen shows it (a text drawn in
// capitals reads in capitals).
std::optional<std::string> OwnText(const Node* n, bool drawn = false);
// Its own text, else the texts of its active descendants joined by a space ("" when none).
std::string ShownText(const Node* n, bool drawn = false);
// Whether the node shows `text`, as stored or as drawn.
bool Shows(const Node* n, std::string_view text);

// Active buttons and toggles whose own or child text equals `text` (as stored or as drawn),
// topmost first.
std::vector<Node*> FindControlsByText(std::string_view text);
// Every active button and toggle on screen, topmost first.
std::vector<Node*> Controls();
// The button or toggle on the node, if any, and whether it takes clicks now.
bool IsControl(const Node* n);
bool IsInteractable(const Node* n);

// Centre of the node's rect in screen pixels, and whether a tap there reaches the node (or one of
// its descendants) before anything else.
Vec2 ScreenCentre(const Node* n);
bool TapReaches(const Node* n);

// For failure messages: active nodes whose name contains the last part of `name` (any case),
// else the active roots; at most `limit`, as paths.
std::vector<std::string> NearMisses(std::string_view name, size_t limit = 6);

}  // namespace eng::UiQuery
