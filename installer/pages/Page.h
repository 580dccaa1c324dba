#pragma once
// The wizard's pages by name, and what one row of the page table says about a page: how it is
// built and set up, whether this install shows it, what entering and leaving it do, which
// navigation buttons it shows and where Next and Previous lead from it. The table itself is in
// PageTable.cpp; nothing else spells out a page's number.
#include <cstdint>

namespace orva { class FXButton; }
namespace tav { class CPanel; }

namespace installer {

class TInstaller;

// The numbers are the pages' tags; None means "stay" (and "no page yet").
enum class TPage : uint8_t {
    None = 0,
    InstallPick = 1,
    Welcome = 2,
    Processes = 3,
    License = 4,
    Settings = 5,
    Ready = 6,
    Installing = 7,
    Success = 8,
    Error = 9,
};

// The tags NavClicker dispatches on; they name buttons, not pages.
namespace buttontag {
constexpr long long Previous = 1;
constexpr long long Next = 2;  // Next and Install alike
constexpr long long Close = 3;
constexpr long long Run = 4;
constexpr long long Cleanup = 5;
constexpr long long Terminate = 5;  // the processes page's button has a click of its own
constexpr long long Info = 6;
} // namespace buttontag

// The navigation buttons a page shows, as a set; Package Info shows on every page.
namespace nav {
constexpr uint8_t None = 0;
constexpr uint8_t Previous = 1;
constexpr uint8_t Next = 2;
constexpr uint8_t Install = 4;
constexpr uint8_t Close = 8;
} // namespace nav

struct TPageRow {
    TPage Page = TPage::None;
    tav::CPanel* TInstaller::*Panel = nullptr;
    void (TInstaller::*Build)() = nullptr;
    // After building: what the page takes from the configuration. Optional.
    void (TInstaller::*SetUp)() = nullptr;
    // Whether this install shows the page; none: always.
    bool (TInstaller::*Allowed)() const = nullptr;
    // Before the page is shown. Optional.
    void (TInstaller::*Enter)() = nullptr;
    // Before another page is shown; false keeps this one. Optional.
    bool (TInstaller::*Leave)() = nullptr;
    uint8_t Buttons = nav::None;
    // The button Enter presses; none: Enter does nothing.
    orva::FXButton* (TInstaller::*Primary)() const = nullptr;
    // Where Next leads from here (None: stay); it may ask or check first.
    TPage (TInstaller::*Next)() = nullptr;
    TPage Previous = TPage::None;
};

} // namespace installer
