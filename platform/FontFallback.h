#pragma once
// Faces that draw what a font's own face lacks. GDI links fonts only where the system's font
// links say so (not at all for most faces under Wine), so text in a script the face does not
// cover would show empty boxes: the canvas and the rich-text box ask here for a face that has
// every character of the text, from a list of the faces Windows and the usual free fonts give.
#include <windows.h>

#include <string>

namespace platform {

// True when the face selected into `dc` has a glyph for every character of `text` that draws
// something (spaces, line breaks and controls are not asked about). Characters beyond the basic
// plane are read from the face's character map.
bool FaceHasGlyphs(HDC dc, const std::wstring& text);
// True when an installed face of that name exists (substitutes the system makes up do not count).
bool FaceInstalled(const std::wstring& face);
// The face to draw `text` with when `face` lacks some of its characters: the first installed face
// of the fallback list (ordered for the text's script: Japanese, Korean or Chinese faces first)
// that has them all. Empty when `face` has them, or when no face of the list has them.
std::wstring FallbackFace(const std::wstring& face, const std::wstring& text);

} // namespace platform
