#pragma once
// The run's log, "-log FILE": one UTF-8 line per event, each with the local time and the process
// id, appended to the file (created when missing), so that an elevated restart and the
// uninstaller's temporary copy, which get the same absolute path, tell one story in one file.
// Paths and keys are logged; nothing else of the machine. A log that cannot be written is
// reported once and never stops the run.
#include <functional>
#include <string>

namespace tav::shared {

// Takes "-log FILE" from the command line and writes the log's first line: `program` (with its
// version) and the command line. A missing or relative path is reported like a file that
// cannot be written.
void StartRunLog(const std::wstring& program);
// One line; nothing when no log was asked for or it cannot be written.
void LogLine(const std::wstring& text);
// Whether lines are being written: a line that costs work to make is made only then.
bool Logging();
// A failure: what failed, the path or key involved, and the Windows error code with its text.
void LogFailure(const std::wstring& what, const std::wstring& place, unsigned long error);
// The Windows error behind the line logged before it: its code and text; nothing for 0.
void LogError(unsigned long error);
// The system's text for an error code, on one line.
std::wstring ErrorText(unsigned long error);

// Runs one numbered step of an install or uninstall: logs its result and duration and marks its
// start and end on the benchmarks' time line.
bool RunLoggedStep(int number, const wchar_t* name, const std::function<bool()>& step);

// The arguments a restart or the uninstaller's copy gets: this process's, joined again (those
// with a blank in double quotes), with the log's absolute path in place of the one given; a
// "-log" whose path was unusable is left out (this process has said so).
std::wstring ArgumentsPassedOn();
// Argument `i` is the value of "-log": no option walk reads it as an option or a report path.
bool IsLogValue(int i);

} // namespace tav::shared
