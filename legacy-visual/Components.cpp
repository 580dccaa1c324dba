/*
 * Copies properties between persistent objects and serves the Windows accent colour from a
 * short-lived cache. GetAccentColor asks the one shared cache, whose ColorOf refreshes before it
 * picks; Refresh derives the adjusted colour from the plain one.
 */
#include "legacy-visual/Components.h"
#include "platform/Color.h"
#include "utilities/RegistryObject.h"
#include <windows.h>
#include <algorithm>

namespace tav {

void TMPersistent::Assign(const platform::Persistent& Source) {
    if (dynamic_cast<const TMPersistent*>(&Source)) {
        platform::AssignProperties(*this, Source);
        return;
    }
    platform::Persistent::Assign(Source);
}

namespace {
constexpr TColor kDefaultAccent = 0x00D77800;   // RGB(0, 120, 215)
constexpr TColor kNoAccent = 0x00D47800;        // RGB(0, 120, 212)

std::optional<DWORD> ReadDwmAccent() {
    return ReadDwordValue(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\DWM\\", L"AccentColor");
}

int Clamp(int v) { return std::clamp(v, 0, 255); }
} // namespace

// All channels move by the same amount: (0, 0, 90) averages 30, so 80 is added and (80, 80, 170)
// results. Clamping can hold a channel back: (0, 0, 255) becomes (25, 25, 255).
TColor AdjustAccentBrightness(TColor Color) {
    int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    int brightness = (r + g + b) / 3;
    int delta = brightness < 110 ? 110 - brightness : brightness > 155 ? 155 - brightness : 0;
    return Clamp(r + delta) | (Clamp(g + delta) << 8) | (Clamp(b + delta) << 16);
}

void AccentColorCache::Refresh() {
    auto now = now_();
    if (lastRead_ && now - *lastRead_ <= std::chrono::seconds(30)) return;
    // Noted before the read, so a missing value also waits out the 30 seconds.
    lastRead_ = now;
    ++reads_;
    // Stands when the registry has no value, and replaces an accent read earlier.
    Accent = kDefaultAccent;
    if (auto stored = ReadDwmAccent()) Accent = platform::ColorFromAccentValue(*stored);
    AccentAdjusted = AdjustAccentBrightness(Accent);
}

TColor AccentColorCache::ColorOf(CAccentColor Kind) {
    Refresh();
    switch (Kind) {
    case CAccentColor::Accent: return Accent;
    case CAccentColor::AccentAdjust: return AccentAdjusted;
    case CAccentColor::AccentCustom: return AccentCustom;
    case CAccentColor::None: break;
    }
    return kNoAccent;
}

AccentColorCache& AccentColors() {
    static AccentColorCache cache;
    return cache;
}

TColor GetAccentColor(CAccentColor Kind) { return AccentColors().ColorOf(Kind); }

} // namespace tav
