/*
 * Reads a window's accessibility objects into a flat list of nodes, and finds, presses and prints
 * them as a screen reader would meet them. Tree walks from the window's client object, copies each
 * object's properties into a node and keeps the object's reference until the tree is destroyed. A
 * tree is a snapshot: WaitFor, Press and Announce each build a new one instead of reusing an old
 * state. Pointers returned by the Find methods and Focused lead into the tree's own list and
 * mustn't outlive it.
 */
#include "AccessibleTree.h"

#include <initguid.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace a11ytest {

namespace {

// Takes over the string and frees it. Null becomes an empty text, and SysStringLen keeps
// characters after an embedded null.
std::wstring Take(BSTR b) {
    std::wstring s = b ? std::wstring(b, ::SysStringLen(b)) : std::wstring();
    ::SysFreeString(b);
    return s;
}

template <typename Getter>
std::wstring TextOf(IAccessible* a, Getter get) {
    // Starts as null, so a getter that supplies nothing yields an empty text.
    BSTR b = nullptr;
    (a->*get)(Self(), &b);
    return Take(b);
}

template <typename Getter>
long NumberOf(IAccessible* a, Getter get) {
    VARIANT v;
    ::VariantInit(&v);
    (a->*get)(Self(), &v);
    // An answer that isn't a 32-bit integer, including none at all, is reported as -1.
    const long n = v.vt == VT_I4 ? v.lVal : -1;
    ::VariantClear(&v);
    return n;
}

} // namespace

VARIANT Self() {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::wstring NameOf(IAccessible* a) { return TextOf(a, &IAccessible::get_accName); }
std::wstring ValueOf(IAccessible* a) { return TextOf(a, &IAccessible::get_accValue); }
std::wstring ActionOf(IAccessible* a) { return TextOf(a, &IAccessible::get_accDefaultAction); }
long RoleOf(IAccessible* a) { return NumberOf(a, &IAccessible::get_accRole); }
long StateOf(IAccessible* a) { return NumberOf(a, &IAccessible::get_accState); }

// Turns a child, given as an object or as an id, into an object whose reference the caller must
// release. The variant is used up: it is cleared here. Null means the child has no accessible
// object of its own.
IAccessible* ObjectOf(IAccessible* parent, VARIANT& v) {
    IAccessible* a = nullptr;
    if (v.vt == VT_DISPATCH && v.pdispVal) {
        v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&a));
    } else if (v.vt == VT_I4 && v.lVal == CHILDID_SELF) {
        // Adds a reference so that the caller can release this result just like one from
        // QueryInterface.
        parent->AddRef();
        a = parent;
    } else if (v.vt == VT_I4) {
        IDispatch* d = nullptr;
        if (parent->get_accChild(v, &d) == S_OK && d) {
            d->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&a));
            d->Release();
        }
    }
    ::VariantClear(&v);
    return a;
}

std::vector<IAccessible*> ChildrenOf(IAccessible* parent) {
    std::vector<IAccessible*> result;
    long count = 0;
    parent->get_accChildCount(&count);
    // Child ids run from 1 to the count, as 0 means the object itself. Ids without an object are
    // left out, so the list can be shorter than the count.
    for (long i = 1; i <= count; ++i) {
        VARIANT id;
        ::VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = i;
        if (IAccessible* a = ObjectOf(parent, id)) result.push_back(a);
    }
    return result;
}

// Searches depth first below the root; the root's own name isn't compared. The caller releases the
// result.
IAccessible* FindByName(IAccessible* root, const std::wstring& name) {
    IAccessible* found = nullptr;
    // The loop goes on after a match because the remaining children still have to be released.
    for (IAccessible* child : ChildrenOf(root)) {
        if (!found) {
            if (NameOf(child) == name) {
                child->AddRef();
                found = child;
            } else {
                found = FindByName(child, name);
            }
        }
        child->Release();
    }
    return found;
}

IAccessible* WindowObject(HWND window) {
    IAccessible* root = nullptr;
    if (::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                     reinterpret_cast<void**>(&root)) != S_OK)
        return nullptr;
    return root;
}

bool Node::DoDefaultAction() const { return Object->accDoDefaultAction(Self()) == S_OK; }

Tree::Tree(HWND window) {
    // Without a root object the tree stays empty: searches give null and Settled gives false.
    if (IAccessible* root = WindowObject(window)) Walk(root, false);
}

Tree::~Tree() {
    for (auto& n : nodes_) n.Object->Release();
}

// Takes over the caller's reference to the object; the destructor releases it through the node.
void Tree::Walk(IAccessible* object, bool inTitleBar) {
    Node n;
    n.Object = object;
    n.InTitleBar = inTitleBar;
    n.Name = NameOf(object);
    n.Value = ValueOf(object);
    n.Action = ActionOf(object);
    n.Role = RoleOf(object);
    n.State = StateOf(object);
    // An index rather than a reference, since the recursion below adds to the list and may move
    // its nodes.
    const size_t self = nodes_.size();
    nodes_.push_back(n);
    for (IAccessible* child : ChildrenOf(object)) {
        // The child's node is the next one added, so the present size is its index. If the root's
        // first child takes places 1 to 3 with its descendants, the second child gets 4.
        nodes_[self].Children.push_back(nodes_.size());
        Walk(child, nodes_[self].Role == ROLE_SYSTEM_TITLEBAR);
    }
}

