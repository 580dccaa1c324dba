#pragma once
// What a start-up step, the command line, a restart or a finish action tells its caller: carry
// on, or end the process now with a status. Only the program's main ends the process.
namespace tav::shared {

// Another install, update or uninstall of the same application was running, so nothing was done
// (Windows' ERROR_INSTALL_ALREADY_RUNNING, which package managers know).
inline constexpr int kStatusAnotherInstallRunning = 1618;
// The other statuses a deployment tool reads, each a Windows error number of the same meaning.
inline constexpr int kStatusFailed = 1;
inline constexpr int kStatusInvalidCommandLine = 2;
// An older version was refused over the newer one installed (ERROR_PRODUCT_VERSION).
inline constexpr int kStatusNewerVersionInstalled = 1638;
// The window closed before the install finished, or the elevation was declined (ERROR_INSTALL_USEREXIT).
inline constexpr int kStatusCancelledByUser = 1602;
// The application runs and could not be closed (ERROR_SHARING_VIOLATION).
inline constexpr int kStatusApplicationInUse = 32;
// The machine is not one the package runs on: an older Windows than its MIN_WINDOWS
// (ERROR_INSTALL_PLATFORM_UNSUPPORTED, winget's "systemNotSupported"). Nothing was written.
inline constexpr int kStatusSystemNotSupported = 1633;
// Not enough disk space for the install (ERROR_DISK_FULL).
inline constexpr int kStatusDiskFull = 112;

class TProgramEnd {
public:
    static TProgramEnd GoOn() { return TProgramEnd(); }
    static TProgramEnd EndNow(int status = 0) { return TProgramEnd(status); }

    // True when the program must end now.
    explicit operator bool() const { return FEnds; }
    int Status() const { return FStatus; }

private:
    TProgramEnd() = default;
    explicit TProgramEnd(int status) : FEnds(true), FStatus(status) {}

    bool FEnds = false;
    int FStatus = 0;
};

} // namespace tav::shared
