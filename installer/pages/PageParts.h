#pragma once
// The wizard's building blocks: its measures (in pixels at 96 per inch; the window scales itself
// to the monitor when shown), the shared frame's helpers that make and place its texts, icons,
// buttons, check boxes and page headers, and its pictures from the package.
#include <windows.h>

#include "shared/WizardFrame.h"
#include "shared/texts/Texts.h"

namespace installer {

inline constexpr int kClientWidth = tav::shared::kWizardClientWidth, kClientHeight = tav::shared::kWizardClientHeight;
inline constexpr int kTitleHeight = 32;
inline constexpr RECT kContainer = tav::shared::kInstallerPagesPlace;
inline constexpr int kPageWidth = kContainer.right - kContainer.left;
inline constexpr int kButtonTop = 418, kButtonHeight = 35, kButtonWidth = 130;
inline constexpr int kHeadingHeight = -22, kBodyHeight = -15;

// The helpers of the frame both programs' windows are built in.
using tav::shared::FormatName;
using tav::shared::MakeButton;
using tav::shared::NewButton;
using tav::shared::NewCheck;
using tav::shared::NewHeader;
using tav::shared::NewIcon;
using tav::shared::NewText;
using tav::shared::Place;
// Every text a page shows comes from the chosen language's table (tav::texts::Text).
using tav::texts::TText;

// The package's picture part shown in the image; the image stays as it is without one.
void LoadPicture(tav::CImage* image, const char* part);

} // namespace installer
