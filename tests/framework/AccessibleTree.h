#pragma once
// A window's accessible tree as a screen reader walks it, for the tests that read windows that
// way: single queries on one object, a snapshot of the whole tree, and what a reader announces.
#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/TestSupport.h"

namespace a11ytest {

// An owned COM pointer, released at the end of its scope.
template <typename T>
class Com {
public:
    Com() = default;
    explicit Com(T* p) : p_(p) {}
    ~Com() { reset(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** put() { return &p_; }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

VARIANT Self();
std::wstring NameOf(IAccessible* a);
std::wstring ValueOf(IAccessible* a);
std::wstring ActionOf(IAccessible* a);
long RoleOf(IAccessible* a);   // -1 when it did not answer
long StateOf(IAccessible* a);  // -1 when it did not answer
// The object a VARIANT names (a child object, or a child id of `parent`), owned by the caller.
IAccessible* ObjectOf(IAccessible* parent, VARIANT& v);
// The children of an object as objects of their own, owned by the caller.
std::vector<IAccessible*> ChildrenOf(IAccessible* parent);
// The first object below `root` (depth first) with this name, owned by the caller; nullptr if none.
IAccessible* FindByName(IAccessible* root, const std::wstring& name);
// The client object of a window, owned by the caller; nullptr when the window answered none.
IAccessible* WindowObject(HWND window);

// One object of the tree as a reader sees it.
struct Node {
    IAccessible* Object = nullptr;  // owned by the tree
    std::vector<size_t> Children;   // indices in the tree's list
    std::wstring Name, Value, Action;
    long Role = 0, State = 0;
    bool InTitleBar = false;  // a caption button, apart from the window's own controls
    bool Shown() const { return (State & STATE_SYSTEM_INVISIBLE) == 0; }
    bool Has(long state) const { return (State & state) == state; }
    bool DoDefaultAction() const;
};

// A snapshot of a window's tree, depth first from the window's own object.
class Tree {
public:
    explicit Tree(HWND window);
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    bool Empty() const { return nodes_.empty(); }
    const std::vector<Node>& Nodes() const { return nodes_; }
    // The first shown object with this name and role outside the title bar, or nullptr.
    const Node* Find(const std::wstring& name, long role) const;
    // The title bar's button of that name, or nullptr.
    const Node* FindCaptionButton(const std::wstring& name) const;
    const Node* FindRole(long role) const;
    // The shown object that has the focus, or nullptr.
    const Node* Focused() const;
    // A page slide has ended: of the page container's pages (a grouping of at least five
    // groupings), exactly one shows.
    bool Settled() const;
    // What a reader reads: shown objects with something to say, in tree order, one a line.
    std::wstring Announcement() const;

private:
    void Walk(IAccessible* object, bool inTitleBar);
    std::vector<Node> nodes_;
};

// How a reader speaks of one object: role, name in quotes, value and states.
std::wstring Spoken(const Node& n);

using uitest::PumpUntil;
// Waits until the window's tree shows an object with this name and role and its slide has ended
// (bounded generously: walking the tree takes long on a loaded machine).
bool WaitFor(HWND window, const std::wstring& name, long role, int seconds = 30);
// Presses the shown push button of that name (not a caption button) by its default action "Press".
bool Press(HWND window, const std::wstring& name);
// Prints what a reader announces on the window now, under a heading.
void Announce(const char* heading, HWND window);

} // namespace a11ytest
