// Every page of the uninstaller's window and its button hold texts as long as translations make
// them, at 100 % and at 150 %: each text fits the place its control gives it, and no control
// overlaps another or reaches out of its page. The texts are replaced on the built window (German
// and a pseudo-language 40 % longer), then the window fits its layout as it does for its own.
#include <gtest/gtest.h>

#include <windows.h>

#include "legacy-visual/Panels.h"
#include "platform/Application.h"
#include "tests/framework/LongTexts.h"
#include "uninstaller/MainUnit.h"
#include "uninstaller/ReportCheck.h"
#include "uninstaller/UninstallerWindow.h"
#include "utilities/Paths.h"

using namespace uninstaller;
using longtexts::Language;

TEST(UninstallerLayout, EveryPageAndItsButtonHoldLongTextsAt100And150Percent) {
    ::CoInitialize(nullptr);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    for (const Language language : {Language::German, Language::Pseudo}) {
        for (const int dpi : {96, 144}) {
            ResetState();
            auto& options = State().AppOptions;
            options.AppName = L"Quillfetch";
            // A data folder that exists: the Welcome page shows its check box.
            options.AppDataPath = temp;
            options.Folders = FoldersOf(options);
            platform::Application app;
            auto* window = new TUninstaller(nullptr);
            window->Show();
            ASSERT_NE(window->WindowHandle(), nullptr) << "no display: this test needs one (Xvfb under Wine)";
            if (dpi != 96) {
                for (auto* c : std::vector<platform::Control*>(window->Controls())) c->ChangeScale(dpi, 96);
                window->SetClientSize(::MulDiv(734, dpi, 96), ::MulDiv(461, dpi, 96));
            }
            longtexts::Translate(language, *window);
            window->FitLayout();
            const std::string where = longtexts::Narrow(longtexts::NameOf(language)) + " at " + std::to_string(dpi) + " dpi";
            const struct {
                const char* Name;
                tav::CPanel* Page;
            } pages[] = {{"Welcome", window->Page_Welcome}, {"Processes", window->Page_Processes},
                         {"Uninstall", window->Page_Uninstall}, {"Success", window->Page_Success},
                         {"Fail", window->Page_Fail}};
            for (const auto& p : pages) {
                // Where the slide in ends.
                p.Page->Margins().SetLeft(0);
                const std::wstring findings = longtexts::Findings(*p.Page);
                EXPECT_TRUE(findings.empty()) << "the " << p.Name << " page, " << where << ":"
                                              << longtexts::Narrow(findings);
            }
            for (const auto& p : pages) p.Page->SetVisible(false);
            for (orva::FXButton* shown : {window->Navigation_Uninstall, window->Navigation_Close}) {
                window->Navigation_Uninstall->SetVisible(shown == window->Navigation_Uninstall);
                window->Navigation_Close->SetVisible(shown == window->Navigation_Close);
                const std::wstring findings = longtexts::Findings(*window);
                EXPECT_TRUE(findings.empty()) << "the window with its button " << longtexts::Narrow(shown->Text())
                                              << ", " << where << ":" << longtexts::Narrow(findings);
            }
            delete window;
        }
    }
}
