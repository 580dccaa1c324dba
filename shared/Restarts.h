#pragma once
// Starting the running program again: elevated, or deleting itself after it has ended ("-ad").
#include <string>

#include "shared/ProgramEnd.h"

namespace tav::shared {

// Starts the running executable with administrator rights and the arguments "prefix -force",
// "-lang" with the chosen language unless they give one, and those it was started with, and asks
// for the end. In silent mode it waits for that process and
// ends with its status, so that the process the user started ends with it, and when the start was
// refused (the prompt declined) it says so on the console and ends with 1; otherwise it waits
// 500 ms (the new process must find the single-instance marker still held) and ends with 0.
[[nodiscard]] TProgramEnd RestartElevated(std::wstring prefix);

// The delayed "del" of the running executable through the command interpreter, which runs
// once this process has ended; at most once per process.
void ScheduleSelfDeletion();

} // namespace tav::shared