// Leaves out the title bar, so a page's button isn't mistaken for a caption button of the same
// name.
const Node* Tree::Find(const std::wstring& name, long role) const {
    for (const auto& n : nodes_)
        if (n.Shown() && !n.InTitleBar && n.Name == name && n.Role == role) return &n;
    return nullptr;
}

const Node* Tree::FindCaptionButton(const std::wstring& name) const {
    for (const auto& n : nodes_)
        if (n.Shown() && n.InTitleBar && n.Name == name && n.Role == ROLE_SYSTEM_PUSHBUTTON) return &n;
    return nullptr;
}

const Node* Tree::FindRole(long role) const {
    for (const auto& n : nodes_)
        if (n.Shown() && n.Role == role) return &n;
    return nullptr;
}

const Node* Tree::Focused() const {
    for (const auto& n : nodes_)
        if (n.Shown() && n.Has(STATE_SYSTEM_FOCUSED)) return &n;
    return nullptr;
}

// Takes the first node with at least five children, all of them groupings, as the page container,
// and wants exactly one page shown. During a slide the old and the new page both show, which
// counts 2 and gives false. Without such a node the answer is false too.
bool Tree::Settled() const {
    for (const auto& n : nodes_) {
        if (n.Children.size() < 5) continue;
        int pages = 0, shown = 0;
        for (size_t i : n.Children) {
            pages += nodes_[i].Role == ROLE_SYSTEM_GROUPING;
            shown += nodes_[i].Role == ROLE_SYSTEM_GROUPING && nodes_[i].Shown();
        }
        if (pages == static_cast<int>(n.Children.size())) return shown == 1;
    }
    return false;
}

std::wstring Spoken(const Node& n) {
    wchar_t role[64] = L"";
    ::GetRoleTextW(static_cast<DWORD>(n.Role), role, 64);
    std::wstring text = std::wstring(role) + L" \"" + n.Name + L"\"";
    if (!n.Value.empty()) text += L" value \"" + n.Value + L"\"";
    if (n.Role == ROLE_SYSTEM_CHECKBUTTON || n.Role == ROLE_SYSTEM_RADIOBUTTON)
        text += n.Has(STATE_SYSTEM_CHECKED) ? L", checked" : L", not checked";
    if (n.Has(STATE_SYSTEM_PRESSED)) text += L", pressed";
    if (n.Has(STATE_SYSTEM_UNAVAILABLE)) text += L", unavailable";
    if (n.Has(STATE_SYSTEM_READONLY) && n.Role == ROLE_SYSTEM_TEXT) text += L", read-only";
    if (n.Has(STATE_SYSTEM_FOCUSED)) text += L", focused";
    return text;
}

std::wstring Tree::Announcement() const {
    std::wstring text;
    for (const auto& n : nodes_) {
        if (!n.Shown() || (n.Name.empty() && n.Value.empty())) continue;
        // A long value (a licence, a sheet) is read in full; the log shows its start.
        Node shown = n;
        // The copy owns no reference, so it doesn't carry the pointer.
        shown.Object = nullptr;
        // A value of 101 characters or more becomes 97 and three dots, 100 in all.
        if (shown.Value.size() > 100) shown.Value = shown.Value.substr(0, 97) + L"...";
        std::wstring line = Spoken(shown);
        // Line breaks become spaces, so each element keeps to one line of the log.
        for (auto& c : line)
            if (c == L'\r' || c == L'\n') c = L' ';
        text += L"  " + line + L"\n";
    }
    return text;
}

bool WaitFor(HWND window, const std::wstring& name, long role, int seconds) {
    return PumpUntil(
        [&] {
            // Built anew at each check, as an earlier tree wouldn't show what has changed since.
            Tree tree(window);
            return tree.Find(name, role) != nullptr && tree.Settled();
        },
        std::chrono::seconds(seconds));
}

bool Press(HWND window, const std::wstring& name) {
    Tree tree(window);
    const Node* n = tree.Find(name, ROLE_SYSTEM_PUSHBUTTON);
    // A button that isn't found, or whose action has another name, gives false and isn't pressed.
    return n && n->Action == L"Press" && n->DoDefaultAction();
}

void Announce(const char* heading, HWND window) {
    // In UTF-8: the C library's wide output stops at the first character its locale lacks.
    const std::wstring text = Tree(window).Announcement();
    // Four bytes per wide character is more than UTF-8 needs; the resize then cuts the buffer to
    // the bytes written. The length is passed explicitly, so no terminating null is counted.
    std::string bytes(text.size() * 4, '\0');
    bytes.resize(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                           bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                                           nullptr)));
    std::printf("[ reader ] %s:\n%s", heading, bytes.c_str());
    std::fflush(stdout);
}

} // namespace a11ytest
