#include "framework/Layout.h"

#include "framework/Button.h"
#include "framework/Drawing.h"
#include "framework/IconView.h"
#include "framework/TextBox.h"
#include "platform/Bitmap.h"
#include "platform/GraphicControl.h"
#include "platform/ScrollBox.h"

#include <algorithm>

namespace orva {

namespace {

int W(const RECT& r) { return r.right - r.left; }
int H(const RECT& r) { return r.bottom - r.top; }

platform::Canvas& MeasuringCanvas() {
    static platform::Bitmap bitmap(1, 1);
    return bitmap.Canvas();
}

std::wstring TrimEnd(std::wstring s) {
    while (!s.empty() && s.back() == L' ') s.pop_back();
    return s;
}

bool IsPicture(const platform::Control* c) {
    if (dynamic_cast<const FXIconView*>(c)) return true;
    return dynamic_cast<const platform::GraphicControl*>(c) && !dynamic_cast<const FXBufferGraphicControl*>(c);
}

std::wstring Quoted(const std::wstring& text) {
    std::wstring t = text.size() > 60 ? text.substr(0, 57) + L"..." : text;
    return L"\"" + t + L"\"";
}

// Plain concatenation, not a string stream: a stream links the runtime's whole locale machinery
// (hundreds of KB) into every program that uses this unit.
std::wstring Size(long cx, long cy) { return std::to_wstring(cx) + L" x " + std::to_wstring(cy); }

std::wstring Corners(const RECT& r) {
    return L"(" + std::to_wstring(r.left) + L", " + std::to_wstring(r.top) + L", " + std::to_wstring(r.right) + L", " +
           std::to_wstring(r.bottom) + L")";
}

std::wstring KindOf(const platform::Control& c) {
    std::string n = typeid(c).name();
    // The mangled name of a class in a namespace: its last part is the class's name.
    size_t end = n.size();
    while (end > 0 && n[end - 1] == 'E') --end;
    size_t start = end;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(n[start - 1]))) --start;
    std::string name = n.substr(start, end - start);
    return std::wstring(name.begin(), name.end());
}

void CheckTexts(const platform::Control& c, std::vector<FXLayoutProblem>& out) {
    auto* fx = dynamic_cast<const FXWindowsControl*>(&c);
    if (!fx) return;
    for (const FXTextPlacement& t : const_cast<FXWindowsControl*>(fx)->DrawnTexts()) {
        if (t.Text.empty()) continue;
        const SIZE need = MeasureTextPlacement(t);
        if (need.cx <= W(t.Rect) && need.cy <= H(t.Rect)) continue;
        out.push_back({&c, t.Text, L"the text needs " + Size(need.cx, need.cy) + L", has " + Size(W(t.Rect), H(t.Rect)) +
                                       (t.Wrap ? L" (wrapped)" : L" (one line)")});
    }
}

void CheckUnder(const platform::WinControl& parent, std::vector<FXLayoutProblem>& out) {
    std::vector<const platform::Control*> shown;
    for (const platform::Control* c : parent.Controls())
        if (c->Visible()) shown.push_back(c);
    const bool scrolls = dynamic_cast<const platform::ScrollBox*>(&parent) != nullptr;
    const RECT inside{0, 0, parent.ClientWidth(), parent.ClientHeight()};
    for (size_t i = 0; i < shown.size(); ++i) {
        const platform::Control* c = shown[i];
        const RECT b = c->BoundsRect();
        if (!scrolls && (b.left < inside.left || b.top < inside.top || b.right > inside.right || b.bottom > inside.bottom))
            out.push_back({c, L"", L"reaches outside its parent"});
        for (size_t j = i + 1; j < shown.size(); ++j) {
            RECT overlap{};
            const RECT o = shown[j]->BoundsRect();
            if (!IntersectRect(&overlap, &b, &o) || (IsPicture(c) && IsPicture(shown[j]))) continue;
            out.push_back({c, L"", L"overlaps " + KindOf(*shown[j]) + L" at " + Corners(o)});
        }
        CheckTexts(*c, out);
        if (auto* w = dynamic_cast<const platform::WinControl*>(c)) CheckUnder(*w, out);
    }
}

bool WrapsUnderItsIcon(FXButton& b) {
    return b.Image().Enabled && b.WordWrap() &&
           (b.ImageLayout() == FXDrawLayout::Top || b.ImageLayout() == FXDrawLayout::Bottom);
}

// Widens a button, keeping it within its parent: to the right, else as far left as it must.
void Widen(platform::Control& c, int width) {
    const int room = c.Parent() ? c.Parent()->ClientWidth() : width + c.Left();
    width = std::min(width, room);
    int left = c.Left();
    if (left + width > room) left = room - width;
    c.SetBounds(left, c.Top(), width, c.Height());
}

// How far a control can widen to the right: to its parent's edge or the next sibling beside it.
int RoomRight(const platform::Control& c) {
    if (!c.Parent()) return 0;
    int edge = c.Parent()->ClientWidth();
    const RECT b = c.BoundsRect();
    for (const platform::Control* s : c.Parent()->Controls()) {
        const RECT o = s->BoundsRect();
        if (s != &c && s->Visible() && o.left >= b.right && o.top < b.bottom && o.bottom > b.top) edge = std::min(edge, static_cast<int>(o.left));
    }
    return edge - b.right;
}

