// The scene registry of the game binary.
#pragma once

namespace wv {
void RegisterScenes();
}  // namespace wv
