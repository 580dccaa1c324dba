#pragma once
// A silent install has nobody to press Terminate All: it ends the application running from the
// install folder itself, whose files it is about to replace.

namespace installer {

// Ends every instance of the application that runs from the install folder and waits for them
// (bounded). False when one still runs: said why, Failed set, nothing changed.
bool EndApplicationInInstallFolder();
// The install was refused because the application could not be ended.
bool ApplicationWasInUse();

} // namespace installer
