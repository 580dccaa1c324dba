#pragma once
// Mouse buttons, shift states and key codes as the controls receive them.
#include <windows.h>

namespace platform {

enum class MouseButton { Left, Right, Middle };

// ssDouble marks the press that completes a double click.
enum ShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using ShiftState = unsigned;

// The shift state of the keyboard and mouse right now.
inline ShiftState CurrentShiftState() noexcept {
    ShiftState s = 0;
    if (::GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (::GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (::GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (::GetKeyState(VK_LBUTTON) < 0) s |= ssLeft;
    if (::GetKeyState(VK_RBUTTON) < 0) s |= ssRight;
    if (::GetKeyState(VK_MBUTTON) < 0) s |= ssMiddle;
    return s;
}

// The shift state carried by a mouse message's WPARAM.
inline ShiftState MouseShiftState(WPARAM wp) noexcept {
    ShiftState s = 0;
    if (wp & MK_SHIFT) s |= ssShift;
    if (wp & MK_CONTROL) s |= ssCtrl;
    if (wp & MK_LBUTTON) s |= ssLeft;
    if (wp & MK_RBUTTON) s |= ssRight;
    if (wp & MK_MBUTTON) s |= ssMiddle;
    if (::GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

enum class Cursor { Default, Arrow, HandPoint, IBeam, Wait, SizeAll, SizeWE, SizeNS, No };

inline HCURSOR LoadCursorFor(Cursor c) noexcept {
    const wchar_t* id = IDC_ARROW;
    switch (c) {
    case Cursor::HandPoint: id = IDC_HAND; break;
    case Cursor::IBeam: id = IDC_IBEAM; break;
    case Cursor::Wait: id = IDC_WAIT; break;
    case Cursor::SizeAll: id = IDC_SIZEALL; break;
    case Cursor::SizeWE: id = IDC_SIZEWE; break;
    case Cursor::SizeNS: id = IDC_SIZENS; break;
    case Cursor::No: id = IDC_NO; break;
    default: break;
    }
    return ::LoadCursorW(nullptr, id);
}

} // namespace platform
