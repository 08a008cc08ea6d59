// The full-screen placeholder the simulated network shows in place of a real ad: a dark cover
// over everything, the format's picture, a count-down and a close button.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"

namespace plat::ads {

// A new root object (kept across scene loads) drawn above every canvas; `onClose` runs on the
// close button.
eng::Node* BuildAdPlaceholder(const std::string& picture, std::function<void()> onClose);
// Writes the seconds left into the placeholder's count-down.
void SetPlaceholderCountdown(eng::Node* placeholder, int seconds);

}  // namespace plat::ads
