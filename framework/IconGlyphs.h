#pragma once
// Icon-font glyphs with a built-in fallback: where the icon font is not installed (under Wine,
// on older systems), the glyphs the programs use are drawn as small vector shapes instead of
// the empty boxes a substitute font would show.
#include "platform/Canvas.h"
#include <string>

namespace orva {

bool IsFontInstalled(const std::wstring& face);
// True when the code point has a built-in shape.
bool HasBuiltInGlyph(wchar_t glyph);
// The width of the glyph in the canvas's font; a built-in shape stands for a glyph one em wide.
int IconGlyphWidth(platform::Canvas& canvas, wchar_t glyph);
// Draws each glyph centred on one line in `r` with the canvas's font and font colour, later
// glyphs over earlier ones. A glyph the face lacks (or a face that is missing) is drawn from the
// built-in shapes, and not at all when there is none: never as an empty box.
void DrawIconGlyphs(platform::Canvas& canvas, RECT r, const std::wstring& glyphs);

} // namespace orva
