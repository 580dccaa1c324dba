#pragma once
// The wizard's building blocks: its measures (in pixels at 96 per inch; the window scales itself
// to the monitor when shown) and the helpers that make and place its texts, icons, buttons,
// check boxes and page headers.
#include <windows.h>

#include <initializer_list>
#include <string>

#include "framework/Types.h"

namespace platform { class Component; class Control; class WinControl; }
namespace orva { class FXButton; class FXCheckBox; class FXIconView; class FXTextBox; }
namespace tav { class CImage; }

namespace installer {

inline constexpr int kClientWidth = 734, kClientHeight = 461;
inline constexpr int kTitleHeight = 32;
inline constexpr RECT kContainer{249, 44, 249 + 469, 44 + 358};
inline constexpr int kPageWidth = 469;
inline constexpr int kButtonTop = 418, kButtonHeight = 35, kButtonWidth = 130;
inline constexpr int kHeadingHeight = -22, kBodyHeight = -15;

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

// A header: one or more icons stacked at the left, the title beside them.
// A title too long for one line takes two (lines = 2), its icons level with the first.
void NewHeader(platform::Component* owner, platform::WinControl* page, std::initializer_list<wchar_t> glyphs,
               const std::wstring& title, int lines = 1);

// The pattern with its first "%S" replaced by the value.
std::wstring FormatName(std::wstring pattern, const std::wstring& value);

// The package's picture part shown in the image; the image stays as it is without one.
void LoadPicture(tav::CImage* image, const char* part);

} // namespace installer
