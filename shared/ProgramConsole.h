#pragma once
// Console lines of the two programs: written only when the program was started from a console.
#include <string>

namespace tav::shared {

// The release both programs belong to: the installer's version, which its uninstaller shares.
inline constexpr int ReleaseVersion[3] = {1, 8, 0};

// One line on the console that started the program (and in the log); nothing otherwise.
void ConsoleLine(const std::wstring& text);
// Into the log: how the program decided about its console and what came of its lines, so that a
// log tells why a terminal showed nothing.
void LogConsoleState();
// Writes a help text whose lines end in carriage returns, one console line per piece (the empty
// last one included), then releases the console.
void PrintHelpLines(const std::wstring& helpText);
// The mode the command line asks for: the later of "-silent" and "-start" counts.
bool SilentRequested();

} // namespace tav::shared
