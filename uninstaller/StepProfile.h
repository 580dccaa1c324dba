#pragma once
// The benchmark's build times the silent uninstall across its two processes: each mark appends
// "uninstall<TAB>process id<TAB>phase<TAB>milliseconds since 1970" to %TAV_STEP_PROFILE_FILE%, so
// that both processes and the benchmark's own clock share one time line. Other builds mark nothing.

namespace uninstaller {

#ifdef TAV_STEP_PROFILE
void ProfileMark(const wchar_t* phase);
// The process's creation, as the system recorded it (before the loader ran).
void ProfileProcessCreated();
#else
inline void ProfileMark(const wchar_t*) {}
inline void ProfileProcessCreated() {}
#endif

} // namespace uninstaller
