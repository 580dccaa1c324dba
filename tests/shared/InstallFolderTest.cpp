// The rule for the folders an installation may live in, which both programs ask, and the one
// application a folder may hold.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "shared/InstallFolder.h"
#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"

using namespace tav;
using tav::shared::TFolderVerdict;

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

FolderPath Folder(const std::wstring& text) {
    auto folder = FolderPath::FromOutside(text);
    EXPECT_TRUE(folder) << Narrow(text) << " has no absolute form";
    return folder ? *folder : *FolderPath::FromSystem(L"C:\\");
}

// A file system that can make links would call this folder a junction (Wine makes none).
std::wstring gLinked;
uint32_t AttributesWithLink(const std::wstring& path) {
    const uint32_t a = SystemAttributesOf(path);
    if (a == INVALID_FILE_ATTRIBUTES || lstrcmpiW(path.c_str(), gLinked.c_str()) != 0) return a;
    return a | FILE_ATTRIBUTE_REPARSE_POINT;
}

std::wstring Scratch() { return ExpandPath(L"%TEMP%\\installfolder-") + std::to_wstring(GetCurrentProcessId()); }

} // namespace

// Every spelling of the folders an install could never be removed from is refused, for the
// reason the uninstaller would give; ordinary folders, existing or not, pass.
TEST(InstallFolder, RefusesWhatTheUninstallerWouldRefuse) {
    const struct {
        const wchar_t* folder;
        TFolderVerdict verdict;
    } cases[] = {
        {L"C:\\Games\\Quill", TFolderVerdict::Usable},
        {L"C:\\My Apps\\Quill", TFolderVerdict::Usable},
        {L"%ProgramFiles%\\Quill", TFolderVerdict::Usable},
        {L"%LOCALAPPDATA%\\TavrenSoftware\\Quillfetcher", TFolderVerdict::Usable},
        {L"%USERPROFILE%\\Quill", TFolderVerdict::Usable},
        {L"C:\\x\\y:z", TFolderVerdict::Stream},
        {L"C:\\Games\\Quill:$DATA", TFolderVerdict::Stream},
        {L"C:\\", TFolderVerdict::Protected},
        {L"C:\\x\\..\\..\\Windows", TFolderVerdict::Protected},
        {L"C:\\windows.", TFolderVerdict::Protected},
        {L"C:\\Program Files", TFolderVerdict::Protected},
        {L"%USERPROFILE%", TFolderVerdict::Protected},
        {L"%USERPROFILE%\\Documents", TFolderVerdict::Protected},
        {L"C:\\users\\Public", TFolderVerdict::Protected},
        {L"C:\\ProgramData", TFolderVerdict::Protected},
        {L"%TEMP%", TFolderVerdict::Protected},
        {L"%LOCALAPPDATA%", TFolderVerdict::Protected},
        {L"C:\\users", TFolderVerdict::Protected},
        {L"C:\\windows\\Quill", TFolderVerdict::SystemOrOtherUser},
        {L"\\\\?\\C:\\windows\\Quill", TFolderVerdict::SystemOrOtherUser},
        {L"\\\\.\\C:\\Windows\\Quill", TFolderVerdict::SystemOrOtherUser},
        {L"C:\\windows.\\Quill", TFolderVerdict::SystemOrOtherUser},
        {L"C:\\users\\TavSomeoneElse\\Quill", TFolderVerdict::SystemOrOtherUser},
        {L"C:\\users\\Public\\Quill", TFolderVerdict::SystemOrOtherUser},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shared::JudgeInstallFolder(Folder(c.folder)), c.verdict)
            << Narrow(c.folder) << ": expected " << Narrow(shared::VerdictText(c.verdict)) << ", got "
            << Narrow(shared::VerdictText(shared::JudgeInstallFolder(Folder(c.folder))));
}

// The folder itself a link is refused: the uninstaller deletes nothing through one. A link above
// it is not this rule's business (the folder is judged by its own path).
TEST(InstallFolder, RefusesAFolderThatIsALink) {
    const std::wstring root = Scratch();
    ASSERT_EQ(Folder(root + L"\\Linked\\App").CreateFolderTree(), 0u);
    gLinked = root + L"\\Linked\\App";
    EXPECT_EQ(shared::JudgeInstallFolder(Folder(root + L"\\Linked\\App"), AttributesWithLink), TFolderVerdict::Link);
    EXPECT_EQ(shared::JudgeInstallFolder(Folder(root + L"\\Linked\\App\\"), AttributesWithLink), TFolderVerdict::Link);
    EXPECT_EQ(shared::JudgeInstallFolder(Folder(root + L"\\Linked\\App"), SystemAttributesOf), TFolderVerdict::Usable);
    EXPECT_EQ(shared::JudgeInstallFolder(Folder(root + L"\\Linked\\Other"), AttributesWithLink), TFolderVerdict::Usable);
    DeleteFolderTree(Folder(root));
}

// One application per folder: a report or a manifest of another name (letter case aside) is
// another application's installation; this application's own is an update.
TEST(InstallFolder, FindsAnotherApplicationsReportOrManifest) {
    const std::wstring root = Scratch();
    const FolderPath folder = Folder(root + L"\\Shared");
    ASSERT_EQ(folder.CreateFolderTree(), 0u);
    const std::wstring reportFile = folder.WithDelimiter() + InstallReportName;
    const std::wstring manifestFile = folder.WithDelimiter() + kInstallManifestName;
    EXPECT_EQ(shared::OtherApplicationIn(folder, L"Quillfetch"), L"") << "an empty folder";

    TInstallReport report;
    report.ReportVersion.Parse(L"1.0.0");
    report.AppName = L"Bothtypes";
    WriteInstallReportFile(reportFile, report);
    EXPECT_EQ(shared::OtherApplicationIn(folder, L"Quillfetch"), L"Bothtypes");
    EXPECT_EQ(shared::OtherApplicationIn(folder, L"BOTHTYPES"), L"") << "names compared as Windows compares them";

    TInstallManifest manifest;
    manifest.AppName = L"Quillfetch";
    ASSERT_TRUE(WriteInstallManifest(manifestFile, manifest));
    EXPECT_EQ(shared::OtherApplicationIn(folder, L"Bothtypes"), L"Quillfetch") << "the manifest counts too";
    DeleteFileW(reportFile.c_str());
    EXPECT_EQ(shared::OtherApplicationIn(folder, L"Bothtypes"), L"Quillfetch") << "the manifest alone";
    EXPECT_EQ(shared::OtherApplicationIn(folder, L"quillfetch"), L"");

    WritePrivateProfileStringW(L"Report", L"Report Version", L"9", reportFile.c_str());
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, reportFile.c_str());
    EXPECT_NE(shared::OtherApplicationIn(folder, L"Quillfetch"), L"") << "a report that cannot be read is no one's own";
    DeleteFolderTree(Folder(root));
}
