#pragma once
// Layouts that hold whatever the texts: the check that finds a text its control cannot hold or
// controls that overlap, and the fitting that grows controls to their texts (measured with the
// framework's own text functions in the control's font at its current scale).
#include "framework/Controls.h"
#include <string>
#include <vector>

namespace orva {

class FXButton;

struct FXLayoutProblem {
    const platform::Control* Control = nullptr;
    std::wstring Text;  // the text concerned, when there is one
    std::wstring What;  // what is wrong, in words
};

// The size a text needs: for a wrapped one, its widest line (a word wider than the rectangle
// counts whole) and the lines' heights added up, wrapped as DrawTextRect wraps it.
SIZE MeasureTextPlacement(const FXTextPlacement& Placement);

// Walks the visible controls under `Root` (Root itself counts as shown) and reports every text
// that does not fit the rectangle its control gives it, every control reaching outside its
// parent (a scroll box's content excepted), and every two siblings that overlap (pictures
// stacked on pictures, which layer one icon, excepted).
std::vector<FXLayoutProblem> CheckLayout(const platform::WinControl& Root);
// "FXTextBox "Welcome..." at (100, 4, 469, 84): the text needs 410 x 120, has 369 x 80".
std::wstring Describe(const FXLayoutProblem& Problem);

// Grows the controls under `Container` to their texts: a wrapped text (a label, a check box, a
// radio button, a button with its text under its icon) takes the lines it needs and pushes the
// controls below it down; a single-line label that cannot widen within its parent wraps; a
// button widens to the right, or to the left at its parent's edge. Groups aligned in their
// parent grow with their content. Only grows: calling it again changes nothing.
void FitTexts(platform::WinControl& Container);

// A row of buttons at the right: each slot (buttons that share one place, only one shown at a
// time) as wide as its widest text needs and at least as wide as it is, placed leftwards from
// `Right` with `Gap` between them, in the order given (rightmost first).
void FitButtonRow(const std::vector<std::vector<FXButton*>>& SlotsFromTheRight, int Right, int Gap);

} // namespace orva
