// Finds controls of a running program's window through its accessible tree, from outside its
// process, and prints their centres in screen pixels, so that a test can point at a control by
// the name a screen reader hears instead of by a copied coordinate.
//
//   a11y_find TITLE QUERY...   one line: "X Y" for each query, "-" where no shown control matches
//
// A query is NAME or ROLE:NAME, ROLE one of button, check, radio, edit, label, or caption for a
// button of the title bar (the title bar is searched only then: its "Close" is not the window's).
// Only shown controls count: a control on a hidden page is passed over.
// Exit status: 0 all found, 1 some missed, 2 no such window or a bad query.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/framework/AccessibleTree.h"

namespace {

struct Query {
    long Role = 0;  // 0: any
    bool Caption = false;
    std::wstring Name;
};

std::optional<Query> ParseQuery(const std::wstring& text) {
    static const struct {
        const wchar_t* Word;
        long Role;
    } kRoles[] = {{L"button", ROLE_SYSTEM_PUSHBUTTON}, {L"check", ROLE_SYSTEM_CHECKBUTTON},
                  {L"radio", ROLE_SYSTEM_RADIOBUTTON}, {L"edit", ROLE_SYSTEM_TEXT},
                  {L"label", ROLE_SYSTEM_STATICTEXT},  {L"caption", ROLE_SYSTEM_PUSHBUTTON}};
    Query q;
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
        q.Name = text;
        return q;
    }
    const std::wstring word = text.substr(0, colon);
    for (const auto& r : kRoles) {
        if (word == r.Word) {
            q.Role = r.Role;
            q.Caption = word == L"caption";
            q.Name = text.substr(colon + 1);
            return q;
        }
    }
    return std::nullopt;
}

// A child's state is asked of its parent: no object is made for it in the other process.
long StateOfChild(IAccessible* parent, long id) {
    VARIANT child = a11ytest::Self(), state;
    child.lVal = id;
    ::VariantInit(&state);
    const HRESULT hr = parent->get_accState(child, &state);
    const long value = SUCCEEDED(hr) && state.vt == VT_I4 ? state.lVal : -1;
    ::VariantClear(&state);
    return value;
}

bool Hidden(long state) { return state == -1 || (state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0; }

// One shown, named object of the tree; holds a reference until the request is answered.
struct Shown {
    IAccessible* Object;
    std::wstring Name;
    long Role;
    bool InTitleBar;
};

// Collects the shown objects below a shown one, depth first. A hidden object's subtree is hidden
// with it and not walked: every question is a call into the other process, and the wizard's
// pages are mostly hidden.
void Collect(IAccessible* a, bool inTitleBar, std::vector<Shown>& out) {
    const long role = a11ytest::RoleOf(a);
    inTitleBar = inTitleBar || role == ROLE_SYSTEM_TITLEBAR;
    if (std::wstring name = a11ytest::NameOf(a); !name.empty()) {
        a->AddRef();
        out.push_back({a, std::move(name), role, inTitleBar});
    }
    long count = 0;
    if (FAILED(a->get_accChildCount(&count))) return;
    for (long id = 1; id <= count; ++id) {
        if (Hidden(StateOfChild(a, id))) continue;
        VARIANT child = a11ytest::Self();
        child.lVal = id;
        IDispatch* dispatch = nullptr;
        if (a->get_accChild(child, &dispatch) != S_OK || !dispatch) continue;
        IAccessible* object = nullptr;
        if (SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) {
            Collect(object, inTitleBar, out);
            object->Release();
        }
        dispatch->Release();
    }
}

HWND FindShownWindow(const std::wstring& title) {
    HWND h = nullptr;
    while ((h = ::FindWindowExW(nullptr, h, nullptr, title.c_str())) && !::IsWindowVisible(h)) {
    }
    return h;
}

// The answer line for the queries, and the exit status.
int Answer(const std::wstring& title, const std::vector<std::wstring>& queries, std::string& line) {
    std::vector<Query> parsed;
    for (const auto& text : queries) {
        auto q = ParseQuery(text);
        if (!q || q->Name.empty()) {
            std::fwprintf(stderr, L"a11y_find: bad query \"%ls\"\n", text.c_str());
            return 2;
        }
        parsed.push_back(*q);
    }
    const HWND window = FindShownWindow(title);
    IAccessible* root = nullptr;
    if (!window || FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                       reinterpret_cast<void**>(&root)))) {
        std::fwprintf(stderr, L"a11y_find: no shown window \"%ls\" with an accessible tree\n", title.c_str());
        return 2;
    }
    std::vector<Shown> shown;
    if (!Hidden(a11ytest::StateOf(root))) Collect(root, false, shown);
    root->Release();
    int status = 0;
    line.clear();
    for (const Query& q : parsed) {
        long x = 0, y = 0, w = 0, h = 0;
        bool found = false;
        for (const Shown& s : shown) {
            if (s.Name != q.Name || s.InTitleBar != q.Caption || (q.Role && s.Role != q.Role)) continue;
            found = SUCCEEDED(s.Object->accLocation(&x, &y, &w, &h, a11ytest::Self())) && w > 0 && h > 0;
            if (found) break;
        }
        if (!line.empty()) line += ' ';
        if (found) {
            line += std::to_string(x + w / 2) + ' ' + std::to_string(y + h / 2);
        } else {
            line += '-';
            status = 1;
        }
    }
    for (Shown& s : shown) s.Object->Release();
    return status;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    int status = 2;
    if (argc >= 3) {
        std::string line;
        status = Answer(argv[1], {argv + 2, argv + argc}, line);
        if (status != 2) std::puts(line.c_str());
    } else {
        std::fputws(L"usage: a11y_find TITLE QUERY...\n", stderr);
    }
    ::CoUninitialize();
    return status;
}
