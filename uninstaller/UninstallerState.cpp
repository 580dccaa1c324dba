/*
 * Creates the one shared record on first use; resetting overwrites it in place, so references stay
 * valid.
 */
#include "uninstaller/UninstallerState.h"

namespace uninstaller {

TUninstallerState& State() {
    static TUninstallerState state;
    return state;
}

void ResetState() { State() = TUninstallerState{}; }

} // namespace uninstaller
