#pragma once
// Shared pieces of the older visual library: the owner-aware persistent base and the
// program-wide cache of the system's accent colours.
#include "platform/Persistent.h"
#include <chrono>
#include <functional>
#include <optional>

namespace tav {

// 0x00BBGGRR, red in the low byte.
using TColor = int;

// A persistent object that knows its owner. Assign from another TMPersistent copies every
// published property both classes have (objects by reference); other sources are refused.
class TMPersistent : public platform::Persistent {
public:
    explicit TMPersistent(platform::Persistent* AOwner) : Owner(AOwner) {}
    platform::Persistent* Owner;
    void Assign(const platform::Persistent& Source) override;
    std::wstring ClassName() const override { return L"TMPersistent"; }
};

enum class CAccentColor { None, Accent, AccentAdjust, AccentCustom };

// The system accent, its middle-brightness form and a fixed custom colour, read from the
// window manager's settings at most every 30 seconds.
class AccentColorCache {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit AccentColorCache(Clock now = std::chrono::steady_clock::now) : now_(std::move(now)) {}

    // Refreshes when needed; None gives RGB(0, 120, 212).
    TColor ColorOf(CAccentColor Kind);
    // Reads the settings when more than 30 seconds passed since the last read (or never read).
    void Refresh();
    // How often the settings were read.
    int Reads() const noexcept { return reads_; }

    TColor Accent = 0x00D77800;
    TColor AccentAdjusted = 0x00D77800;
    TColor AccentCustom = 0x00C57517;

private:
    Clock now_;
    std::optional<std::chrono::steady_clock::time_point> lastRead_;
    int reads_ = 0;
};

// The accent colour brought into a middle brightness (average of the channels 110..155).
TColor AdjustAccentBrightness(TColor Color);
// The program-wide cache.
AccentColorCache& AccentColors();
// The program-wide cache's colour of that kind.
TColor GetAccentColor(CAccentColor Kind);

} // namespace tav
