#pragma once
#include <string>

namespace eng {

// Font name for the system's sans-serif font, wherever a font file's name may stand.
inline const std::string kSystemFont = "<system>";

// Path of the system's sans-serif font file as fontconfig resolves it (regular or bold face).
// Looked up once per face and cached; empty when fontconfig finds no readable font.
std::string systemFontPath(bool bold = false);

// The slanted face of the same family (italic or oblique), or empty when the system has none,
// so that the caller can slant the upright face itself.
std::string systemFontPath(bool bold, bool italic);

}  // namespace eng
