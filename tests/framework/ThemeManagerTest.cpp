#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "framework/FXControl.h"
#include "framework/ThemeManager.h"
#include "platform/Application.h"
#include "platform/Timer.h"
#include "tests/platform/TestSupport.h"

namespace {

using namespace orva;
using uitest::PumpUntil;

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kDwm[] = L"Software\\Microsoft\\Windows\\DWM";

// Red is in the low byte and blue in the third, so Rgb(0, 120, 215) is 0x00D77800.
constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on
// running.
void WriteUserDword(const wchar_t* key, const wchar_t* name, DWORD value) {
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof(value)),
              ERROR_SUCCESS);
}

// The result is ignored because a value that does not exist is already the wanted state.
void DeleteUserValue(const wchar_t* key, const wchar_t* name) {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name);
}

// The smallest open form: it implements FXControl and records its theme updates.
class TestForm : public platform::FormBase, public FXControl {
public:
    HWND FormHandle() const noexcept override { return nullptr; }
    void ShowForm() override {}
    bool IsContainer() override { return true; }
    void UpdateTheme(bool UpdateChildren) override {
        // Recorded before the callback runs, so the callback already sees this update in the list.
        updates.push_back(UpdateChildren);
        if (OnUpdate) OnUpdate();
    }
    TColor Background() override { return 0; }

    // One entry per UpdateTheme call, holding the flag it was given; the size is therefore the
    // number of notifications.
    std::vector<bool> updates;
    std::function<void()> OnUpdate;
};

// A form that does not take part in theming.
class PlainForm : public platform::FormBase {
public:
    HWND FormHandle() const noexcept override { return nullptr; }
    void ShowForm() override {}
};

class ThemeManagerTest : public ::testing::Test {
protected:
    ThemeManagerTest() {
        WriteUserDword(kPersonalize, L"AppsUseLightTheme", 1);
        DeleteUserValue(kDwm, L"AccentColor");
    }
    ~ThemeManagerTest() override {
        // The registry comes first: switching the automatic accent on below reads the stored
        // accent at once, and must find it gone.
        WriteUserDword(kPersonalize, L"AppsUseLightTheme", 1);
        DeleteUserValue(kDwm, L"AccentColor");
        // Leave the process-wide manager as a fresh one would be.
        ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
        // Needed as well as the Auto mode, which by itself keeps a forced dark theme until the
        // next monitor tick.
        ThemeManager->SetDarkTheme(false);
        ThemeManager->SetAutoAccentColor(true);
    }

    // Lets the monitor tick a few times.
    void PumpTicks(int ticks) {
        int seen = 0;
        platform::Timer counter(100);
        counter.OnTimer = [&] { ++seen; };
        PumpUntil([&] { return seen >= ticks; });
    }

    platform::Application app_;
};

TEST_F(ThemeManagerTest, StartsFromTheSystemSettings) {
    FXThemeManager m;
    EXPECT_FALSE(m.DarkTheme());
    EXPECT_EQ(m.DarkThemeMode(), FXDarkSetting::Auto);
    EXPECT_TRUE(m.AutoAccentColor());
    EXPECT_FALSE(m.Designing());
    EXPECT_NE(m.RegistryMonitor(), nullptr);
    EXPECT_EQ(m.RegistryMonitor()->Interval(), 100u);
    EXPECT_TRUE(m.RegistryMonitor()->Enabled());
    // The default accent 0x00D77800, lightened by 50.
    const TColor accent = Rgb(50, 170, 255);
    EXPECT_EQ(m.AccentColor(), accent);
    EXPECT_EQ(m.SystemColor->Accent(), accent);
    EXPECT_EQ(m.SystemColorSet->Accent(), accent);
    EXPECT_EQ(m.SystemGrayControl->Accent(), accent);
    EXPECT_EQ(m.SystemColor->BackGround(), 0x00F3F3F3);
    EXPECT_EQ(m.SystemColor->BackGroundInterior(), 0x00FBFBFB);
    EXPECT_EQ(m.SystemAccentInteractStates->None(), accent);
    EXPECT_EQ(m.FSystemToolTip->DarkBackGround(), 0x00202020);
    EXPECT_EQ(m.FormFont(), L"Segoe UI");
    EXPECT_EQ(m.FormFontHeight(), 22);
    EXPECT_EQ(m.LargeFontHeight(), -20);
    // Which of the two icon fonts is chosen may differ between machines, so either is accepted.
    EXPECT_TRUE(m.IconFont() == L"Segoe Fluent Icons" || m.IconFont() == L"Segoe MDL2 Assets")
        << "icon font " << std::string(m.IconFont().begin(), m.IconFont().end());
    EXPECT_EQ(m.GetThemePrimaryColor(), 0xFFFFFF);
}

