#pragma once
// What an installation asks Windows for besides its files: file types (a ProgID of its own and
// the extension's OpenWithProgids entry), link protocols and one PATH entry. Each is one manifest
// line (InstallManifest.h) written before it is made, so that the uninstaller and a rollback take
// back exactly what is listed, and only what is the application's own.
#include <optional>
#include <string>
#include <vector>

#include "utilities/FolderPath.h"

namespace tav::shared {

enum class TRegistrationKind { FileType, Protocol, PathEntry };

struct TRegistration {
    TRegistrationKind Kind = TRegistrationKind::FileType;
    std::wstring Hive;    // HKEY_CURRENT_USER (this user) or HKEY_LOCAL_MACHINE (all users)
    std::wstring Name;    // the extension (".qfx"), the protocol, or the PATH entry's folder
    std::wstring ProgId;  // file types: the application's ProgID for the extension
    bool operator==(const TRegistration&) const = default;
};

// The manifest line without its line end ("file-type=HKEY_CURRENT_USER|.qfx|Quillfetch.qfx",
// "protocol=HKEY_CURRENT_USER|quillfetch", "path=HKEY_CURRENT_USER|C:\Apps\Quill\bin"), and back.
std::wstring RegistrationLine(const TRegistration& registration);
std::optional<TRegistration> ParseRegistrationLine(const std::wstring& line);
// Whether a manifest line of this key is a registration.
bool IsRegistrationKey(const std::string& key);

// Empty when `registration` is the application's own: its hive the installation's, a ProgID
// named from its identity, a protocol by the rule the packer holds it to, a PATH entry in or below
// its install folder. Otherwise the refused line, for the console.
std::wstring RefusedRegistration(const TRegistration& registration, const std::wstring& appId,
                                 const tav::FolderPath& installFolder, const std::wstring& hive);

// The protocol's key exists and does not start a program of this install folder.
bool ProtocolOfAnotherApplication(const std::wstring& hive, const std::wstring& protocol,
                                  const tav::FolderPath& installFolder);
// PATH already holds the folder (as the user or another installation put it there).
bool PathHoldsEntry(const std::wstring& hive, const tav::FolderPath& folder);

// Makes the registration for `executable` (file types: `description` names the ProgID). False
// with GetLastError on failure.
bool MakeRegistration(const TRegistration& registration, const std::wstring& executable, const std::wstring& description);
// Takes back what the registration made and nothing else: another application's default of the
// extension, its OpenWithProgids entries, a protocol key that starts another program, and every
// other PATH entry stay. False when something of it could not be removed.
bool UndoRegistration(const TRegistration& registration, const tav::FolderPath& installFolder);

// The shell once for file types and protocols, the running programs once for PATH.
void AnnounceRegistrations(const std::vector<TRegistration>& changed);

} // namespace tav::shared
