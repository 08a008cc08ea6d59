// The level-select scene's content, built in code: the scrolling chapter list, the player's
// marker, the jump-to-my-level and back buttons, wired to `SelectLevelController`.
#pragma once

namespace SelectLevelView {
void Build();
}