TEST_F(ThemeManagerTest, SystemSwitchToDarkReachesTheOpenForms) {
    PlainForm plain;
    TestForm form;
    std::vector<bool> darkWhenNotified;
    // Stores the manager's state as the form sees it during the notification. The manager must
    // have switched before it tells the forms, or they would redraw with the old theme.
    form.OnUpdate = [&] { darkWhenNotified.push_back(ThemeManager->DarkTheme()); };
    WriteUserDword(kPersonalize, L"AppsUseLightTheme", 0);
    ASSERT_TRUE(PumpUntil([&] { return !form.updates.empty(); }));
    EXPECT_TRUE(ThemeManager->DarkTheme());
    EXPECT_EQ(form.updates, std::vector<bool>{true});
    EXPECT_EQ(darkWhenNotified, std::vector<bool>{true});
    EXPECT_EQ(ThemeManager->SystemColor->BackGround(), 0x00202020);
    EXPECT_EQ(ThemeManager->GetThemePrimaryColor(), 0);

    // And back: any value other than 1 means dark, 1 means light.
    WriteUserDword(kPersonalize, L"AppsUseLightTheme", 1);
    ASSERT_TRUE(PumpUntil([&] { return !ThemeManager->DarkTheme(); }));
    EXPECT_EQ(darkWhenNotified, (std::vector<bool>{true, false}));
}

TEST_F(ThemeManagerTest, ForcedModesIgnoreTheSystem) {
    TestForm form;
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_TRUE(ThemeManager->DarkTheme());
    EXPECT_EQ(form.updates.size(), 1u) << "the setter updates every form before it returns";
    // The registry still says light here, so a monitor that ignored the forced mode would switch
    // back within these ticks.
    PumpTicks(3);
    EXPECT_TRUE(ThemeManager->DarkTheme()) << "the monitor leaves a forced mode alone";

    // Back to Auto: dark until the next tick applies the (light) system value.
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
    EXPECT_TRUE(ThemeManager->DarkTheme());
    ASSERT_TRUE(PumpUntil([&] { return !ThemeManager->DarkTheme(); }));

    // The opposite conflict: the system says dark while light is forced. No messages are pumped
    // between the two calls, so the Auto mode has no tick in which to apply the dark value.
    WriteUserDword(kPersonalize, L"AppsUseLightTheme", 0);
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
    EXPECT_FALSE(ThemeManager->DarkTheme());
    PumpTicks(3);
    EXPECT_FALSE(ThemeManager->DarkTheme());
}

TEST_F(ThemeManagerTest, WritingDarkThemeInAutoIsUndoneByTheNextTick) {
    FXThemeManager m;
    // Changes the theme but not the mode. The mode stays Auto and the registry says light, so this
    // manager's own monitor restores the light theme.
    m.SetDarkTheme(true);
    EXPECT_TRUE(m.DarkTheme());
    EXPECT_EQ(m.DarkThemeMode(), FXDarkSetting::Auto);
    ASSERT_TRUE(PumpUntil([&] { return !m.DarkTheme(); }));
}

TEST_F(ThemeManagerTest, AccentColorGivesTheInteractionStates) {
    FXThemeManager m;
    TestForm form;
    const TColor x = Rgb(10, 240, 128);
    m.SetAccentColor(x);
    EXPECT_FALSE(m.AutoAccentColor());
    EXPECT_EQ(m.AccentColor(), x);
    EXPECT_EQ(m.SystemColor->Accent(), x);
    EXPECT_EQ(m.SystemColorSet->Accent(), x);
    EXPECT_EQ(m.SystemAccentInteractStates->None(), x);
    // Hover adds 25 to each channel and Press takes 25 away, clamped to 0 to 255: 240 + 25 becomes
    // 255 and 10 - 25 becomes 0.
    EXPECT_EQ(m.SystemAccentInteractStates->Hover(), Rgb(35, 255, 153));
    EXPECT_EQ(m.SystemAccentInteractStates->Press(), Rgb(0, 215, 103));
    // The form was never handed to this manager; a local manager reaches the open forms just as
    // the shared one does.
    EXPECT_EQ(form.updates.size(), 1u);
    // Writing it again still updates.
    m.SetAccentColor(x);
    EXPECT_EQ(form.updates.size(), 2u);
}

