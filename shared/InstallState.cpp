#include "shared/InstallState.h"

#include <windows.h>
#include <aclapi.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "base/UniqueHandle.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"

namespace tav::shared {
namespace {

// Owner the Administrators; SYSTEM and the Administrators full control, nothing inherited from
// ProgramData (whose entries let every user add files and folders).
constexpr wchar_t kStateDescriptor[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

struct LocalDeleter {
    void operator()(void* p) const { LocalFree(p); }
};
using LocalMemory = std::unique_ptr<void, LocalDeleter>;

LocalMemory StateDescriptor() {
    PSECURITY_DESCRIPTOR sd = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(kStateDescriptor, SDDL_REVISION_1, &sd, nullptr);
    return LocalMemory(sd);
}

std::vector<uint8_t> TokenUser() {
    std::vector<uint8_t> user;
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return user;
    base::UniqueKernelHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.get(), ::TokenUser, nullptr, 0, &size);
    user.resize(size);
    if (!size || !GetTokenInformation(token.get(), ::TokenUser, user.data(), size, &size)) user.clear();
    return user;
}

// Wine keeps no security descriptor of a file: it shows the running user as the owner and derives
// the entries from the file's mode, so there the descriptor set above can never be read back.
bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The accounts that may own or write the folder: SYSTEM and the Administrators. On Windows never
// the running user itself: a process of that user without elevation (UAC's split token) could have
// made the folder and, as its owner, change its entries at any time. Under Wine, which shows no
// other owner, the running administrator too.
bool Allowed(PSID sid) {
    if (IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) return true;
    static const bool wine = RunningUnderWine();
    if (!wine) return false;
    static const std::vector<uint8_t> user = TokenUser();
    return !user.empty() && EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

constexpr ACCESS_MASK kChanging = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_EA | FILE_DELETE_CHILD |
                                  FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                  GENERIC_ALL | MAXIMUM_ALLOWED;

// Nobody but the allowed accounts owns the folder or may change anything in it or about it.
bool OnlyOursCanWrite(HANDLE folder, std::wstring& why) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &dacl, nullptr, &raw) != ERROR_SUCCESS)
        return why = L"its rights cannot be read", false;
    const LocalMemory sd(raw);
    if (!owner || !Allowed(owner)) return why = L"another account owns it", false;
    if (!dacl) return why = L"everybody may change it", false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) return why = L"its rights cannot be read", false;
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return why = L"its rights are not the installer's", false;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        if ((allowed->Mask & kChanging) && !Allowed(const_cast<DWORD*>(&allowed->SidStart)))
            return why = L"other accounts may write it", false;
    }
    return true;
}

bool IsEmpty(const FolderPath& folder) {
    WIN32_FIND_DATAW fd;
    const base::UniqueFind find(FindFirstFileW((folder.LongForm() + L"\\*").c_str(), &fd));
    if (!find) return true;
    do {
        if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L"..")) return false;
    } while (FindNextFileW(find.get(), &fd));
    return true;
}

// What appeared between the test for emptiness and the new rights was put there by whoever
// could write the folder then: it goes.
bool EmptyOut(const FolderPath& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    if (const base::UniqueFind find(FindFirstFileW((folder.LongForm() + L"\\*").c_str(), &fd)); find) {
        do {
            if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L"..")) names.push_back(fd.cFileName);
        } while (FindNextFileW(find.get(), &fd));
    }
    for (const auto& name : names) {
        const auto child = folder.Child(name);
        if (!child) return false;
        if (const DWORD a = GetFileAttributesW(child->LongForm().c_str());
            a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) {
            SetFileAttributesW(child->LongForm().c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(child->LongForm().c_str())) return false;
        } else if (tav::DeleteFolderTree(*child) != TDeleteResult::Deleted) {
            return false;
        }
    }
    return IsEmpty(folder);
}

