#pragma once
// The gallery's pages beside the main one: each unit registers its page under a name with one
// static PageRegistration, and "-page NAME" opens it.
#include "framework/Forms.h"
#include <functional>
#include <string>
#include <vector>

namespace gallery {

using PageFactory = std::function<orva::FXForm*(bool dark)>;

struct PageRegistration {
    PageRegistration(const wchar_t* name, PageFactory factory);
};

// The page of that name, or null.
orva::FXForm* CreatePage(const std::wstring& name, bool dark);

// Places a new control of type T on `parent`, owned by the parent's form.
template <typename T, typename... Args>
T* Place(platform::WinControl* parent, RECT bounds, Args&&... args) {
    platform::Component* owner = parent->ParentForm() ? static_cast<platform::Component*>(parent->ParentForm()) : parent;
    auto* c = new T(owner, std::forward<Args>(args)...);
    c->SetBoundsRect(bounds);
    c->SetParent(parent);
    return c;
}

} // namespace gallery
