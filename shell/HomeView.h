// The home scene's content, built in code: camera, background, header, the left and right button
// columns, the quotation and date block and the play button, wired to `HomeController`.
#pragma once

namespace HomeView {
void Build();
}
