#include "utilities/TestHooks.h"

namespace tav::testhooks {

std::optional<DialogAnswer> AnswerDialog(const std::wstring&, const std::wstring&,
                                         const std::wstring&) {
    return std::nullopt;
}
std::optional<bool> IsAdministratorOverride() { return std::nullopt; }
std::optional<bool> HighContrastOverride() { return std::nullopt; }
bool InterceptShellRun(const std::wstring&, const std::wstring&, const std::wstring&,
                       const std::wstring&, bool) {
    return false;
}

bool SuppressMainWindow(const std::wstring&) { return false; }
bool FirstPaint() { return false; }
std::optional<unsigned long long> FreeBytesOverride() { return std::nullopt; }
void HoldBeforeStep(int) {}
void HoldAt(const std::wstring&) {}
std::optional<size_t> HoldAfterFiles() { return std::nullopt; }
void AfterTemporaryCopy(const std::wstring&) {}

} // namespace tav::testhooks
