// The loading scene's content, built in code: camera, background, logo, title, progress bar,
// the user id and version labels and the (hidden) tracking-consent panel with its three layouts.
#pragma once

namespace LoadingView {
// Builds scene 0 under fresh roots and wires its `Loading` controller.
void Build();
}  // namespace LoadingView
