#pragma once
// A path in the one form every check and file operation uses: absolute, normalised, ready for
// any length. Only the normaliser makes one, so a function that takes it cannot be handed a
// relative or un-normalised string by mistake; the compiler shows every place one would slip in.
#include <cstdint>
#include <optional>
#include <string>

namespace tav {

class FolderPath {
public:
    // A path from outside (command line, report, registry, edit box, configured default):
    // variables and "shell:" names expanded, then the absolute form. None for relative and
    // drive-relative forms, unknown variables and device paths.
    static std::optional<FolderPath> FromOutside(const std::wstring& text);
    // A path the system gave (the running executable, a known folder): the absolute form only.
    static std::optional<FolderPath> FromSystem(const std::wstring& path);

    const std::wstring& Text() const noexcept { return FText; }
    // Text with one trailing delimiter, for joining names onto.
    std::wstring WithDelimiter() const;
    // What the system's file functions take at any length.
    std::wstring LongForm() const;

    // `relative` below this path: plain names joined by "\" (see IsPlainRelativePath); none for
    // "..", ".", absolute, drive, stream, device and empty parts.
    std::optional<FolderPath> Child(const std::wstring& relative) const;
    // The folder that holds this path; none for a root.
    std::optional<FolderPath> Parent() const;
    bool IsRoot() const;
    // This path itself or anything below it.
    bool Contains(const FolderPath& inner) const;
    bool IsFolder() const;

    // Creates this folder and every missing one above it. 0, or the Windows error of the first
    // folder that could not be made (a file in the way too); the error is also the thread's last.
    uint32_t CreateFolderTree() const;

    // As Windows compares names: letter case does not count.
    friend bool operator==(const FolderPath& a, const FolderPath& b);

private:
    explicit FolderPath(std::wstring text) : FText(std::move(text)) {}
    std::wstring FText;
};

// One name that stays one name in any folder: not empty, not "." or "..", no path delimiter, no
// drive or stream colon, no wildcard or control character, no device name (CON, NUL, COM1...),
// no trailing dot or space (Windows would drop it and name another file).
bool IsPlainName(const std::wstring& name);
// Plain names joined by "\": one place inside a folder, whatever the folder.
bool IsPlainRelativePath(const std::wstring& relative);

} // namespace tav
