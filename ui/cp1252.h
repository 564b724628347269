#pragma once

#include "ui/caption.h"

#include <string>

namespace quillora::ui {

// Captions (ui/caption.h) are single-byte Windows-1252 text. Toolkits want
// Unicode; this maps each byte to its code point (0x85 becomes U+2026, the
// ellipsis). Only each platform's one caption conversion (qt::toQString,
// win32::toWide) uses it.
char32_t cp1252ToCodePoint(unsigned char byte);
std::u16string cp1252ToUtf16(Caption text);

} // namespace quillora::ui
