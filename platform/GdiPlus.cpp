/*
 * Starts GDI+ from a function-local static on the first call of EnsureGdiPlus; later calls do
 * nothing, and the static's destructor shuts it down at exit.
 */
#include "platform/GdiPlus.h"

namespace platform {

namespace {
class GdiPlusSession {
public:
    GdiPlusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiPlusSession() { Gdiplus::GdiplusShutdown(token_); }
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;
private:
    ULONG_PTR token_ = 0;
};
} // namespace

void EnsureGdiPlus() {
    static GdiPlusSession session;
}

} // namespace platform
