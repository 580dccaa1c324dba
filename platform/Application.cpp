#include "platform/Application.h"

#include <objbase.h>


#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

Application* current = nullptr;
constexpr wchar_t kCallWindowClass[] = L"TavMainThreadCalls";

UINT CallMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TavMainThreadCall");
    return message;
}

HINSTANCE ThisModule() { return ::GetModuleHandleW(nullptr); }

} // namespace

FormBase::FormBase() {
    if (Application* app = Application::Current()) app->AddForm(this);
}

FormBase::~FormBase() {
    if (Application* app = Application::Current()) app->RemoveForm(this);
}

Application::Application() {
    if (current) throw std::logic_error("only one application object may exist");
    comInitialized_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Application::CallWindowProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kCallWindowClass;
    ::RegisterClassExW(&wc);  // fails harmlessly when an earlier application registered it
    callWindow_.reset(::CreateWindowExW(0, kCallWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, ThisModule(), nullptr));
    if (!callWindow_) throw std::runtime_error("cannot create the main-thread call window");
    ::SetWindowLongPtrW(callWindow_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    calls_ = std::make_unique<base::SyncQueue>([this] { return WakeMainThread(); });
    base::SyncQueue::SetMain(calls_.get());
    current = this;
}

Application::~Application() {
    // Threads started from now on get no main thread; those running see their calls dropped
    // and end on their own, and we wait for them so that none outlives its queue.
    base::SyncQueue::SetMain(nullptr);
    calls_->Close();
    calls_->WaitForThreads();
    current = nullptr;
    if (comInitialized_) ::CoUninitialize();
    // A quit request left in the queue would end the next application's loop at once.
    MSG quit{};
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    ::SetWindowLongPtrW(callWindow_.get(), GWLP_USERDATA, 0);
    callWindow_.reset();
    calls_.reset();
}

Application* Application::Current() noexcept { return current; }

void Application::AddForm(FormBase* form) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void Application::RemoveForm(FormBase* form) noexcept {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (form == mainForm_) {
        mainForm_ = nullptr;
        Terminate();
    }
}

void Application::Run() {
    if (mainForm_ && showMainForm_) mainForm_->ShowForm();
    while (HandleMessage()) {
    }
}

bool Application::HandleMessage() {
    if (terminated_) return false;
    MSG msg{};
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        terminated_ = true;
        return false;
    }
    Process(msg);
    return !terminated_;
}

void Application::ProcessMessages() {
    MSG msg{};
    while (!terminated_ && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            break;
        }
        Process(msg);
    }
}

void Application::Process(MSG& msg) {
    const HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root) {
        for (FormBase* form : forms_) {
            if (form->FormHandle() == root && form->PreTranslateMessage(msg)) return;
        }
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

void Application::Terminate() noexcept {
    if (terminated_) return;
    terminated_ = true;
    // Wakes a GetMessage that is waiting, in this loop or in a modal one.
    ::PostQuitMessage(0);
}

bool Application::WakeMainThread() noexcept {
    return ::PostMessageW(callWindow_.get(), CallMessage(), 0, 0) != FALSE;
}

LRESULT CALLBACK Application::CallWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == CallMessage()) {
        auto* app = reinterpret_cast<Application*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
        // A synchronised call that throws hands its error to the calling thread, so Serve
        // itself does not throw.
        if (app && app->calls_) app->calls_->Serve();
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace platform
