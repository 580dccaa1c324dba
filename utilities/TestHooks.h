#pragma once
// Answers that only the test builds of the programs give. Release programs link the "off"
// implementation, which always answers "no hook", so none of this reaches a user.
// Test builds read:
//   TAV_TEST_DIALOG_ANSWER  "ok", "yes" or "no": answers every message dialog without showing it
//   TAV_TEST_DIALOG_LOG     file that gets one line per dialog: title|text|buttons
//   TAV_TEST_NOT_ADMIN      "1": the administrator test answers false (a "runas" start carried
//                           out gives the new process "0": it is the elevated one); "once": it
//                           answers false in this process and the programs it starts are
//                           administrators again
//   TAV_TEST_SHELL_LOG      file that gets one line per shell start: verb|file|params|dir|show
//   TAV_TEST_SHELL_DRYRUN   "1": shell starts are only logged, never carried out; "declined":
//                           starts with administrator rights fail as a declined prompt does;
//                           "taskkill": only taskkill's starts are left out (nothing can be ended);
//                           "refused": every start fails as one the system's policy refuses does
//   TAV_TEST_NO_WINDOW      "1": a program ends where it would open its main window (the state it
//                           would open with is logged to TAV_TEST_DIALOG_LOG as window|state)
//   TAV_TEST_HIGH_CONTRAST "1" or "0": the system's high-contrast mode reads as on or off (Wine
//                           keeps it off whatever is set)
//   TAV_TEST_HOLD_UNTIL     file: like TAV_TEST_NO_WINDOW, but first waits until the file exists,
//                           so a test can keep a running instance around
//   TAV_TEST_HOLD_BEFORE_STEP  step number: the installer (or the uninstaller, once it holds the
//                           application's lock) logs "hold|N" to TAV_TEST_DIALOG_LOG before that
//                           step and then waits until it is killed, so a test can end an install
//                           halfway as a crash would, or until the file TAV_TEST_HOLD_UNTIL names
//                           exists, when that is set
//   TAV_TEST_HOLD_AT        a point of the uninstall: "files:N" (N of the listed files removed) or
//                           "record" (the uninstall record removed); held there as above, logged
//                           as "hold|POINT"
//   TAV_TEST_REPLACE_COPY   file: copied over the uninstaller's temporary copy right after it was
//                           made, as another program in the temporary folder could do
//   TAV_TEST_FREE_BYTES     a number: the free bytes the installer finds on the install folder's
//                           drive, so that a test can run out of space without filling a disk
//   TAV_TEST_FIRST_PAINT    file that gets the milliseconds from the process's start to the main
//                           window's first painted page; the program then ends (the benchmark)
#include <optional>
#include <string>

namespace tav::testhooks {

enum class DialogAnswer { Ok, Yes, No };

// The answer to a dialog, when a test run provides one (the question is logged either way).
std::optional<DialogAnswer> AnswerDialog(const std::wstring& title, const std::wstring& text,
                                         const std::wstring& buttons);
// Overrides the administrator test.
std::optional<bool> IsAdministratorOverride();
// Overrides the system's high-contrast flag.
std::optional<bool> HighContrastOverride();
// Logs a shell start; true when the start must not be carried out.
bool InterceptShellRun(const std::wstring& verb, const std::wstring& file,
                       const std::wstring& params, const std::wstring& dir, bool show);

// True when the main window must not open; `state` describes what it would show.
bool SuppressMainWindow(const std::wstring& state);

// Waits before step `step` when a test asks for it (see above).
void HoldBeforeStep(int step);
// Waits at a named point of the uninstall when a test asks for it (see above).
void HoldAt(const std::wstring& point);
// The N of a "files:N" hold, when a test asks for one.
std::optional<size_t> HoldAfterFiles();

// The uninstaller made its temporary copy: a test may replace it (see above).
void AfterTemporaryCopy(const std::wstring& copy);

// The free disk space a test gives the install folder's drive.
std::optional<unsigned long long> FreeBytesOverride();

// The main window painted its first page; true when the program is to end now.
bool FirstPaint();

} // namespace tav::testhooks
