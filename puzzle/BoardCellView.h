// The board's views: the cell template ("Board/Cell": rounded tile, letter, star, gift, cocoon,
// guide marker, dictionary button, ad buttons, flash) and the sprites it draws with.
#pragma once

namespace BoardCellView {
// Registers the cell template and its sprites (idempotent).
void Register();
}  // namespace BoardCellView
