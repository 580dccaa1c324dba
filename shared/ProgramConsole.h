#pragma once
// Console lines of the two programs: written only when the program was started from a console.
#include <string>

namespace tav::shared {

// One line on the console that started the program; nothing otherwise.
void ConsoleLine(const std::wstring& text);
// Writes a help text whose lines end in carriage returns, one console line per piece (the empty
// last one included), then releases the console.
void PrintHelpLines(const std::wstring& helpText);
// The mode the command line asks for: the later of "-silent" and "-start" counts.
bool SilentRequested();

} // namespace tav::shared
