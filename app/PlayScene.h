// The gameplay scene (scene 2): the board, the wheel, the header with the level, coins, hint and
// home buttons, the extra-word button with its ring, bubble and guide, and the quick-break
// panel, all run by the gameplay controller (MainController), which plays level after level.
#pragma once

namespace wv {

void BuildPlayScene();
// Scene 4: the trivia mini game, the gameplay screen in its mini-game mode.
void BuildTriviaScene();

}  // namespace wv
