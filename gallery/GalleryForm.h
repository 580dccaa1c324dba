#pragma once
// The gallery window: every framework control, with a light/dark switch. Each new control of
// the framework gets a section here.
#include "framework/Forms.h"
#include "platform/Timer.h"
#include <memory>
#include <string>

namespace gallery {

class Card;

class GalleryForm : public orva::FXForm {
public:
    // An empty page name shows the overview.
    GalleryForm(bool dark, const std::wstring& page);

private:
    void BuildHeader();
    void BuildIcons(int x, int y);
    void BuildDrawing(int x, int y);
    void BuildComposition(int x, int y);
    Card* AddCard(int x, int y, int w, int h, const std::wstring& hint);

    std::unique_ptr<platform::Timer> FSmokeTimer;
};

} // namespace gallery
