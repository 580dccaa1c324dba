#pragma once
// The frame both programs' windows are built in: the window's size, the places of the page
// containers, the helpers that make and place the controls of a page, the designed texts' "%S",
// the page slide and Esc. Places are in pixels at 96 per inch; the windows scale themselves.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "base/Liveness.h"
#include "framework/Button.h"

namespace orva {
class FXCheckBox;
class FXIconView;
class FXTextBox;
} // namespace orva
namespace tav {
class CImage;
class CPanel;
} // namespace tav

namespace tav::shared {

constexpr int kWizardClientWidth = 734, kWizardClientHeight = 461;
constexpr RECT kInstallerPagesPlace{249, 44, 249 + 469, 44 + 358};
constexpr RECT kUninstallerPagesPlace{248, 40, 248 + 478, 40 + 350};

// Called last for each control: a control renders its picture only once it has a parent, so
// every setter before this one costs no drawing.
void Place(platform::Control* c, platform::WinControl* parent, int x, int y, int w, int h);

orva::FXTextBox* NewText(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                         int height, bool wrap, const std::wstring& face = L"Segoe UI");
orva::FXIconView* NewIcon(platform::Component* owner, platform::WinControl* parent, RECT r, wchar_t glyph,
                          float scale = 0);
// A button not placed yet (see Place).
orva::FXButton* MakeButton(platform::Component* owner, const std::wstring& text, wchar_t glyph, long long tag);
orva::FXButton* NewButton(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                          wchar_t glyph, long long tag, orva::FXButtonKind kind = orva::FXButtonKind::Normal);
orva::FXCheckBox* NewCheck(platform::Component* owner, platform::WinControl* parent, int y, const std::wstring& text);
// A header: one or more icons stacked at the left, the title beside them up to the page's right
// edge. A title too long for one line takes two (lines = 2), its icons level with the first.
void NewHeader(platform::Component* owner, platform::WinControl* page, std::initializer_list<wchar_t> glyphs,
               const std::wstring& title, int lines = 1);

// A panel that only groups: no caption, no bevel, its parent's colour.
tav::CPanel* NewPlainPanel(platform::Component* owner, platform::WinControl* parent);
tav::CPanel* NewPlainPanel(platform::Component* owner, platform::WinControl* parent, RECT r);
// A text that starts at its top, wrapped or not.
orva::FXTextBox* NewTopText(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                            int height = 24, bool wrap = true, const std::wstring& face = L"Segoe UI");
// A text that fills its aligned parent, centred from top to bottom.
orva::FXTextBox* NewFillingText(platform::Component* owner, platform::WinControl* parent, const std::wstring& text,
                                int height, bool wrap, const std::wstring& face = L"Segoe UI");
// A header as a band along the page's top, within margins: the glyphs (drawn over each other)
// at its left, the title filling the rest, wrapped when it needs two lines.
void NewBandHeader(platform::Component* owner, platform::WinControl* page, const std::wstring& glyphs,
                   const std::wstring& title);

// The designed texts carry one "%S" for a name.
std::wstring FormatName(std::wstring pattern, const std::wstring& value);

// An empty image control, placed; a picture goes into it next.
tav::CImage* NewImage(platform::Component* owner, platform::WinControl* parent, RECT r);
// A picture from PNG bytes or from the program's own resources; without one the image stays empty.
void LoadPictureBytes(tav::CImage* image, const std::string& bytes);
void LoadPictureResource(tav::CImage* image, const wchar_t* name);

// How a page moves: by its left edge, or by its left margin when it is aligned in its container.
enum class TSlideBy { Left, Margin };
// Slides `page` in from its container's right edge. At the end the page sits at 0, the old page
// (none for a window's first page) is hidden unless a later slide has brought it back, and
// `done` runs; nothing runs once `alive` has died.
void SlidePage(tav::CPanel* page, tav::CPanel* old, base::LiveToken alive, std::function<void()> done = {},
               TSlideBy by = TSlideBy::Left);

// Esc does what Close does where Close is shown: true when the key went to `close`.
bool EscPressesClose(const MSG& msg, const platform::Control* closeButton, const std::function<void()>& close);

} // namespace tav::shared
