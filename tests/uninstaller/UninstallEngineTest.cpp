#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/utilities/RegistryTestSupport.h"
#include "uninstaller/MainUnit.h"
#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "shared/texts/Texts.h"
#include "utilities/Utf8.h"

using namespace uninstaller;

namespace {

std::wstring Widen(const char* s) { return std::wstring(s, s + strlen(s)); }

// Wine maps the Unix build path to a drive letter; the test needs the Windows form.
std::wstring QuillrunPath() {
    std::wstring unixPath = Widen(QUILLRUN_EXE);
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetFullPathNameW(unixPath.c_str(), MAX_PATH * 4, buf, nullptr);
    return n ? std::wstring(buf, n) : unixPath;
}

} // namespace

TEST(AppRunning, FindsTheApplicationByExactNameAndTerminateEndsIt) {
    const std::wstring exe = QuillrunPath();
    ASSERT_NE(GetFileAttributesW(exe.c_str()), INVALID_FILE_ATTRIBUTES) << "no Quillrun.exe to start";
    State().AppOptions.ExeLocation = exe;
    ASSERT_FALSE(AppRunning()) << "nothing runs yet";

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + exe + L"\"";
    ASSERT_TRUE(CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);

    EXPECT_TRUE(AppRunning());
    EXPECT_EQ(State().FoundProcess.PID, pi.dwProcessId);
    EXPECT_EQ(State().FoundProcess.Module, L"Quillrun.exe");

    // The name is compared exactly: a different letter case finds nothing.
    State().AppOptions.ExeLocation = exe.substr(0, exe.size() - 12) + L"quillrun.exe";
    if (GetFileAttributesW(State().AppOptions.ExeLocation.c_str()) != INVALID_FILE_ATTRIBUTES) {
        EXPECT_FALSE(AppRunning());
    }
    State().AppOptions.ExeLocation = exe;

    Navigation_TerminateClick();
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 15000), WAIT_OBJECT_0) << "taskkill did not end the application";
    CloseHandle(pi.hProcess);
    EXPECT_FALSE(AppRunning());
}

TEST(AppRunning, MissingExecutableIsNeverRunning) {
    State().AppOptions.ExeLocation = L"C:\\no\\such\\Quillrun.exe";
    EXPECT_FALSE(AppRunning());
    State().AppOptions.ExeLocation = L"";
    EXPECT_FALSE(AppRunning());
}

namespace {

// What the window shows, as the engine drives it.
struct RecordingView : TUninstallView {
    std::vector<int> Progress;
    TPage ResultPage = TPage::None;
    bool TimerStopped = false;
    bool IsVisible() const override { return true; }
    void SetProgress(int percent) override { Progress.push_back(percent); }
    void StopTimer() override { TimerStopped = true; }
    void ShowResultPage(bool failed) override { ResultPage = failed ? TPage::Fail : TPage::Success; }
    void Close() override {}
};

// The record a report of the test application may name: exactly its uninstall key.
const std::wstring kRecord = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TavUninstallerTestApp";

bool RecordExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// An installation whose record is a scratch key and whose folder is `installPath`.
void PrepareUninstall(const std::wstring& installPath) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                              nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    ResetState();
    auto& options = State().AppOptions;
    options.AppName = L"TavUninstallerTestApp";
    options.InstallPath = installPath;
    options.Folders = FoldersOf(options);
    options.RegistryRecord = kRecord;
    options.RegistryHIVE = L"HKEY_CURRENT_USER";
}

} // namespace

// Table: where the install folder points, and what four timer events then show.
TEST(UninstallTickTimer, FourEventsDriveTheStepsToTheirResultPage) {
    struct Case {
        const wchar_t* installPath;
        TPage resultPage;
        bool recordStays;
        std::vector<int> progress;
    } cases[] = {
        // Nothing left to delete: all three steps run, the bar shows 0, 33, 67, 100.
        {L"C:\\TavNoSuchFolder\\App", TPage::Success, false, {0, 33, 67, 100}},
        // The Windows folder is refused by the check of the whole report before step 1 removes
        // anything: the Fail page comes after it, and the record stays.
        {L"C:\\windows", TPage::Fail, true, {0, 33}},
    };
    for (const auto& c : cases) {
        PrepareUninstall(c.installPath);
        RecordingView view;
        State().View = &view;
        for (int event = 0; event < 4 && !view.TimerStopped; ++event) UninstallTickTimer();
        State().View = nullptr;
        EXPECT_EQ(view.ResultPage, c.resultPage) << "install path " << std::string(c.installPath, c.installPath + wcslen(c.installPath));
        EXPECT_TRUE(view.TimerStopped);
        EXPECT_EQ(view.Progress, c.progress);
        EXPECT_EQ(RecordExists(), c.recordStays);
        RegDeleteKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), KEY_WOW64_64KEY, 0);
    }
}

// Each step says whether it worked; a report whose folders have no absolute form stops every step.
TEST(RunStep, ReportsEachStepsResult) {
    struct Case {
        const wchar_t* installPath;
        int step;
        bool succeeds;
    } cases[] = {
        {L"C:\\TavNoSuchFolder\\App", 1, true},
        {L"C:\\TavNoSuchFolder\\App", 2, true},  // nothing left to delete
        {L"C:\\windows", 2, false},              // a protected folder is refused
        {L"relative\\App", 1, false},
        {L"relative\\App", 3, false},
    };
    for (const auto& c : cases) {
        PrepareUninstall(c.installPath);
        const std::string label = std::string(c.installPath, c.installPath + wcslen(c.installPath)) + " step " +
                                  std::to_string(c.step);
        EXPECT_EQ(RunStep(c.step), c.succeeds) << label;
        EXPECT_EQ(State().Failed, !c.succeeds) << label;
    }
    RegDeleteKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), KEY_WOW64_64KEY, 0);
}

