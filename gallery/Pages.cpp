/*
 * Keeps page factories in one map under their names; a later registration of a name replaces the
 * earlier, and looking up an unknown name gives null.
 */
#include "gallery/Pages.h"
#include <map>

namespace gallery {

namespace {
// Function-local, so it exists even when another file's static registration runs first.
std::map<std::wstring, PageFactory>& Registry() {
    static std::map<std::wstring, PageFactory> pages;
    return pages;
}
} // namespace

PageRegistration::PageRegistration(const wchar_t* name, PageFactory factory) { Registry()[name] = std::move(factory); }

orva::FXForm* CreatePage(const std::wstring& name, bool dark) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second(dark);
}

} // namespace gallery
