// Quillrun: the sample application. A window that shows its name and version and can be closed.
#include <windows.h>

namespace {

constexpr wchar_t kTitle[] = L"Quillfetcher";
constexpr wchar_t kText[] = L"Quillfetcher 1.2.0\nby Tavren Software\n\nClose this window to exit.";

// BeginPaint clears the window's update region, so the return to the message loop does not bring
// the same WM_PAINT again; EndPaint must pair with it on every path.
void Paint(HWND wnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT rc;
    GetClientRect(wnd, &rc);
    // A system colour index plus one stands in for a brush here, so there is nothing to delete
    // afterwards. The fill runs before the rectangle is shrunk and so covers the margin too.
    FillRect(dc, &rc, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    HFONT font = CreateFontW(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Segoe UI");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    InflateRect(&rc, -24, -24);
    DrawTextW(dc, kText, -1, &rc, DT_LEFT | DT_TOP | DT_WORDBREAK);
    // The font must leave the device context before it is deleted, as a selected object may not be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(wnd, &ps);
}

LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: Paint(wnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(wnd, msg, wp, lp);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.lpszClassName = L"QuillrunWindow";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowW(wc.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 420, 240,
                             nullptr, nullptr, inst, nullptr);
    ShowWindow(wnd, show);
    MSG m;
    // Zero is WM_QUIT, posted on WM_DESTROY; -1 is an error, and both end the loop.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