TEST_F(ThemeManagerTest, AutomaticAccentFollowsTheWindowManager) {
    const struct {
        // The stored bytes are, from the top, alpha, blue, green and red. 0x00102030 thus has red
        // 48, green 32 and blue 16, and becomes 98, 82 and 66 once lightened.
        DWORD stored;
        TColor expected;
    } cases[] = {
        // Opaque: the colour itself, lightened by 50 per channel.
        {0xFFD77800, Rgb(50, 170, 255)},
        // Below 0xFF000000 the value is kept whole; lightening drops the high byte.
        {0x00102030, Rgb(0x30 + 50, 0x20 + 50, 0x10 + 50)},
        // Partly transparent: still its colour, never a system-colour reference.
        {0x80102030, Rgb(0x30 + 50, 0x20 + 50, 0x10 + 50)},
    };
    FXThemeManager m;
    // Moves the accent away from its default, which equals the first expected colour; otherwise
    // that case would pass without the registry being read.
    m.SetAccentColor(0);
    for (const auto& c : cases) {
        WriteUserDword(kDwm, L"AccentColor", c.stored);
        // Reads the registry during the call, so no messages need pumping.
        m.SetAutoAccentColor(true);
        EXPECT_EQ(m.AccentColor(), c.expected) << std::hex << c.stored;
    }
    WriteUserDword(kDwm, L"AccentColor", 0xFFD77800);
    // With false the colour comes back as stored, without the 50 added. A missing value gives the
    // same default blue.
    EXPECT_EQ(ReadSystemAccentColor(false), Rgb(0, 120, 215));
    DeleteUserValue(kDwm, L"AccentColor");
    EXPECT_EQ(ReadSystemAccentColor(false), 0x00D77800);
    // Writing false changes nothing else: the accent read last stays.
    const TColor before = m.AccentColor();
    m.SetAutoAccentColor(false);
    EXPECT_EQ(m.AccentColor(), before);
    EXPECT_FALSE(m.AutoAccentColor());
}

TEST_F(ThemeManagerTest, AProgramsChangeToTheDefaultSetOutlivesEveryUpdate) {
    FXThemeManager m;
    // Changes one light and one dark colour, so both themes can show that the change is kept. The
    // accent and theme switches that follow each run an update that could have rebuilt the set.
    m.SystemColorSet->SetLightBackGround(Rgb(1, 2, 3));
    m.SystemColorSet->SetDarkForeGround(Rgb(4, 5, 6));
    m.SetAccentColor(Rgb(7, 8, 9));
    m.SetDarkTheme(true);
    m.SetDarkTheme(false);
    EXPECT_EQ(m.SystemColorSet->LightBackGround(), Rgb(1, 2, 3)) << "the set is built once";
    EXPECT_EQ(m.SystemColorSet->DarkForeGround(), Rgb(4, 5, 6));
    EXPECT_EQ(m.SystemColor->BackGround(), Rgb(1, 2, 3)) << "the resolved set follows it";
    EXPECT_EQ(m.SystemColorSet->Accent(), Rgb(7, 8, 9)) << "only the accent is reset";
    m.SetDarkTheme(true);
    EXPECT_EQ(m.SystemColor->ForeGround(), Rgb(4, 5, 6));
}

TEST_F(ThemeManagerTest, MeasuredUpdatesRunAtMostOncePerSecond) {
    FXThemeManager m;
    TestForm form;
    m.MeasuredUpdateSettings();
    EXPECT_TRUE(form.updates.empty()) << "the construction counts as an update";
    // Moves the last update two seconds into the past instead of sleeping. The first call below is
    // then due and the second comes too soon, which leaves exactly one notification.
    m.LastUpdate -= std::chrono::seconds(2);
    m.MeasuredUpdateSettings();
    m.MeasuredUpdateSettings();
    EXPECT_EQ(form.updates.size(), 1u);
}

