#pragma once
// What a start-up step, the command line, a restart or a finish action tells its caller: carry
// on, or end the process now with a status. Only the program's main ends the process.
namespace tav::shared {

// Another install, update or uninstall of the same application was running, so nothing was done
// (Windows' ERROR_INSTALL_ALREADY_RUNNING, which package managers know).
inline constexpr int kStatusAnotherInstallRunning = 1618;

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
