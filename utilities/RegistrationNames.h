#pragma once
// The names a package registers with Windows for its application (file-type extensions, link
// protocols, the payload folder added to PATH) as the installer and the uninstaller hold them. The
// packer asks the same rule, so that nothing it lets through is refused on the customer's machine.
#include <string>

namespace tav {

// A file-type extension: a dot and 1 to 32 letters, digits, "-" or "_" (".qfx"). Why not; empty when fine.
std::wstring ExtensionProblem(const std::wstring& extension);

// A link protocol: a URI scheme of 2 to 32 characters (one letter would be a drive), lower-case
// letters first, then letters, digits, "+", "-" or "."; none of the schemes Windows and browsers
// answer themselves (http, file, ms-...). Why not; empty when fine.
std::wstring ProtocolProblem(const std::wstring& protocol);

// The payload folder added to PATH: "." (the install folder) or a relative folder of plain
// names joined by "\" or "/", without "..", drive or stream colon, wildcard, `%` or ";". Why not.
std::wstring PathFolderProblem(const std::wstring& folder);

// The ProgID an application registers for one of its extensions: its identity and the extension.
std::wstring ProgIdOf(const std::wstring& appId, const std::wstring& extension);

} // namespace tav
