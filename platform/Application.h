#pragma once
// The application object: the main thread's message loop, the list of open forms, the main
// form, and the window through which worker threads reach the main thread.
//
// Usage: construct one Application on the main thread before anything else that needs it
// (platform::Application app;), create the main form, call SetMainForm, then Run. Run shows the
// main form (unless SetShowMainForm(false), for silent mode) and processes messages until
// Terminate, or until the main form is destroyed. Modal loops call HandleMessage until they are
// done or it returns false. Destroying the application releases every worker waiting for a
// synchronised call, drops later calls and waits for the running threads to end.
// Forms derive from FormBase: constructing one adds it to the current application's list of
// open forms, destroying it removes it.
#include <windows.h>

#include <memory>
#include <vector>

#include "base/SyncQueue.h"
#include "base/UniqueHandle.h"

namespace platform {

class FormBase {
public:
    FormBase();
    virtual ~FormBase();
    FormBase(const FormBase&) = delete;
    FormBase& operator=(const FormBase&) = delete;

    // The form's top-level window, nullptr while it has none.
    virtual HWND FormHandle() const noexcept = 0;
    // Shows the form (Run calls it for the main form).
    virtual void ShowForm() = 0;
    // A first look at a message for one of the form's windows (dialog keys and the like);
    // true when handled, so that it is not dispatched.
    virtual bool PreTranslateMessage(MSG&) { return false; }
};

class Application {
public:
    // The calling thread becomes the main thread; one application at a time.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, nullptr when there is none.
    static Application* Current() noexcept;

    void SetMainForm(FormBase* form) noexcept { mainForm_ = form; }
    FormBase* MainForm() const noexcept { return mainForm_; }
    void SetShowMainForm(bool value) noexcept { showMainForm_ = value; }
    bool ShowMainForm() const noexcept { return showMainForm_; }

    // The open forms in the order they were created.
    const std::vector<FormBase*>& Forms() const noexcept { return forms_; }
    void AddForm(FormBase* form);
    void RemoveForm(FormBase* form) noexcept;

    // Shows the main form and runs the message loop until the application terminates.
    void Run();
    // Waits for one message and processes it; false once the application is terminated.
    bool HandleMessage();
    // Processes every message that is waiting, without waiting for more.
    void ProcessMessages();
    // Ends the message loop (of Run and of every modal loop).
    void Terminate() noexcept;
    bool Terminated() const noexcept { return terminated_; }

    base::SyncQueue& Calls() noexcept { return *calls_; }

private:
    static LRESULT CALLBACK CallWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    void Process(MSG& msg);
    bool WakeMainThread() noexcept;

    base::UniqueWindow callWindow_;
    std::unique_ptr<base::SyncQueue> calls_;
    std::vector<FormBase*> forms_;
    FormBase* mainForm_ = nullptr;
    bool showMainForm_ = true;
    bool terminated_ = false;
    // The main thread is a single-threaded COM apartment, so that screen readers in other
    // processes reach the controls' accessible objects through it.
    bool comInitialized_ = false;
};

} // namespace platform
