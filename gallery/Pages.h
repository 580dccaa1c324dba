#pragma once
// The gallery's pages besides the overview: each control family registers one from its own file
// (a static PageRegistration), and "-page NAME" shows it under the gallery's header.
#include "framework/Forms.h"
#include <functional>
#include <string>
#include <vector>

namespace gallery {

// Builds the page's controls on the form, from `top` (below the header) downwards.
using PageBuilder = std::function<void(orva::FXForm& form, int top)>;

struct Page {
    std::wstring Name;
    PageBuilder Build;
};

std::vector<Page>& Pages();

struct PageRegistration {
    PageRegistration(const std::wstring& name, PageBuilder build) { Pages().push_back(Page{name, std::move(build)}); }
};

// Creates a control owned by the form, placed at `bounds` on `parent`.
template <typename T>
T* Place(orva::FXForm& form, platform::WinControl& parent, RECT bounds) {
    auto* c = new T(&form);
    c->SetBoundsRect(bounds);
    c->SetParent(&parent);
    return c;
}

} // namespace gallery
