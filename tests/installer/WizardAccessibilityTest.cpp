// A whole install of the sample package done as a screen-reader user does it: every page of the
// wizard is read and every choice made through the window's accessible tree only, no
// coordinates; the package sheet is opened and read the same way. The window runs in this process,
// which reads the package of the sample's test installer as that installer does its own (the e2e
// scripts read the same tree from another process, with tests/tools/a11y_find). Each page's
// announcement is printed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "installer/Installer.h"
#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "shared/texts/Texts.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "tests/framework/AccessibleTree.h"
#include "utilities/FolderPath.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"

using namespace installer;
using namespace a11ytest;

namespace {

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring TempFolderPath() {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    return temp;
}

// The shown, visible window of this thread with that caption.
HWND ThreadWindow(const std::wstring& caption) {
    struct Search {
        const std::wstring* Caption;
        HWND Found = nullptr;
    } search{&caption};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t text[256] = L"";
            ::GetWindowTextW(h, text, 256);
            if (::IsWindowVisible(h) && *s->Caption == text) {
                s->Found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// What the package sheet showed a reader. The sheet is modal: it is read from a timer that
// fires inside its message loop, and closed through its tree from there.
struct SheetReading {
    bool Done = false;
    std::wstring DialogName, Text, CopyAfterPress;
    long TextRole = 0, TextState = 0;
    bool HadCopy = false, Closed = false;
};
SheetReading* sheetReading = nullptr;

void CALLBACK ReadSheet(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND sheet = ThreadWindow(L"Installer Package Information");
    if (!sheet || !sheetReading || sheetReading->Done) return;
    ::KillTimer(nullptr, id);
    SheetReading& r = *sheetReading;
    r.Done = true;
    Announce("Package sheet", sheet);
    {
        Tree tree(sheet);
        if (!tree.Empty()) r.DialogName = tree.Nodes().front().Name;
        if (const Node* text = tree.Find(L"Installer Package", ROLE_SYSTEM_TEXT)) {
            r.Text = text->Value;
            r.TextRole = text->Role;
            r.TextState = text->State;
        }
        r.HadCopy = Press(sheet, L"Copy");
    }
    r.CopyAfterPress = Tree(sheet).Find(L"Copied!", ROLE_SYSTEM_PUSHBUTTON) ? L"Copied!" : L"";
    r.Closed = Press(sheet, L"Close");
}

const wchar_t kRecordKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillfetch";

bool RecordExists() {
    HKEY key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

long Percent(const std::wstring& value) { return value.empty() ? -1 : std::wcstol(value.c_str(), nullptr, 10); }

// The sample's installer as the test build packs it (build/test-bin), from this program's folder.
std::wstring SampleInstaller() {
    wchar_t self[MAX_PATH * 4];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    const std::wstring tests = tav::ExtractFileDir(tav::ExtractFileDir(std::wstring(self, n)));
    return tav::ExtractFileDir(tests) + L"\\test-bin\\QuillfetchSetup.exe";
}

} // namespace

TEST(WizardThroughTheAccessibleTree, EveryPageReadsAndTheInstallCompletesByDefaultActions) {
    // The test prefix's record of an earlier run (this test's or an end-to-end test's) goes first,
    // as the end-to-end tests do with theirs.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRecordKey);
    ::CoInitialize(nullptr);
    LoadAddedPackage(SampleInstaller());
    ResetState();
    ConfigureInstaller();
    const std::wstring base = TempFolderPath() + L"TavAccessibleInstall";
    const std::wstring target = base + L"\\Quillfetcher";
    if (const auto folder = tav::FolderPath::FromSystem(base)) tav::DeleteFolderTree(*folder);

    platform::Application app;
    auto* window = new TInstaller(nullptr);
    app.SetMainForm(window);
    window->Show();
    const HWND h = window->WindowHandle();
    ASSERT_NE(h, nullptr) << "no display: this test needs one (Xvfb under Wine)";

    // Welcome: the window, its title bar's buttons by name, the page's texts; the pictures are
    // decorative and stay unnamed; Next has the focus.
    ASSERT_TRUE(WaitFor(h, L"Welcome to the Quillfetch installer", ROLE_SYSTEM_STATICTEXT)) << "no Welcome page";
    {
        Tree tree(h);
        ASSERT_NE(tree.Find(L"Quillfetcher Installer", ROLE_SYSTEM_DIALOG), nullptr) << "the window's name";
        EXPECT_NE(tree.Find(L"Quillfetcher Installer", ROLE_SYSTEM_TITLEBAR), nullptr);
        for (const wchar_t* name : {L"Minimize", L"Close"}) {
            const Node* b = tree.FindCaptionButton(name);
            ASSERT_NE(b, nullptr) << "title-bar button " << std::string(name, name + wcslen(name));
            EXPECT_EQ(b->Action, L"Press");
        }
        EXPECT_NE(tree.Find(L"Package Info", ROLE_SYSTEM_PUSHBUTTON), nullptr);
        EXPECT_EQ(tree.Find(L"Previous", ROLE_SYSTEM_PUSHBUTTON), nullptr) << "Previous is hidden on Welcome";
        for (const auto& n : tree.Nodes()) {
            if (n.Shown() && n.Role == ROLE_SYSTEM_GRAPHIC) {
                EXPECT_EQ(n.Name, L"") << "a picture with a name";
            }
        }
        const Node* next = tree.Find(L"Next", ROLE_SYSTEM_PUSHBUTTON);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->Has(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));
    }
    Announce("Welcome page", h);
    ASSERT_TRUE(Press(h, L"Next"));

    // Licence: the text is read from the box, the agreement is made by the radio's default action.
    ASSERT_TRUE(WaitFor(h, L"License agreement", ROLE_SYSTEM_STATICTEXT)) << "no Licence page";
    {
        Tree tree(h);
        const Node* text = tree.Find(L"License agreement", ROLE_SYSTEM_TEXT);
        ASSERT_NE(text, nullptr) << "the licence text box, named after the page";
        EXPECT_TRUE(text->Has(STATE_SYSTEM_READONLY));
        EXPECT_NE(text->Value.find(L"You must do nothing"), std::wstring::npos);
        const Node* agree = tree.Find(L"Agree", ROLE_SYSTEM_RADIOBUTTON);
        ASSERT_NE(agree, nullptr);
        EXPECT_FALSE(agree->Has(STATE_SYSTEM_CHECKED));
        EXPECT_NE(tree.Find(L"Disagree", ROLE_SYSTEM_RADIOBUTTON), nullptr);
        EXPECT_NE(tree.Find(L"Previous", ROLE_SYSTEM_PUSHBUTTON), nullptr);
        Announce("Licence page", h);
        EXPECT_EQ(agree->Action, L"Check");
        ASSERT_TRUE(agree->DoDefaultAction());
    }
    EXPECT_TRUE(Tree(h).Find(L"Agree", ROLE_SYSTEM_RADIOBUTTON)->Has(STATE_SYSTEM_CHECKED));
    ASSERT_TRUE(Press(h, L"Next"));

    // Settings: the folder is typed as a reader types (the value), the shortcuts are unchecked.
    ASSERT_TRUE(WaitFor(h, L"Please adjust the following", ROLE_SYSTEM_STATICTEXT)) << "no Settings page";
    {
        Tree tree(h);
        const Node* path = tree.Find(L"Installation path", ROLE_SYSTEM_TEXT);
        ASSERT_NE(path, nullptr) << "the folder box, named after its group";
        EXPECT_EQ(path->Value, State().InstallOptions.InstallPathUser->Text());
        Announce("Settings page", h);
        BSTR typed = ::SysAllocString(target.c_str());
        EXPECT_EQ(path->Object->put_accValue(Self(), typed), S_OK);
        ::SysFreeString(typed);
        for (const wchar_t* name : {L"Desktop", L"Start Menu"}) {
            const Node* box = tree.Find(name, ROLE_SYSTEM_CHECKBUTTON);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->Has(STATE_SYSTEM_CHECKED));
            EXPECT_EQ(box->Action, L"Uncheck");
            ASSERT_TRUE(box->DoDefaultAction());
        }
    }
    ASSERT_TRUE(Press(h, L"Next"));

    // Ready: Install has the focus; the package sheet opens from here and is read and closed.
    ASSERT_TRUE(WaitFor(h, L"All ready?", ROLE_SYSTEM_STATICTEXT)) << "no Ready page";
    EXPECT_EQ(InstallPathText(), target);
    EXPECT_EQ(Tree(h).Find(L"Next", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    ASSERT_NE(Tree(h).Find(L"Install", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    Announce("Ready page", h);
    SheetReading sheet;
    sheetReading = &sheet;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &ReadSheet);
    ASSERT_TRUE(Press(h, L"Package Info")) << "the sheet did not open, or did not close through its tree";
    ::KillTimer(nullptr, timer);
    sheetReading = nullptr;
    ASSERT_TRUE(sheet.Done) << "no package sheet";
    EXPECT_EQ(sheet.DialogName, L"Installer Package Information");
    EXPECT_EQ(sheet.TextRole, ROLE_SYSTEM_TEXT);
    EXPECT_NE(sheet.TextState & STATE_SYSTEM_READONLY, 0);
    EXPECT_NE(sheet.TextState & STATE_SYSTEM_FOCUSED, 0) << "the sheet opens with its text focused";
    EXPECT_NE(sheet.Text.find(L"Program name: Quillfetch"), std::wstring::npos);
    EXPECT_NE(sheet.Text.find(L"Install path: " + target), std::wstring::npos);
    EXPECT_TRUE(sheet.HadCopy);
    EXPECT_EQ(sheet.CopyAfterPress, L"Copied!") << "the button is read as it is drawn after the copy";
    EXPECT_TRUE(sheet.Closed);
    EXPECT_EQ(platform::ClipboardText().value_or(L""), sheet.Text) << "Copy put the whole text on the clipboard";
    ASSERT_TRUE(Press(h, L"Install"));

    // Installing: the progress bar is read as a percentage that only grows; no buttons but the sheet's.
    ASSERT_TRUE(WaitFor(h, L"Installing....", ROLE_SYSTEM_STATICTEXT)) << "no Installing page";
    Announce("Installing page", h);
    std::vector<long> seen;
    PumpUntil(
        [&] {
            Tree tree(h);
            if (const Node* bar = tree.FindRole(ROLE_SYSTEM_PROGRESSBAR)) {
                const long p = Percent(bar->Value);
                if (seen.empty() || seen.back() != p) seen.push_back(p);
            }
            return tree.Find(L"The installation was successfull", ROLE_SYSTEM_STATICTEXT) != nullptr ||
                   tree.Find(L"The installation has failed", ROLE_SYSTEM_STATICTEXT) != nullptr;
        },
        std::chrono::seconds(30));
    ASSERT_FALSE(seen.empty()) << "no progress bar on the Installing page";
    std::printf("[ reader ] the progress bar read:");
    for (long p : seen) std::printf(" %ld%%", p);
    std::printf("\n");
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "the progress went back";
    EXPECT_GT(seen.back(), 0) << "the progress never moved";
    EXPECT_LE(seen.back(), 100);

    // Success: the files are there; Open application has the focus; Close ends the window.
    ASSERT_TRUE(WaitFor(h, L"The installation was successfull", ROLE_SYSTEM_STATICTEXT)) << "no Success page";
    {
        Tree tree(h);
        EXPECT_EQ(tree.FindRole(ROLE_SYSTEM_PROGRESSBAR), nullptr) << "the Installing page slid away";
        const Node* run = tree.Find(L"Open application", ROLE_SYSTEM_PUSHBUTTON);
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->Has(STATE_SYSTEM_FOCUSED));
        EXPECT_NE(tree.Find(L"Close", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    }
    Announce("Success page", h);
    EXPECT_FALSE(State().Failed);
    EXPECT_TRUE(Exists(target + L"\\Quillrun.exe"));
    EXPECT_TRUE(Exists(target + L"\\Uninstall.exe"));
    EXPECT_TRUE(Exists(target + L"\\InstallReport.ini"));
    EXPECT_TRUE(RecordExists());

    ASSERT_TRUE(Press(h, L"Close"));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(h) || !::IsWindowVisible(h); }, std::chrono::seconds(5))) << "Close did not close";

    delete window;
    RemoveRegistryRecord();
    if (const auto folder = tav::FolderPath::FromSystem(base)) tav::DeleteFolderTree(*folder);
    ::CoUninitialize();
}

// In German a reader hears German: the window, the buttons, the texts and the names given to the
// licence box and the folder box; the sheet's text and buttons too. Nothing is installed.
TEST(WizardThroughTheAccessibleTree, InGermanEveryNameAReaderHearsIsGerman) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRecordKey);
    ::CoInitialize(nullptr);
    LoadAddedPackage(SampleInstaller());
    tav::texts::SetLanguage(*tav::texts::FindLanguage(L"de"));
    ResetState();
    ConfigureInstaller();
    platform::Application app;
    auto* window = new TInstaller(nullptr);
    app.SetMainForm(window);
    window->Show();
    const HWND h = window->WindowHandle();
    ASSERT_NE(h, nullptr) << "no display: this test needs one (Xvfb under Wine)";

