#pragma once
// The window a popup menu opens: nothing on it takes the focus; its keys, its activation and the
// items a screen reader finds on it are the menu's to answer, through the events below, so that
// the window knows nothing of menus.
#include <windows.h>

#include <functional>

#include "platform/Form.h"

namespace orva {

class FXPopupWindow : public platform::Form {
public:
    using platform::Form::Form;

    // Has OnCheckChainFocus run once the messages queued now are served: by then the window
    // that took the activation is known.
    void PostCheckChainFocus();

    std::function<void(WORD Key)> OnKey;
    std::function<void(bool Active)> OnActivation;
    std::function<void()> OnCheckChainFocus;
    // A reader meets the window as a popup menu whose children are these items.
    std::function<int()> OnItemCount;
    std::function<platform::AccessibleDescription(int Index)> OnDescribeItem;
    std::function<RECT(int Index)> OnItemBounds;
    std::function<bool(int Index)> OnItemAction;

protected:
    void NavigationKey(bool& allowed, WORD key, platform::ShiftState shift) override;
    void KeyDown(WORD& key, platform::ShiftState shift) override;
    void Activated(bool active) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    int AccessibleItemCount() const override;
    platform::AccessibleDescription DescribeAccessibleItem(int Index) const override;
    RECT AccessibleItemBounds(int Index) const override;
    bool DoAccessibleItemAction(int Index) override;
};

} // namespace orva