// An administrator may take any folder over: as its owner it may then set its entries.
bool TakeOver(const FolderPath& folder, PSECURITY_DESCRIPTOR sd) {
    const auto open = [&](DWORD access) {
        return base::UniqueFile(CreateFileW(folder.LongForm().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    };
    if (const base::UniqueFile h = open(WRITE_DAC | WRITE_OWNER); h)
        return SetKernelObjectSecurity(h.get(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, sd) ||
               SetKernelObjectSecurity(h.get(), DACL_SECURITY_INFORMATION, sd);
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &raw)) return false;
    const base::UniqueKernelHandle token(raw);
    TOKEN_PRIVILEGES privileges{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    if (!LookupPrivilegeValueW(nullptr, SE_TAKE_OWNERSHIP_NAME, &privileges.Privileges[0].Luid) ||
        !AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr) || GetLastError() != ERROR_SUCCESS)
        return false;
    if (const base::UniqueFile h = open(WRITE_OWNER); !h || !SetKernelObjectSecurity(h.get(), OWNER_SECURITY_INFORMATION, sd))
        return false;
    const base::UniqueFile h = open(WRITE_DAC);
    return h && SetKernelObjectSecurity(h.get(), DACL_SECURITY_INFORMATION, sd);
}

} // namespace

TStateFolder SecureStateFolder(const FolderPath& folder, bool create, std::wstring& why) {
    const LocalMemory sd = StateDescriptor();
    if (!sd) return why = L"its rights could not be made", TStateFolder::Refused;
    if (create) {
        SECURITY_ATTRIBUTES sa{sizeof sa, sd.get(), FALSE};
        if (CreateDirectoryW(folder.LongForm().c_str(), &sa)) return TStateFolder::Ready;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return why = L"it could not be made", TStateFolder::Refused;
    }
    // Opened as what it is, and held (it cannot be renamed meanwhile): what is checked is what is used.
    const base::UniqueFile handle(CreateFileW(folder.LongForm().c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING,
                                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return TStateFolder::Missing;
        return why = L"it cannot be opened", TStateFolder::Refused;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle.get(), &info)) return why = L"it cannot be read", TStateFolder::Refused;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return why = L"it is a link", TStateFolder::Refused;
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return why = L"it is a file", TStateFolder::Refused;
    std::wstring unsafe;
    if (OnlyOursCanWrite(handle.get(), unsafe)) return TStateFolder::Ready;
    // What lies in a folder somebody else could write is theirs, not the installer's.
    if (!create) return why = unsafe, TStateFolder::Refused;
    if (!IsEmpty(folder)) return why = unsafe + L", and it holds files", TStateFolder::Refused;
    if (!TakeOver(folder, sd.get())) return why = unsafe + L", and its rights could not be set", TStateFolder::Refused;
    if (!OnlyOursCanWrite(handle.get(), unsafe)) return why = unsafe + L" after its rights were set", TStateFolder::Refused;
    if (!EmptyOut(folder)) return why = L"files were put into it while its rights were set", TStateFolder::Refused;
    return TStateFolder::MadeSafe;
}

std::optional<FolderPath> InstallStateFolder(bool allUsers, const std::wstring& appName, bool create,
                                             std::wstring& why) {
    std::optional<FolderPath> root;
    if (allUsers) {
        // Asked of the system: the environment is the caller's to set.
        PWSTR path = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path)) && path)
            if (const auto data = FolderPath::FromSystem(path)) root = data->Child(kInstallerStateName);
        CoTaskMemFree(path);
        if (!root) return why = L"ProgramData is not known", std::nullopt;
        const TStateFolder state = SecureStateFolder(*root, create, why);
        if (state == TStateFolder::Missing) return why = L"it does not exist", std::nullopt;
        if (state == TStateFolder::Refused) return why = root->Text() + L": " + why, std::nullopt;
    } else {
        try {
            root = FolderPath::FromSystem(tav::AppDataFolder(kInstallerStateName, true, create, tav::AppDataKind::Local));
        } catch (const std::exception&) {
        }
        if (!root) return why = L"the application data folder is not usable", std::nullopt;
    }
    const auto folder = root->Child(std::wstring(L"Installs\\") + appName);
    if (!folder) return why = L"the application's name is no plain name", std::nullopt;
    if (create) {
        if (folder->CreateFolderTree() != ERROR_SUCCESS) return why = folder->Text() + L" could not be made", std::nullopt;
    } else if (!folder->IsFolder()) {
        return why = L"it does not exist", std::nullopt;
    }
    return folder;
}

} // namespace tav::shared
