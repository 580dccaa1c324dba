/*
 * Passes what happens to the menu's window on to the callbacks set on it: keys, activation changes
 * and a screen reader's questions about the items. A callback may be left empty; the item queries
 * then answer with no items, a default description, an empty rectangle or false.
 */
#include "framework/PopupWindow.h"

#include <oleacc.h>

namespace orva {

namespace {
constexpr UINT kCheckChainFocus = WM_APP + 0x2C1;
}

void FXPopupWindow::PostCheckChainFocus() {
    // Posting returns at once and leaves the check to WndProc. The handle test matters because a
    // message posted to a null window goes to the thread's queue and never reaches WndProc.
    if (WindowHandle()) ::PostMessageW(WindowHandle(), kCheckChainFocus, 0, 0);
}

// Arrows move the menu's highlight, not the focus.
void FXPopupWindow::NavigationKey(bool& allowed, WORD, platform::ShiftState) { allowed = false; }

void FXPopupWindow::KeyDown(WORD& key, platform::ShiftState shift) {
    platform::Form::KeyDown(key, shift);
    if (OnKey) OnKey(key);
}

void FXPopupWindow::Activated(bool active) {
    platform::Form::Activated(active);
    if (OnActivation) OnActivation(active);
}

LRESULT FXPopupWindow::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kCheckChainFocus) {
        if (OnCheckChainFocus) OnCheckChainFocus();
        return 0;
    }
    return platform::Form::WndProc(msg, wp, lp);
}

void FXPopupWindow::DescribeAccessible(platform::AccessibleDescription& d) const { d.Role = ROLE_SYSTEM_MENUPOPUP; }

int FXPopupWindow::AccessibleItemCount() const { return OnItemCount ? OnItemCount() : 0; }

platform::AccessibleDescription FXPopupWindow::DescribeAccessibleItem(int Index) const {
    return OnDescribeItem ? OnDescribeItem(Index) : platform::AccessibleDescription{};
}

RECT FXPopupWindow::AccessibleItemBounds(int Index) const { return OnItemBounds ? OnItemBounds(Index) : RECT{}; }

bool FXPopupWindow::DoAccessibleItemAction(int Index) { return OnItemAction && OnItemAction(Index); }

} // namespace orva