namespace {

// A window the engine can close, shown or not.
struct ClosingView : RecordingView {
    bool Visible = true;
    bool Closed = false;
    bool IsVisible() const override { return Visible; }
    void Close() override { Closed = true; }
};

} // namespace

// A shown window is closed and the program goes on to its end through the window; without one the
// engine asks its caller to end the program with the uninstall's result.
TEST(CloseApp, ClosesTheWindowOrAsksForTheEndWithTheResult) {
    State().AutoDelete = false;
    ClosingView view;
    State().View = &view;
    State().Failed = true;
    EXPECT_FALSE(CloseApp());
    EXPECT_TRUE(view.Closed);
    view.Visible = false;
    view.Closed = false;
    TProgramEnd end = CloseApp();
    EXPECT_TRUE(end);
    EXPECT_EQ(end.Status(), 1);
    EXPECT_FALSE(view.Closed);
    State().View = nullptr;
    State().Failed = false;
    end = CloseApp();
    EXPECT_TRUE(end);
    EXPECT_EQ(end.Status(), 0);
}

// A report this uninstaller cannot read ends the program after saying so; a readable one fills
// the record of the installation and lets start-up go on.
TEST(ReadReport, EndsTheProgramOnlyForAnUnreadableReport) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"tav-report-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\InstallReport.ini";

    tav::TInstallReport report;
    report.ReportVersion = tav::MakeVersion(1, 0, 0, 0);
    report.AppName = L"Reported";
    report.InstallPath = folder + L"\\App\\";
    report.RegistryHIVE = L"HKEY_CURRENT_USER";
    tav::WriteInstallReportFile(file, report);
    testsupport::DialogRecorder dialogs;
    State().AppOptions = TAppOptions{};
    EXPECT_FALSE(ReadReport(file));
    EXPECT_EQ(State().AppOptions.AppName, L"Reported");
    ASSERT_TRUE(State().AppOptions.Folders.Install);
    EXPECT_TRUE(*State().AppOptions.Folders.Install == testsupport::Folder(folder + L"\\App"));
    EXPECT_TRUE(dialogs.Take().empty());

    {
        std::ofstream(std::filesystem::path(file), std::ios::trunc) << "[Report]\nReport Version=0.1\n";
    }
    const TProgramEnd end = ReadReport(file);
    EXPECT_TRUE(end);
    EXPECT_EQ(end.Status(), 0);
    EXPECT_THAT(dialogs.TakeTexts(),
                testing::ElementsAre(L"The installer report version is mismatched. Installation cannot continue"));
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void PutFile(const std::wstring& path) { std::ofstream(std::filesystem::path(path)) << "x"; }

} // namespace

// What a later run needs to finish the uninstall goes last: after "Delete Files" the uninstaller,
// the report and the manifest are still there beside the record; "Remove Records" takes the
// record, then them and the folder.
TEST(RunStep, TheUninstallersOwnFilesGoLastAfterTheRecord) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"tav-order-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\docs").c_str(), nullptr);
    const std::vector<std::wstring> last = {L"Uninstall.exe", L"InstallReport.ini", L"InstallManifest.txt"};
    tav::TInstallManifest manifest;
    manifest.AppName = L"TavUninstallerTestApp";
    manifest.AddFile(L"InstallManifest.txt");
    manifest.AddFile(L"InstallReport.ini");
    manifest.AddFolder(L"docs");
    for (const wchar_t* f : {L"App.exe", L"docs\\readme.txt", L"Uninstall.exe"}) manifest.AddFile(f);
    for (const auto& f : manifest.Files)
        if (f != L"InstallManifest.txt") PutFile(folder + L"\\" + f);
    ASSERT_TRUE(tav::WriteInstallManifest(folder + L"\\InstallManifest.txt", manifest));

    PrepareUninstall(folder);
    EXPECT_TRUE(RunStep(1));
    EXPECT_TRUE(RunStep(2));
    EXPECT_FALSE(Exists(folder + L"\\App.exe"));
    EXPECT_FALSE(Exists(folder + L"\\docs"));
    for (const auto& f : last) EXPECT_TRUE(Exists(folder + L"\\" + f)) << "gone before the record: " << f;
    EXPECT_TRUE(RecordExists());
    EXPECT_TRUE(RunStep(3));
    EXPECT_FALSE(RecordExists());
    EXPECT_FALSE(Exists(folder)) << "the folder, its last files included";
    EXPECT_FALSE(State().Failed);
}

// The console line and the log keep the English reason; the Fail page shows it in the chosen
// language with the same refused value.
TEST(RunStep, AFailuresReasonIsShownInTheLanguageAndSaidInEnglish) {
    PrepareUninstall(L"C:\\windows");
    tav::texts::SetLanguage(*tav::texts::FindLanguage(L"de"));
    EXPECT_FALSE(RunStep(1));
    tav::texts::SetLanguage(*tav::texts::FindLanguage(L"en"));
    const std::wstring english = L"The install report was refused, so nothing was removed: ";
    const std::wstring german = L"Der Installationsbericht wurde abgelehnt, daher wurde nichts entfernt: ";
    const std::wstring& said = FailureReason();
    const std::wstring& shown = FailureShown();
    ASSERT_EQ(said.substr(0, english.size()), english) << tav::WideToUtf8(said);
    ASSERT_EQ(shown.substr(0, german.size()), german) << tav::WideToUtf8(shown);
    EXPECT_EQ(said.substr(english.size()), shown.substr(german.size())) << "the same refused value in both";
    EXPECT_NE(said.substr(english.size()), L"");
    RegDeleteKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), KEY_WOW64_64KEY, 0);
}
