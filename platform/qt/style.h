#pragma once

namespace quillora::qt {

// Makes the application's style the desktop's usual one with one change:
// the menu bar's extension button (shown only when a menu bar is too narrow
// for its menus) gets its icon drawn from memory. The toolkit's own styles
// load that icon from a PNG file, and the file's format lookup loads every
// image-format plugin when the first menu bar is made. Call before any
// window exists; a second call changes nothing.
void useStyleWithDrawnIcons();

} // namespace quillora::qt
