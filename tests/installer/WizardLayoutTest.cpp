// Every page of the wizard and its button row hold texts as long as translations make them, at
// 100 % and at 150 %: each text fits the place its control gives it, and no control overlaps
// another or reaches out of its page. The texts are replaced on the built window (German and a
// pseudo-language 40 % longer), then the window fits its layout as it does for its own texts.
#include <gtest/gtest.h>

#include <windows.h>

#include "installer/Installer.h"
#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "installer/PackageInfo.h"
#include "legacy-visual/Panels.h"
#include "platform/Application.h"
#include "tests/framework/LongTexts.h"
#include "utilities/Paths.h"

using namespace installer;
using longtexts::Language;

namespace {

std::wstring SampleInstaller() {
    wchar_t self[MAX_PATH * 4];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    const std::wstring tests = tav::ExtractFileDir(tav::ExtractFileDir(std::wstring(self, n)));
    return tav::ExtractFileDir(tests) + L"\\test-bin\\QuillfetchSetup.exe";
}

// Every group of the settings page and every box in it shows, with captions of its own.
void ShowEverySetting() {
    auto& o = State().InstallOptions;
    o.AllowCreateShortcut = o.AllowCustomPath = o.AllowExtensions = o.AllowOptions = o.CanBeRun = o.HasEULA = true;
    o.InstallSupport = TInstallSupport::Both;
    for (int i = 0; i < 3; ++i) {
        State().AppOptions.OptionCaptions[i] = L"Keep the application's settings when it is updated " + std::to_wstring(i + 1);
        State().AppOptions.ExtensionCaptions[i] = L"Open documents of this kind with the application " + std::to_wstring(i + 1);
    }
}

struct NamedPage {
    const char* Name;
    tav::CPanel* Page;
};

} // namespace

TEST(WizardLayout, EveryPageAndTheButtonRowHoldLongTextsAt100And150Percent) {
    ::CoInitialize(nullptr);
    for (const Language language : {Language::German, Language::Pseudo}) {
        for (const int dpi : {96, 144}) {
            LoadAddedPackage(SampleInstaller());
            ResetState();
            ConfigureInstaller();
            ShowEverySetting();
            platform::Application app;
            auto* window = new TInstaller(nullptr);
            app.SetMainForm(window);
            window->Show();
            ASSERT_NE(window->WindowHandle(), nullptr) << "no display: this test needs one (Xvfb under Wine)";
            window->FitLayout(true);
            if (dpi != 96) {
                for (auto* c : std::vector<platform::Control*>(window->Controls())) c->ChangeScale(dpi, 96);
                window->SetClientSize(::MulDiv(734, dpi, 96), ::MulDiv(461, dpi, 96));
            }
            longtexts::Translate(language, *window);
            window->FitLayout();
            const std::string where = longtexts::Narrow(longtexts::NameOf(language)) + " at " + std::to_string(dpi) + " dpi";

            const NamedPage pages[] = {{"install type", window->Page_InstallPick}, {"welcome", window->Page_Welcome},
                                       {"processes", window->Page_Processes},     {"licence", window->Page_License},
                                       {"settings", window->Page_Settings},       {"ready", window->Page_Ready},
                                       {"installing", window->Page_Installing},   {"success", window->Page_Success},
                                       {"error", window->Page_Error}};
            for (const NamedPage& p : pages) {
                ASSERT_NE(p.Page, nullptr) << p.Name;
                const std::wstring findings = longtexts::Findings(*p.Page);
                EXPECT_TRUE(findings.empty()) << "the " << p.Name << " page, " << where << ":"
                                              << longtexts::Narrow(findings);
            }
            // The button row as each page shows it, over no page.
            for (const NamedPage& p : pages) p.Page->SetVisible(false);
            struct Row {
                const char* Name;
                std::vector<orva::FXButton*> Shown;
            } rows[] = {{"Previous and Next", {window->Navigation_Previous, window->Navigation_Next}},
                        {"Previous and Install", {window->Navigation_Previous, window->Navigation_Install}},
                        {"Next alone", {window->Navigation_Next}},
                        {"Close", {window->Navigation_Close}}};
            for (const Row& r : rows) {
                for (auto* b : {window->Navigation_Previous, window->Navigation_Next, window->Navigation_Install,
                                window->Navigation_Close})
                    b->SetVisible(false);
                for (auto* b : r.Shown) b->SetVisible(true);
                window->Navigation_Info->SetVisible(true);
                const std::wstring findings = longtexts::Findings(*window);
                EXPECT_TRUE(findings.empty()) << "the button row with " << r.Name << ", " << where << ":"
                                              << longtexts::Narrow(findings);
            }
            // The package sheet, as Package Info opens it.
            {
                TPackageInfo sheet(nullptr);
                sheet.Show();
                if (dpi != 96) {
                    for (auto* c : std::vector<platform::Control*>(sheet.Controls())) c->ChangeScale(dpi, 96);
                    sheet.SetClientSize(::MulDiv(534, dpi, 96), ::MulDiv(361, dpi, 96));
                }
                longtexts::Translate(language, sheet);
                orva::FitTexts(sheet);
                const std::wstring findings = longtexts::Findings(sheet);
                EXPECT_TRUE(findings.empty()) << "the package sheet, " << where << ":" << longtexts::Narrow(findings);
            }
            window->IsClosing = true;
            delete window;
        }
    }
}
