/*
 * Shows the package's details in a modal window opened from the installer's form.
 * PackageSheetLines turns the shared state into labelled lines; Navigation_InfoClick makes a
 * TPackageInfo, scales and centres it, fills its text area with those lines and runs it. The
 * constructor lays the sheet out for 96 dpi, and scaling follows once a window handle exists. The
 * text is a snapshot, which nothing here refreshes while the sheet is open.
 */
#include "installer/PackageInfo.h"
#include "framework/Button.h"
#include "framework/IconView.h"
#include "framework/Layout.h"
#include "framework/Panels.h"
#include "framework/TextBox.h"
#include "installer/Installer.h"
#include "installer/MainUnit.h"
#include "platform/Clipboard.h"
#include "platform/RichEdit.h"
#include "utilities/TextFunctions.h"

namespace installer {

namespace {
// The arrow lies beyond U+FFFF and takes two UTF-16 units, so a single wchar_t could not hold it.
constexpr wchar_t kArrow[] = L"\U0001F882 ";

std::wstring Bool(bool v) { return tav::BoolToText(v); }

// The button gets the sheet as its owner and the panel as its parent, and is not deleted here. The
// glyph must fit one UTF-16 unit.
orva::FXButton* NewButton(TPackageInfo* sheet, platform::WinControl* parent, const std::wstring& text, wchar_t glyph) {
    auto* b = new orva::FXButton(sheet);
    b->SetParent(parent);
    b->SetAlign(platform::Align::Right);
    b->SetAlignWithMargins(true);
    b->Margins() = platform::Margins{0, 10, 12, 10};
    b->SetWidth(120);
    b->SetText(text);
    b->Image().Enabled = true;
    b->Image().IconType = orva::FXIconType::SegoeIcon;
    b->Image().SetSelectSegoe(std::wstring(1, glyph));
    b->SetTabStop(true);
    return b;
}
} // namespace

// The Heading flag is what Navigation_InfoClick turns into bold. Blank separators are ordinary
// lines, so they are shown and copied like the rest. The labels are fixed English, not taken from
// the language tables.
std::vector<TSheetLine> PackageSheetLines() {
    std::vector<TSheetLine> l;
    auto heading = [&](const std::wstring& t) { l.push_back({kArrow + t, true}); };
    auto line = [&](const std::wstring& t) { l.push_back({t, false}); };
    heading(L"Program information");
    line(L"Program name: " + State().AppOptions.AppName);
    line(L"Complete name: " + State().AppOptions.AppFullName);
    line(L"Identity: " + State().AppOptions.AppId);
    line(L"Install path: " + InstallPathText());
    line(L"Version: " + State().AppOptions.ProgramVersion.ToString(true));
    line(L"");
    heading(L"Publisher information");
    line(L"Publisher: " + State().AppOptions.Publisher);
    line(L"Publisher folder: " + State().AppOptions.PublisherFolder);
    line(L"Help link: " + State().AppOptions.HelpLink);
    line(L"Support link: " + State().AppOptions.SupportLink);
    line(L"Update link: " + State().AppOptions.UpdateLink);
    line(L"");
    heading(L"Executable information");
    line(L"AppData directory: " + State().AppOptions.AppDataPath);
    line(L"Executable name: " + State().AppOptions.ExeOfPath);
    line(L"Executable location: " + State().AppOptions.ExeLocation());
    line(L"");
    heading(L"Installation options");
    line(L"Add uninstaller: " + Bool(State().InstallOptions.EnableUninstaller));
    line(L"Add registry record: " + Bool(State().InstallOptions.AddRecordToRegistry));
    line(L"");
    heading(L"Additional options");
    line(L"Desktop shortcut: " + Bool(State().InstallOptions.CreateDesktop));
    line(L"Start menu shortcut: " + Bool(State().InstallOptions.CreateStartMenu));
    line(L"Has EULA: " + Bool(State().InstallOptions.HasEULA));
    if (State().PreviousInstall.Exists) {
        line(L"");
        heading(L"Previous installation [UPDATE]");
        // Blank when the recorded folder was refused, since TakeInstallLocation clears it then.
        line(L"Install location: " + State().PreviousInstall.InstallPath);
        line(L"Install version: " + State().PreviousInstall.Version.ToString(false));
        // 1 is a record found in the machine's hive, 2 one in the current user's.
        line(L"Install kind: " + std::to_wstring(State().PreviousInstall.Kind));
        line(L"Override install: yes");
    }
    line(L"");
    heading(L"User settings");
    line(L"Allow shortcuts: " + Bool(State().InstallOptions.AllowCreateShortcut));
    line(L"Allow custom Path: " + Bool(State().InstallOptions.AllowCustomPath));
    line(L"Allow extensions: " + Bool(State().InstallOptions.AllowExtensions));
    line(L"Allow options: " + Bool(State().InstallOptions.AllowOptions));
    line(L"");
    heading(L"Installation settings");
    // Both enums are shown as their numbers, so reordering their members changes what the sheet
    // says.
    line(L"Install Support: " + std::to_wstring(static_cast<int>(State().InstallOptions.InstallSupport)));
    line(L"Install Pick: " + std::to_wstring(static_cast<int>(State().InstallOptions.InstallPick)));
    line(L"");
    heading(L"Installer Information");
    line(L"Installer: Tavs Installer");
    line(L"Version: " + State().InstallerVersion.ToString(false));
    line(L"Publisher: Tavren Software");
    line(L"");
    return l;
}

// Top and bottom panels take 56 units each of the 361, and the client-aligned text area fills the
// 249 left between them.
TPackageInfo::TPackageInfo(platform::Component* AOwner) : orva::FXForm(AOwner, 0) {
    SetCaption(L"Installer Package Information");
    SetBorderStyle(platform::BorderStyle::SizeToolWin);
    SetClientSize(534, 361);

    Top_Panel = new orva::FXPanel(this);
    Top_Panel->SetParent(this);
    Top_Panel->SetAlign(platform::Align::Top);
    Top_Panel->SetHeight(56);
    Top_Panel->SetBevelOuter(platform::BevelCut::None);
    Top_Panel->SetShowCaption(false);
    Package_Icon = new orva::FXIconView(this);
    Package_Icon->SetParent(Top_Panel);
    Package_Icon->SetBounds(12, 8, 40, 40);
    Package_Icon->Image().Enabled = true;
    Package_Icon->Image().IconType = orva::FXIconType::SegoeIcon;
    Package_Icon->Image().SetSelectSegoe(std::wstring(1, wchar_t(0xF0E3)));
    Package_Icon->SetTabStop(false);
    Package_Title = new orva::FXTextBox(this);
    Package_Title->SetParent(Top_Panel);
    Package_Title->SetAutoSize(false);
    Package_Title->SetBounds(60, 8, 400, 40);
    Package_Title->Font().SetName(L"Segoe UI Semibold");
    Package_Title->Font().SetHeight(-20);
    Package_Title->SetText(L"Installer Package");

    Bottom_Panel = new orva::FXPanel(this);
    Bottom_Panel->SetParent(this);
    Bottom_Panel->SetAlign(platform::Align::Bottom);
    Bottom_Panel->SetHeight(56);
    Bottom_Panel->SetBevelOuter(platform::BevelCut::None);
    Bottom_Panel->SetShowCaption(false);
    Navigation_Close = NewButton(this, Bottom_Panel, L"Close", 0xE10A);
    // This result ends ShowModal; Esc reaches it too, through a click on this button.
    Navigation_Close->SetModalResult(platform::mrClose);
    Navigation_Export = NewButton(this, Bottom_Panel, L"Copy", 0xE16F);
    Navigation_Export->SetStateText(L"Copied!");
    Navigation_Export->StateImage().Enabled = true;
    Navigation_Export->StateImage().IconType = orva::FXIconType::SegoeIcon;
    Navigation_Export->StateImage().SetSelectSegoe(std::wstring(1, wchar_t(0xE73E)));
    Navigation_Export->SetAutoStateToggle(true);
    Navigation_Export->OnClick = [this](platform::Control* s) { Navigation_ExportClick(s); };

    DataSheet = new platform::RichEdit(this);
    DataSheet->SetParent(this);
    DataSheet->SetAlign(platform::Align::Client);
    DataSheet->SetAlignWithMargins(true);
    DataSheet->Margins() = platform::Margins{12, 0, 4, 0};
    DataSheet->SetReadOnly(true);
    DataSheet->SetBorderVisible(false);
    DataSheet->SetScrollBars(platform::ScrollBars::Vertical);
    DataSheet->Font().SetName(L"Segoe UI");
    DataSheet->Font().SetHeight(-17);
    DataSheet->SetAccessibleName(L"Installer Package");

    UpdateTheme(true);
    SetClientSize(534, 361);
    // Without a border, the text area blends into the form by sharing its background.
    DataSheet->SetColor(Background());
}

void TPackageInfo::DoShow() {
    orva::FXForm::DoShow();
    // The design size is scaled again for the window's actual dpi: at 144 dpi, 534 by 361 becomes
    // 801 by 542, as MulDiv rounds to the nearest.
    SetClientSize(::MulDiv(534, Dpi(), 96), ::MulDiv(361, Dpi(), 96));
    // The caret waits at the start of the text, where a screen reader begins reading it.
    if (DataSheet->CanFocus()) DataSheet->SetFocus();
}

// Only Esc is taken here; other messages go to the base form. It is dispatched as a click on
// Close, so that both ways out stay the same, and true reports the key as handled.
bool TPackageInfo::PreTranslateMessage(MSG& Msg) {
    if (Msg.message != WM_KEYDOWN || Msg.wParam != VK_ESCAPE) return orva::FXForm::PreTranslateMessage(Msg);
    Navigation_Close->DispatchClick();
    return true;
}

// The base form fills the structure first and three of its fields are then replaced, so the
// minimum height stays as the base left it. Windows applies these limits to the whole window,
// frame included. At 144 dpi the width may run from 675 to 900 pixels and the height up to 750.
void TPackageInfo::GetMinMaxInfo(MINMAXINFO& Info) {
    orva::FXForm::GetMinMaxInfo(Info);
    const int dpi = Dpi();
    Info.ptMinTrackSize.x = ::MulDiv(450, dpi, 96);
    Info.ptMaxTrackSize.x = ::MulDiv(600, dpi, 96);
    Info.ptMaxTrackSize.y = ::MulDiv(500, dpi, 96);
}

// Copies the text without its formatting, so the bold of the headings is lost but their arrows
// stay.
void TPackageInfo::Navigation_ExportClick(platform::Control*) {
    platform::SetClipboardText(DataSheet->PlainText(), WindowHandle());
}

// The sheet lives in a unique_ptr for this one call and is destroyed after ShowModal returns. The
// handle is made first because ScaleToWindowDpi works from the window, and the size must be
// settled before it is used for centring.
void TInstaller::Navigation_InfoClick(platform::Control*) {
    auto sheet = std::make_unique<TPackageInfo>(nullptr);
    sheet->HandleNeeded();
    sheet->ScaleToWindowDpi();
    orva::FitTexts(*sheet);
    sheet->SetPosition(platform::FormPosition::Designed);
    // Centres the sheet over the installer: with Left 100, Width 800 and a sheet 550 wide, the
    // left edge is 100 + 400 - 275 = 225.
    sheet->SetBounds(Left() + Width() / 2 - sheet->Width() / 2, Top() + Height() / 2 - sheet->Height() / 2,
                     sheet->Width(), sheet->Height());
    sheet->DataSheet->SetTextColor(SheetTextColor());
    sheet->DataSheet->Clear();
    for (const auto& l : PackageSheetLines()) {
        sheet->DataSheet->AddLine(l.Text);
        // The line just added is the last one, so it must be styled before the next is added.
        if (l.Heading) sheet->DataSheet->SetLineStyle(sheet->DataSheet->LineCount() - 1, platform::fsBold);
    }
    // Moves the caret back from the added text to the start, where DoShow then gives it the focus.
    sheet->DataSheet->SetSelStart(0);
    sheet->ShowModal();
}

} // namespace installer
