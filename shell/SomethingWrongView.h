// The "something went wrong" panel of the session keeper: a notice over everything with one
// button that reloads the home screen. Texts follow the current language when it shows.
#pragma once

class DialogControllerNew;

namespace SomethingWrongView {
// Builds the panel (hidden) as a persistent root and hands it to the keeper.
void Build(DialogControllerNew& keeper);
}  // namespace SomethingWrongView