// Fixes what widening can fix and answers how much taller the control must be.
int HeightWanted(platform::Control& c) {
    auto* fx = dynamic_cast<FXWindowsControl*>(&c);
    if (!fx) return 0;
    if (auto* b = dynamic_cast<FXButton*>(fx); b && !WrapsUnderItsIcon(*b)) {
        const int need = b->FittingWidth();
        if (need > b->Width() && c.Align() == platform::Align::None) Widen(c, need);
        // Aligned at a side, the parent's alignment makes room.
        else if (need > b->Width() && (c.Align() == platform::Align::Left || c.Align() == platform::Align::Right))
            c.SetWidth(need);
    }
    if (auto* t = dynamic_cast<FXTextBox*>(fx); t && !t->WordWrap()) {
        for (const FXTextPlacement& p : t->DrawnTexts()) {
            const int need = MeasureTextPlacement(p).cx - W(p.Rect);
            if (need <= 0) continue;
            const int room = RoomRight(c);
            if (c.Align() == platform::Align::None && room >= need) c.SetWidth(c.Width() + need);
            else t->SetWordWrap(true);
        }
    }
    int wanted = 0;
    for (const FXTextPlacement& p : fx->DrawnTexts())
        if (p.Wrap && !p.Text.empty()) wanted = std::max(wanted, static_cast<int>(MeasureTextPlacement(p).cy) - H(p.Rect));
    return wanted;
}

// Fits the children of `w` and answers how much taller `w` itself must be to hold them. Each
// control moves down by what grew above it (the most of any chain of controls above it), so
// controls side by side that all grow push what lies below them once.
int FitUnder(platform::WinControl& w) {
    std::vector<platform::Control*> children;
    for (platform::Control* c : w.Controls())
        if (c->Visible()) children.push_back(c);
    std::stable_sort(children.begin(), children.end(),
                     [](const platform::Control* a, const platform::Control* b) { return a->Top() < b->Top(); });
    struct Placed {
        platform::Control* C;
        int Top, Bottom, Grow = 0, Shift = 0;
    };
    std::vector<Placed> placed;
    int grow = 0;
    for (platform::Control* c : children) {
        // Designed to the parent's right edge, a control can pass it by a pixel once scaled.
        if (c->Align() == platform::Align::None && !dynamic_cast<platform::ScrollBox*>(&w) &&
            c->Left() < w.ClientWidth() && c->Left() + c->Width() > w.ClientWidth())
            c->SetWidth(w.ClientWidth() - c->Left());
        int wanted = HeightWanted(*c);
        if (auto* inner = dynamic_cast<platform::WinControl*>(c)) wanted = std::max(wanted, FitUnder(*inner));
        const platform::Align a = c->Align();
        if (a == platform::Align::Client || a == platform::Align::Left || a == platform::Align::Right) {
            grow = std::max(grow, wanted);
            wanted = 0;
        }
        placed.push_back({c, c->Top(), c->Top() + c->Height(), std::max(wanted, 0)});
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (placed[j].Bottom <= placed[i].Top)
                placed[i].Shift = std::max(placed[i].Shift, placed[j].Shift + placed[j].Grow);
    const bool scrolls = dynamic_cast<platform::ScrollBox*>(&w) != nullptr;
    for (const Placed& p : placed) {
        if (p.Grow == 0 && p.Shift == 0) continue;
        int top = p.Top + (p.C->Align() == platform::Align::None ? p.Shift : 0);
        int height = p.Bottom - p.Top + p.Grow;
        // A scroll box pushed down gives up height rather than leave its parent: it scrolls.
        if (dynamic_cast<platform::ScrollBox*>(p.C) && !scrolls && top + height > w.ClientHeight())
            height = std::max(0, w.ClientHeight() - top);
        p.C->SetBounds(p.C->Left(), top, p.C->Width(), height);
    }
    if (scrolls) return 0;
    int bottom = 0;
    for (platform::Control* c : children)
        if (c->Align() == platform::Align::None) bottom = std::max(bottom, c->Top() + c->Height());
    return std::max(grow, bottom - w.ClientHeight());
}

} // namespace

SIZE MeasureTextPlacement(const FXTextPlacement& t) {
    platform::Canvas& c = MeasuringCanvas();
    if (t.Font) c.SetFont(*t.Font);
    if (!t.Wrap) return c.TextExtent(t.Text);
    SIZE need{0, 0};
    for (const std::wstring& line : WrapTextLines(c, t.Text, t.Rect)) {
        need.cx = std::max<LONG>(need.cx, c.TextWidth(TrimEnd(line)));
        need.cy += LineHeightOf(c, line);
    }
    return need;
}

std::vector<FXLayoutProblem> CheckLayout(const platform::WinControl& Root) {
    std::vector<FXLayoutProblem> out;
    CheckTexts(Root, out);
    CheckUnder(Root, out);
    return out;
}

std::wstring Describe(const FXLayoutProblem& p) {
    std::wstring s = KindOf(*p.Control);
    if (!p.Control->Name().empty()) s += L" " + p.Control->Name();
    if (!p.Text.empty()) s += L" " + Quoted(p.Text);
    else if (!p.Control->Text().empty()) s += L" " + Quoted(p.Control->Text());
    return s + L" at " + Corners(p.Control->BoundsRect()) + L": " + p.What;
}

void FitTexts(platform::WinControl& Container) { FitUnder(Container); }

void FitButtonRow(const std::vector<std::vector<FXButton*>>& Slots, int Right, int Gap) {
    int right = Right;
    for (const auto& slot : Slots) {
        int width = 0;
        for (FXButton* b : slot) width = std::max({width, b->Width(), b->FittingWidth()});
        for (FXButton* b : slot) b->SetBounds(right - width, b->Top(), width, b->Height());
        right -= width + Gap;
    }
}

} // namespace orva
