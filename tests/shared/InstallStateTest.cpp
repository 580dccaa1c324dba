/*
 * Runs SecureStateFolder against real folders under TEMP and checks when it makes, accepts, takes
 * over or refuses the folder. The returned state alone is not enough: ReadRights fetches the
 * access list from the system again, and ExpectTheInstallersRights judges it. MakeEverybodysFolder
 * builds the opposite case, a folder that everybody may write to. Each test starts with the state
 * folder absent and changes it step by step, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <fstream>

#include "shared/InstallState.h"
#include "tests/utilities/RegistryTestSupport.h"
#include "utilities/SafeDelete.h"

using namespace tav::shared;
using testsupport::Folder;
namespace fs = std::filesystem;

namespace {

// Built from allowing entries only; denying ones are left out. Each account in Writers is
// therefore also in Readers.
struct Rights {
    std::wstring Owner;   // as SDDL names it ("BA", "SY" or a SID)
    bool Protected = false;
    std::vector<std::wstring> Writers;  // accounts an allowing entry lets change something
    std::vector<std::wstring> Readers;  // every account with an allowing entry
};

// Gives the short SDDL name for four well-known accounts and the S-1-... form for others, so tests
// can compare with plain literals. If the conversion fails, text stays null, the result is "?" and
// LocalFree accepts the null.
std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    ConvertSidToStringSidW(sid, &text);
    std::wstring s = text ? text : L"?";
    LocalFree(text);
    if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) return L"BA";
    if (IsWellKnownSid(sid, WinLocalSystemSid)) return L"SY";
    if (IsWellKnownSid(sid, WinWorldSid)) return L"WD";
    if (IsWellKnownSid(sid, WinBuiltinUsersSid)) return L"BU";
    return s;
}

// Read back as any program would see it.
Rights ReadRights(const std::wstring& path) {
    Rights r;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    // owner and dacl point into the one block returned in sd, so sd may be freed only after the
    // names have been copied out.
    EXPECT_EQ(GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                    &owner, nullptr, &dacl, nullptr, &sd),
              static_cast<DWORD>(ERROR_SUCCESS));
    if (!sd) return r;
    r.Owner = SidText(owner);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &control, &revision);
    // A protected list takes no entries from the parent folder.
    r.Protected = control & SE_DACL_PROTECTED;
    // A null list yields no entries here, and ExpectTheInstallersRights then fails because it
    // demands at least one writer.
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        GetAce(dacl, i, &ace);
        // The cast below fits only the layout of a plain allowing entry.
        if (static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        // The SID is stored inside the entry and begins at SidStart, so that field's address
        // serves as the SID pointer.
        const std::wstring who = SidText(&allowed->SidStart);
        r.Readers.push_back(who);
        // One of these bits is enough. WRITE_DAC and WRITE_OWNER belong here because their holder
        // could grant himself the rest.
        if (allowed->Mask & (FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER))
            r.Writers.push_back(who);
    }
    LocalFree(sd);
    return r;
}

std::string Joined(const std::vector<std::wstring>& v) {
    std::string s;
    for (const auto& x : v) s += std::string(x.begin(), x.end()) + " ";
    return s;
}

// Only SYSTEM, the Administrators and the owner (an administrator) appear; Wine, which keeps no
// descriptor of its own, shows the owner where Windows shows the Administrators.
void ExpectTheInstallersRights(const std::wstring& path) {
    const Rights r = ReadRights(path);
    for (const auto& who : r.Readers)
        EXPECT_TRUE(who == L"SY" || who == L"BA" || who == r.Owner) << "an entry for another account in: " << Joined(r.Readers);
    // With no entries at all the loop above would check nothing and pass, so an empty list must
    // fail here.
    EXPECT_FALSE(r.Writers.empty());
    if (r.Owner == L"BA") {
        EXPECT_TRUE(r.Protected) << "the system kept the descriptor, so it must be protected";
    }
}

// Makes the folder a stranger could have left in place before the installer ran.
void MakeEverybodysFolder(const std::wstring& path) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    PSECURITY_DESCRIPTOR sd = nullptr;
    // The text allows (A) full access (FA) to everybody (WD), inherited by files and subfolders
    // (OICI).
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &sd, nullptr));
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, and WRITE_DAC is the right
    // needed to replace the access list.
    const HANDLE h = CreateFileW(path.c_str(), WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    EXPECT_TRUE(SetKernelObjectSecurity(h, DACL_SECURITY_INFORMATION, sd));
    CloseHandle(h);
    LocalFree(sd);
    const Rights r = ReadRights(path);
    // Reads the entry back, because without it the later checks for refusal and takeover would
    // prove nothing.
    ASSERT_NE(std::find(r.Writers.begin(), r.Writers.end(), L"WD"), r.Writers.end()) << "the fixture: everybody may write";
}

class StateFolder : public testing::Test {
protected:
    void SetUp() override {
        FRoot = testsupport::Env(L"TEMP") + L"\\state-" + std::to_wstring(GetCurrentProcessId());
        fs::create_directories(FRoot);
        // Only the root is created; the state folder itself stays absent until a test makes it.
        FState = FRoot + L"\\Tavren Installer";
    }
    void TearDown() override { tav::DeleteFolderTree(Folder(FRoot)); }
    std::wstring FRoot, FState;
};

} // namespace

// The first call creates the folder; the other two must find it acceptable as it is, with and
// without permission to create.
TEST_F(StateFolder, IsMadeWithOnlyTheAdministratorsRightsAndFoundSoAgain) {
    std::wstring why;
    ASSERT_EQ(SecureStateFolder(Folder(FState), true, why), TStateFolder::Ready) << std::string(why.begin(), why.end());
    ExpectTheInstallersRights(FState);
    EXPECT_EQ(SecureStateFolder(Folder(FState), true, why), TStateFolder::Ready);
    EXPECT_EQ(SecureStateFolder(Folder(FState), false, why), TStateFolder::Ready);
}

// A folder somebody else made there first: taken over only while nothing lies in it, and only by
// the installer (the uninstaller only reads what is there).
TEST_F(StateFolder, AFolderFoundThereIsMadeSafeOrRefused) {
    std::wstring why;
    EXPECT_EQ(SecureStateFolder(Folder(FState), false, why), TStateFolder::Missing);

    MakeEverybodysFolder(FState);
    EXPECT_EQ(SecureStateFolder(Folder(FState), false, why), TStateFolder::Refused) << "never taken over without create";
    EXPECT_EQ(SecureStateFolder(Folder(FState), true, why), TStateFolder::MadeSafe) << std::string(why.begin(), why.end());
    ExpectTheInstallersRights(FState);
    // The next MakeEverybodysFolder needs the path free, as CreateDirectoryW fails on an existing
    // folder.
    fs::remove(FState);

    MakeEverybodysFolder(FState);
    // A single file is enough to turn the takeover that just succeeded into a refusal.
    std::ofstream(fs::path(FState) / "Installs.txt") << "planted";
    EXPECT_EQ(SecureStateFolder(Folder(FState), true, why), TStateFolder::Refused);
    EXPECT_NE(why.find(L"holds files"), std::wstring::npos) << std::string(why.begin(), why.end());
    EXPECT_TRUE(fs::exists(fs::path(FState) / "Installs.txt")) << "what it holds is not the installer's to delete";
    tav::DeleteFolderTree(Folder(FState));

    // A plain file now occupies the path, so there is no folder to take over or to create.
    std::ofstream(fs::path(FState)) << "a file";
    EXPECT_EQ(SecureStateFolder(Folder(FState), true, why), TStateFolder::Refused);
    EXPECT_EQ(why, L"it is a file");
}
