#pragma once
// The benchmarks' time line: each mark appends "program<TAB>process id<TAB>phase<TAB>milliseconds
// since 1970" to the file %TAV_STEP_PROFILE_FILE% names, so that every process of a run (a
// restart, the uninstaller's copy) and the benchmark's own clock share one time line. Only builds
// configured with -DTAV_STEP_PROFILE=ON mark; in others these do nothing.

namespace tav::shared {

// Names the program in the lines ("install", "uninstall") and marks the process's creation as
// the system recorded it (before the loader ran).
void StartPhaseTimes(const wchar_t* program);
void MarkPhase(const wchar_t* phase);

} // namespace tav::shared