    ASSERT_TRUE(WaitFor(h, L"Willkommen beim Setup von Quillfetch", ROLE_SYSTEM_STATICTEXT)) << "no German Welcome page";
    {
        Tree tree(h);
        EXPECT_NE(tree.Find(L"Quillfetcher Setup", ROLE_SYSTEM_DIALOG), nullptr) << "the window's name";
        EXPECT_NE(tree.Find(L"Paketinfo", ROLE_SYSTEM_PUSHBUTTON), nullptr);
        EXPECT_NE(tree.Find(L"Weiter", ROLE_SYSTEM_PUSHBUTTON), nullptr);
        EXPECT_EQ(tree.Find(L"Next", ROLE_SYSTEM_PUSHBUTTON), nullptr) << "an English name left";
    }
    ASSERT_TRUE(Press(h, L"Weiter"));
    ASSERT_TRUE(WaitFor(h, L"Lizenzvereinbarung", ROLE_SYSTEM_STATICTEXT)) << "no German Licence page";
    {
        Tree tree(h);
        EXPECT_NE(tree.Find(L"Lizenzvereinbarung", ROLE_SYSTEM_TEXT), nullptr) << "the licence box, named after the page";
        const Node* agree = tree.Find(L"Ich stimme zu", ROLE_SYSTEM_RADIOBUTTON);
        ASSERT_NE(agree, nullptr);
        ASSERT_TRUE(agree->DoDefaultAction());
        EXPECT_NE(tree.Find(L"Zurück", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    }
    ASSERT_TRUE(Press(h, L"Weiter"));
    ASSERT_TRUE(WaitFor(h, L"Passen Sie die folgenden Einstellungen an", ROLE_SYSTEM_STATICTEXT));
    {
        Tree tree(h);
        EXPECT_NE(tree.Find(L"Installationspfad", ROLE_SYSTEM_TEXT), nullptr) << "the folder box, named after its group";
        EXPECT_NE(tree.Find(L"Startmenü", ROLE_SYSTEM_CHECKBUTTON), nullptr);
    }
    ASSERT_TRUE(Press(h, L"Weiter"));
    ASSERT_TRUE(WaitFor(h, L"Alles bereit?", ROLE_SYSTEM_STATICTEXT));
    ASSERT_NE(Tree(h).Find(L"Installieren", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    window->Close();
    PumpUntil([&] { return !::IsWindow(h) || !::IsWindowVisible(h); }, std::chrono::seconds(5));
    delete window;
    tav::texts::SetLanguage(*tav::texts::FindLanguage(L"en"));
    ::CoUninitialize();
}

// A package's licence and option caption in the chosen language, the plain ones in a language it
// gives none for.
TEST(WizardThroughTheAccessibleTree, APackagesLicenceAndCaptionsFollowTheLanguage) {
    ::CoInitialize(nullptr);
    LoadAddedPackage(tav::ExtractFileDir(SampleInstaller()) + L"\\PolyglotSetup.exe");
    const struct {
        const wchar_t* Code;
        const wchar_t *Next, *Agree, *Licence, *LicenceText, *Option;
    } cases[] = {
        {L"de", L"Weiter", L"Ich stimme zu", L"Lizenzvereinbarung", L"Die Lizenz auf Deutsch.", L"Zusätzliche Wörterbücher"},
        {L"ja", L"次へ", L"同意する", L"使用許諾契約", L"The licence in English.", L"Extra dictionaries"},
    };
    for (const auto& c : cases) {
        const std::string code(c.Code, c.Code + wcslen(c.Code));
        tav::texts::SetLanguage(*tav::texts::FindLanguage(c.Code));
        ResetState();
        ConfigureInstaller();
        platform::Application app;
        auto* window = new TInstaller(nullptr);
        app.SetMainForm(window);
        window->Show();
        const HWND h = window->WindowHandle();
        ASSERT_NE(h, nullptr) << "no display: this test needs one (Xvfb under Wine)";
        ASSERT_TRUE(WaitFor(h, c.Next, ROLE_SYSTEM_PUSHBUTTON)) << code;
        ASSERT_TRUE(Press(h, c.Next));
        ASSERT_TRUE(WaitFor(h, c.Licence, ROLE_SYSTEM_TEXT)) << code << ": no licence page";
        {
            Tree tree(h);
            const Node* text = tree.Find(c.Licence, ROLE_SYSTEM_TEXT);
            ASSERT_NE(text, nullptr);
            EXPECT_NE(text->Value.find(c.LicenceText), std::wstring::npos) << code << ": the licence shown";
            const Node* agree = tree.Find(c.Agree, ROLE_SYSTEM_RADIOBUTTON);
            ASSERT_NE(agree, nullptr);
            ASSERT_TRUE(agree->DoDefaultAction());
        }
        ASSERT_TRUE(Press(h, c.Next));
        EXPECT_TRUE(WaitFor(h, c.Option, ROLE_SYSTEM_CHECKBUTTON)) << code << ": the option's caption";
        window->Close();
        PumpUntil([&] { return !::IsWindow(h) || !::IsWindowVisible(h); }, std::chrono::seconds(5));
        delete window;
    }
    tav::texts::SetLanguage(*tav::texts::FindLanguage(L"en"));
    ::CoUninitialize();
}
