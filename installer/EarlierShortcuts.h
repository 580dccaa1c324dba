#pragma once
// An all-users installation made before its shortcuts went to the common folders has them in
// the installing user's Start menu and desktop; its update takes them away once it has succeeded.

namespace installer {

// Before anything is written: which of those shortcuts the earlier report says it made.
void NoteEarlierUserShortcuts();
// After a complete install: removes them, as the uninstaller would (only "<Name>.lnk" there).
void RemoveEarlierUserShortcuts();

} // namespace installer