TEST_F(ThemeManagerTest, FontSettingsComeBackAfterAnyUpdate) {
    FXThemeManager m;
    // Remembered from the manager, since the icon font depends on the machine while the other
    // defaults are fixed.
    const std::wstring icon = m.IconFont();
    m.SetFormFont(L"Arial");
    m.SetIconFont(L"Wingdings");
    m.SetFormFontHeight(40);
    m.SetLargeFontHeight(40);
    m.UpdateSettings();
    EXPECT_EQ(m.FormFont(), L"Segoe UI");
    EXPECT_EQ(m.IconFont(), icon);
    EXPECT_EQ(m.FormFontHeight(), 22);
    EXPECT_EQ(m.LargeFontHeight(), -20);
}

TEST_F(ThemeManagerTest, DesigningStaysLightWithoutMonitor) {
    // Written before either manager exists, because the constructor reads it. The designing
    // manager must be light although the system is dark; the running one is dark straight away,
    // without a tick.
    WriteUserDword(kPersonalize, L"AppsUseLightTheme", 0);
    FXThemeManager designing(true);
    EXPECT_TRUE(designing.Designing());
    EXPECT_FALSE(designing.DarkTheme());
    // Code that uses the monitor has to expect null while designing.
    EXPECT_EQ(designing.RegistryMonitor(), nullptr);
    FXThemeManager running;
    EXPECT_TRUE(running.DarkTheme());
    EXPECT_TRUE(IsSystemDarkMode());
}

TEST_F(ThemeManagerTest, MissingSettingsReadAsLight) {
    DeleteUserValue(kPersonalize, L"AppsUseLightTheme");
    EXPECT_FALSE(IsSystemDarkMode());
    // Only 1 means light among stored values; a missing value also counts as light.
    WriteUserDword(kPersonalize, L"AppsUseLightTheme", 2);
    EXPECT_TRUE(IsSystemDarkMode());
}

TEST_F(ThemeManagerTest, NotificationReachesOnlyFormsThatImplementTheInterface) {
    FXThemeManager m;
    TestForm first;
    // Created between the two themed forms, to show that a form without the interface is passed
    // over without ending the round. The others are told in the order of their creation.
    PlainForm plain;
    TestForm second;
    std::vector<int> order;
    first.OnUpdate = [&] { order.push_back(1); };
    second.OnUpdate = [&] { order.push_back(2); };
    m.NotifyUpdate();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ThemeManagerTest, CurrentThemeColorAndLoadColorSet) {
    FXColorSets paired(false);
    FXCompleteColorSets complete;
    using K = FXThemeColorKind;
    EXPECT_EQ(CurrentThemeColor(paired, K::Background), 0x00F3F3F3);
    EXPECT_EQ(CurrentThemeColor(paired, K::Foreground), 0x001B1B1A);
    // This is the set's own accent, not the one the manager holds.
    EXPECT_EQ(CurrentThemeColor(paired, K::Accent), 0x00D47800);
    // The paired set has no interior background, so asking for it gives 0 instead of an error;
    // only the complete set has one.
    EXPECT_EQ(CurrentThemeColor(paired, K::BackgroundInterior), 0);
    EXPECT_EQ(CurrentThemeColor(complete, K::BackgroundInterior), 0x00FBFBFB);
    // Has to be the shared manager: CurrentThemeColor takes no manager and follows this one's
    // theme.
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_EQ(CurrentThemeColor(paired, K::Background), 0x00202020);
    EXPECT_EQ(CurrentThemeColor(paired, K::Foreground), 0x00FFFFFF);
    EXPECT_EQ(CurrentThemeColor(complete, K::BackgroundInterior), 0x002B2B2B);

    FXColorSet resolved;
    ThemeManager->LoadColorSet(resolved);
    EXPECT_EQ(resolved.BackGround(), 0x00202020);
    EXPECT_EQ(resolved.Accent(), ThemeManager->AccentColor());
    FXCompleteColorSet resolvedComplete;
    ThemeManager->LoadColorSet(resolvedComplete);
    EXPECT_EQ(resolvedComplete.BackGroundInterior(), 0x002B2B2B);
    // A paired set receives both its light and dark colours, so its light background is right even
    // while the dark theme is on.
    FXColorSets copy(true);
    ThemeManager->LoadColorSet(copy);
    EXPECT_EQ(copy.LightBackGround(), 0x00F3F3F3);
    EXPECT_EQ(copy.Accent(), ThemeManager->AccentColor());
}

} // namespace
