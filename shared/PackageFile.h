#pragma once
// The package block the packer appended to a program's own file (pack/PackageBlock.h), found
// and checked whole: the installer's package, and the uninstaller's pictures and names.
#include <string>

#include "base/UniqueHandle.h"
#include "pack/PackageBlock.h"
#include "zip/ZipExtractor.h"

namespace tav::shared {

enum class TPackageState {
    None,     // nothing follows the program: a build's own copy that no packer touched
    Sound,    // a block whose digest holds
    Damaged,  // something follows the program, but no sound block: cut short or altered
};

class TPackageFile {
public:
    // Opens `file` (empty: this executable), holds it shared for reading only and checks its
    // block. Empty text when the block is sound; otherwise what is wrong, and nothing of it is used.
    std::wstring Open(const std::wstring& file = {});
    TPackageState State() const { return FState; }
    const std::wstring& File() const { return FFile; }
    // Where the part with this tag (tav::pack::kPart...) lies in the file; false when the block
    // is not sound or has no such part.
    bool FindPart(const char* tag, tav::ZipArchiveSource& part) const;
    // A small part's bytes (empty when there is none).
    std::string PartBytes(const char* tag) const;
    // The program's own bytes, before the block (empty when the block is not sound).
    std::string ProgramBytes() const;
    // Others may write, move and delete the file again: only what was read before counts.
    void Release() { FHeld.reset(); }

private:
    std::wstring FFile;
    // While held, nobody can write the file, rename it or put another under its name, so every
    // part read later by path is a part of the bytes that were checked.
    base::UniqueFile FHeld;
    tav::pack::AddedData FData;
    TPackageState FState = TPackageState::None;
};

} // namespace tav::shared
