// The settings page: the install folder, the shortcuts and the package's options and extensions,
// each group shown only when the package lets the user choose it. Entering it fills the boxes
// from the install settings; leaving it (either way) stores them and checks the folder.
#include "framework/CheckBox.h"
#include "framework/Edit.h"
#include "framework/ScrollBox.h"
#include "installer/InstallFolderCheck.h"
#include "installer/Installer.h"
#include "installer/PackageLanguages.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"
#include "shared/RunLog.h"
#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"

namespace installer {

void TInstaller::CreateSettingsPage() {
    Page_Settings = NewPage(TPage::Settings);
    NewText(this, Page_Settings, RECT{0, 0, kPageWidth, 40}, tav::texts::Text(TText::SettingsHeader), kHeadingHeight, false,
            L"Segoe UI Semibold");
    Settings_Box = new orva::FXScrollBox(this);
    Place(Settings_Box, Page_Settings, 0, 48, kPageWidth, 310);
    auto group = [&](int height, const std::wstring& title) {
        auto* g = new tav::CPanel(this);
        g->SetParent(Settings_Box);
        g->SetBevelOuter(platform::BevelCut::None);
        g->SetShowCaption(false);
        g->SetParentColor(true);
        g->SetAlign(platform::Align::Top);
        g->SetHeight(height);
        NewText(this, g, RECT{0, 0, 440, 28}, title, -16, false, L"Segoe UI Semibold");
        return g;
    };
    Option_Path = group(84, tav::texts::Text(TText::SettingsPath));
    Option_SetPath = new orva::FXEdit(this);
    Option_SetPath->SetTabStop(true);
    Option_SetPath->SetText(L"");
    Option_SetPath->SetAccessibleName(tav::texts::Text(TText::SettingsPath));
    // Flush with its heading, as a box under a label is; only the check boxes are indented.
    Place(Option_SetPath, Option_Path, 0, 34, 432, 34);
    Option_ShortCut = group(100, tav::texts::Text(TText::SettingsShortcuts));
    Create_Desktop = NewCheck(this, Option_ShortCut, 32, tav::texts::Text(TText::SettingsDesktop));
    Create_StartMenu = NewCheck(this, Option_ShortCut, 64, tav::texts::Text(TText::SettingsStartMenu));
    Option_Options = group(132, tav::texts::Text(TText::SettingsOptions));
    Option_1 = NewCheck(this, Option_Options, 32, L"");
    Option_2 = NewCheck(this, Option_Options, 64, L"");
    Option_3 = NewCheck(this, Option_Options, 96, L"");
    Option_Extensions = group(132, tav::texts::Text(TText::SettingsExtensions));
    Extension_1 = NewCheck(this, Option_Extensions, 32, L"");
    Extension_2 = NewCheck(this, Option_Extensions, 64, L"");
    Extension_3 = NewCheck(this, Option_Extensions, 96, L"");
}

void TInstaller::SetUpSettingsPage() {
    const TInstallOptions& options = State().InstallOptions;
    orva::FXCheckBox* optionBoxes[] = {Option_1, Option_2, Option_3};
    orva::FXCheckBox* extensionBoxes[] = {Extension_1, Extension_2, Extension_3};
    for (int i = 0; i < 3; ++i) {
        optionBoxes[i]->SetText(LocalCaption(false, i, State().AppOptions.OptionCaptions[i]));
        extensionBoxes[i]->SetText(LocalCaption(true, i, State().AppOptions.ExtensionCaptions[i]));
    }
    Option_ShortCut->SetVisible(options.AllowCreateShortcut && options.CanBeRun);
    Option_Path->SetVisible(options.AllowCustomPath);
    Option_Options->SetVisible(options.AllowOptions);
    Option_Extensions->SetVisible(options.AllowExtensions);
    for (int i = 0; i < 3; ++i) {
        optionBoxes[i]->SetVisible(!optionBoxes[i]->Text().empty());
        extensionBoxes[i]->SetVisible(!extensionBoxes[i]->Text().empty());
    }
    if (Option_ShortCut->Visible()) {
        Create_Desktop->SetChecked(true);
        Create_StartMenu->SetChecked(true);
    }
}

// Shown when there is anything to set.
bool TInstaller::SettingsPageAllowed() const {
    const TInstallOptions& options = State().InstallOptions;
    return options.AllowCustomPath || options.AllowExtensions || options.AllowOptions ||
           (options.AllowCreateShortcut && options.CanBeRun);
}

void TInstaller::LoadSettingsPage() {
    ChooseDefaultInstallFolder();
    const TInstallOptions& options = State().InstallOptions;
    Option_1->SetChecked(options.Option1);
    Option_2->SetChecked(options.Option2);
    Option_3->SetChecked(options.Option3);
    Extension_1->SetChecked(options.Extension1);
    Extension_2->SetChecked(options.Extension2);
    Extension_3->SetChecked(options.Extension3);
    Create_Desktop->SetChecked(options.CreateDesktop);
    Create_StartMenu->SetChecked(options.CreateStartMenu);
    Option_SetPath->SetText(InstallPathText());
}

bool TInstaller::SaveSettingsPage() {
    TInstallOptions& options = State().InstallOptions;
    options.Option1 = Option_1->Checked();
    options.Option2 = Option_2->Checked();
    options.Option3 = Option_3->Checked();
    options.Extension1 = Extension_1->Checked();
    options.Extension2 = Extension_2->Checked();
    options.Extension3 = Extension_3->Checked();
    options.CreateDesktop = Create_Desktop->Checked();
    options.CreateStartMenu = Create_StartMenu->Checked();

    // The folder the user typed, in the one form every later check and file operation uses
    // (".." resolved, so C:\Users\..\Windows is the Windows folder); none when it is not absolute.
    const auto typed = InstallFolderFromOutside(Option_SetPath->Text());
    const std::wstring t = typed ? typed->Text() : L"";
    const auto parent = typed ? typed->Folder.Parent() : std::nullopt;
    // The folder checks come before the parent folder is made: a refused path leaves no empty
    // folders behind (under the Windows folder least of all).
    TText invalid = TText::Count;
    if (!typed || !parent)
        invalid = TText::PathInvalid;
    else if (tav::LowerCase(t).find(tav::LowerCase(tav::ExpandPath(L"%PROGRAMFILES%"))) != std::wstring::npos &&
             !State().IsAdmin)
        invalid = TText::PathNeedsAdministrator;
    else if (tav::LowerCase(t).find(tav::LowerCase(tav::ExpandPath(L"%SYSTEMROOT%"))) != std::wstring::npos)
        invalid = TText::PathInWindows;
    else if (const std::wstring refused = RefusedInstallFolder(typed->Folder); !refused.empty()) {
        tav::shared::LogLine(L"the settings page's folder refused: " + refused);
        invalid = TText::PathInvalid;
    } else if (parent->CreateFolderTree() != ERROR_SUCCESS)
        invalid = TText::PathInvalid;
    if (invalid != TText::Count) {
        ShowMessageDialog(Said(TText::PathDialogTitle), Said(invalid), TDialogButtons::Ok);
        return false;
    }
    options.InstallPath = typed;
    return true;
}

} // namespace installer
