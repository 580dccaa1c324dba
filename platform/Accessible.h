#pragma once
// Screen readers' view of the controls: a windowed control answers WM_GETOBJECT with an
// IAccessible over itself; its children (window-less ones too) are its accessible children,
// numbered from 1 in the parent's list order, which is also the child id of their WinEvents.
#include <windows.h>

namespace platform {

class Control;
class WinControl;

// True when the request was for the client object and `result` holds the answer.
bool AnswerGetObject(WinControl& control, WPARAM wp, LPARAM lp, LRESULT& result);
// Raises `event` for the control: on its own window, or as its child id on its parent's.
void RaiseAccessibleEvent(const Control& control, DWORD event);

} // namespace platform
