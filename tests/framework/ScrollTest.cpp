// The scroll bar and the scroll box: state by messages, ranges from children, the wheel, focus,
// and a few pixels. Windows need a display (under Wine that is Xvfb).
#include "UiTestSupport.h"
#include "framework/Edit.h"
#include "framework/Forms.h"
#include "framework/ScrollBox.h"
#include "framework/Scrollbar.h"
#include "platform/GraphicControl.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXControlState;
using orva::FXScrollbar;
using orva::FXScrollBox;

namespace {
// Opens a real form for each test. Timed behaviour is driven by calling the tick methods directly,
// so results do not depend on how fast the machine is.
class ScrollFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form = new orva::FXForm(nullptr);
        form->SetBounds(40, 40, 520, 420);
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display for windows";
        Pump();
    }
    // The members are destroyed only after this, so the application is still there while the form
    // and its controls go.
    void TearDown() override { delete form; }

    // The owner is the form even when the parent is a scroll box. The bounds are set before the
    // parent, so the control joins its parent at its final size. RECT holds edges, not sizes: {10,
    // 60, 22, 285} is 12 wide and 225 high.
    template <typename T>
    T* Add(platform::WinControl* parent, RECT bounds) {
        auto* c = new T(form);
        c->SetBoundsRect(bounds);
        c->SetParent(parent);
        return c;
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    platform::Application app;
    orva::FXForm* form = nullptr;
};

TEST_F(ScrollFixture, RangeAndPositionRules) {
    auto* bar = Add<FXScrollbar>(form, RECT{10, 60, 22, 285});
    std::vector<long long> changes;
    bar->OnChange = [&](platform::Control*) { changes.push_back(bar->Position()); };
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 100) << "clamped to Max";
    bar->SetMin(20);
    // Max becomes 20 instead of 10, which leaves a range of a single value, and the position is
    // pulled from 100 down to it.
    bar->SetMax(10);
    EXPECT_EQ(bar->Max(), 20) << "a Max below Min is raised to Min";
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_EQ(changes.front(), 100);

    changes.clear();
    // Between BeginBuild and EndBuild the position is neither clamped nor reported: 500 stays
    // although Max is 20. A form being loaded may set its properties in an order where the range
    // comes later.
    bar->BeginBuild();
    bar->SetPosition(500);
    bar->EndBuild();
    EXPECT_EQ(bar->Position(), 500) << "a stored form's value is taken as it stands";
    EXPECT_TRUE(changes.empty());

    // Restores a range of 0 to 100, so that 25 is a quarter of the way.
    bar->SetMin(0);
    bar->SetMax(100);
    EXPECT_DOUBLE_EQ(bar->GetPercentageCustom(25), 0.25);
    bar->SetMin(50);
    EXPECT_DOUBLE_EQ(bar->GetPercentageCustom(25), 0.0) << "below Min counts as the start";
    bar->SetMin(0);
    bar->SetPageSize(0);
    EXPECT_EQ(bar->PageSize(), 1) << "only page sizes above 0";
}

TEST_F(ScrollFixture, SliderLengthFollowsThePageSize) {
    auto* bar = Add<FXScrollbar>(form, RECT{10, 60, 22, 285}); // 12 by 225
    // Reads the slider afresh at each call, since the changes below lay it out again.
    auto length = [&] { return platform::Height(bar->Slider()); };
    EXPECT_EQ(length(), 40) << "page size 1";
    bar->SetPageSize(100);
    // 189 pixels.
    EXPECT_EQ(length(), 225 - 6 - 6 - 24) << "the page is the whole range: the free length";
    // As a share of 189 pixels, 5 of 100 would give only about 9, so the lower limit decides.
    bar->SetPageSize(5);
    EXPECT_EQ(length(), 20) << "never shorter than 20";
    // A fixed size takes precedence over the length derived from the page size.
    bar->SetCustomScrollbarSize(60);
    EXPECT_EQ(length(), 60);
    // 400 is more than the bar's 225, and the earlier 60 stays in force.
    bar->SetCustomScrollbarSize(400);
    EXPECT_EQ(bar->CustomScrollbarSize(), 60) << "a fixed slider longer than the bar is refused";
    // Scaling by 3 / 2 turns 60 into 90 and the width of 12 into 18.
    bar->ChangeScale(3, 2);
    EXPECT_EQ(bar->CustomScrollbarSize(), 90) << "a fixed slider scales with the bar";
    EXPECT_EQ(bar->Width(), 18);
    // The inverse scale restores 12 by 225 first, so that the change of orientation can be seen to
    // swap exactly these two sizes.
    bar->ChangeScale(2, 3);
    bar->SetOrientation(orva::FXOrientation::Horizontal);
    EXPECT_EQ(bar->Width(), 225);
    EXPECT_EQ(bar->Height(), 12);
}

TEST_F(ScrollFixture, DraggingAndArrowButtons) {
    auto* bar = Add<FXScrollbar>(form, RECT{10, 60, 22, 285});
    HWND h = bar->Handle();
    ::SendMessageW(h, WM_MOUSEMOVE, 0, At(6, 100));
    EXPECT_EQ(bar->Interaction(), FXControlState::Hover);
    EXPECT_FALSE(bar->Minimised()) << "the pointer brings the full bar back";
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(6, 100));
    EXPECT_TRUE(bar->Dragging()) << "a press on the track starts a drag";
    EXPECT_EQ(bar->Position(), 0) << "the slider moves with the first move, not the press";
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, At(6, 20 + (225 - 40) / 2));
    // The slider is 40 long at page size 1, which leaves 185 of travel. The pointer is at 20 + 92
    // = 112, the middle of the bar, and with the slider centred on it that is half the range.
    EXPECT_EQ(bar->Position(), 50);
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, At(6, 400));
    // The pointer is far below the bar's end, yet the drag goes on and the position stops at Max.
    EXPECT_EQ(bar->Position(), 100);
    ::SendMessageW(h, WM_LBUTTONUP, 0, At(6, 400));
    EXPECT_FALSE(bar->Dragging());

    // A step other than 1 makes arrow steps easy to tell from drag moves: 100 - 3 = 97.
    bar->SetSmallChange(3);
    ::SendMessageW(h, WM_MOUSEMOVE, 0, At(6, 5));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(6, 5));
    EXPECT_EQ(bar->Position(), 97) << "the start button steps back at once";
    EXPECT_FALSE(bar->Dragging());
    // Called by hand in place of the timer that would repeat the step while the button is held.
    bar->RepeatTick();
    EXPECT_EQ(bar->Position(), 94) << "and repeats while held";
    ::SendMessageW(h, WM_LBUTTONUP, 0, At(6, 5));
    ::SendMessageW(h, WM_CHAR, L'+', 0);
    EXPECT_EQ(bar->Position(), 97);
    ::SendMessageW(h, WM_CHAR, L'-', 0);
    EXPECT_EQ(bar->Position(), 94);

    // The press that follows is at the same point that started a drag above, so the switch is the
    // only difference.
    bar->SetEnableButtons(false);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(6, 100));
    EXPECT_FALSE(bar->Dragging()) << "without buttons no drag starts";
    ::SendMessageW(h, WM_LBUTTONUP, 0, At(6, 100));
}

TEST_F(ScrollFixture, MinimisedLineAndItsFade) {
    auto* bar = Add<FXScrollbar>(form, RECT{10, 60, 22, 285});
    EXPECT_TRUE(bar->Minimised()) << "away from the pointer the bar is a thin line";
    bar->Invalidate();
    // Held by reference, so the pixel reads after the later Invalidate see the newly drawn bar
    // without fetching the bitmap again.
    const auto& px = bar->BufferBitmap();
    // The middle of the slider, away from its ends, so that both samples cross the line itself.
    const int y = (bar->Slider().top + bar->Slider().bottom) / 2;
    EXPECT_NE(px.PixelColor(3, y), px.PixelColor(8, y)) << "the line keeps the right half";

    ::SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, At(6, 100));
    EXPECT_FALSE(bar->Minimised());
    EXPECT_EQ(bar->FadePosition(), 0);
    // 17 ticks of 15 make exactly 255, so the loop ends just as the fade is complete. The colours
    // are checked only after that, because they are still changing on the way.
    for (int tick = 1; tick <= 17; ++tick) {
        bar->FadeTick();
        EXPECT_EQ(bar->FadePosition(), std::min(255, tick * 15));
    }
    EXPECT_EQ(bar->TrackColor(), orva::AdjustColorChannels(orva::ThemeManager->SystemColor->BackGroundInterior(), 0))
        << "grown, the track takes the interior colour";
    bar->Invalidate();
    // The same interior colour shifted by 75, lighter in the dark theme and darker in the light
    // one. Column 6 is the middle of the 12 pixel width.
    EXPECT_EQ(px.PixelColor(6, y), static_cast<int>(orva::AdjustColorChannels(
                                       orva::ThemeManager->SystemColor->BackGroundInterior(),
                                       orva::ThemeManager->DarkTheme() ? 75 : -75)))
        << "the full slider in the foreground colour";
}

class ScrollBoxFixture : public ScrollFixture {
protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        // An ASSERT in the base SetUp returns only from that function. Without this check the box
        // would still be built on a form that has no window.
        if (HasFatalFailure()) return;
        box = Add<FXScrollBox>(form, RECT{20, 60, 220, 210}); // 200 by 150
    }
    // The wheel message carries screen coordinates, unlike the other mouse messages, so a point
    // inside the box is converted first. A negative delta scrolls down.
    void Wheel(int delta, WPARAM keys = 0) {
        POINT p = box->ClientToScreen(POINT{60, 60});
        ::SendMessageW(box->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), MAKELPARAM(p.x, p.y));
    }
    FXScrollBox* box = nullptr;
};

TEST_F(ScrollBoxFixture, RangesComeFromTheChildren) {
    auto* card = Add<Card>(box, RECT{10, 10, 100, 30}); // with the 100 pixels after it: 130 of 138
    EXPECT_EQ(box->ScrollBarVert()->Max(), 0);
    EXPECT_EQ(box->ScrollBarHorz()->Max(), 0);
    EXPECT_FALSE(box->ScrollBarVert()->Visible()) << "children that fit need no bars";
    EXPECT_FALSE(box->ScrollBarHorz()->Visible());

    card->SetAlign(platform::Align::Top);
    card->SetHeight(300);
    // Lowest top-aligned child at 300, 100 pixels more, seen through 150 - 12.
    EXPECT_EQ(box->ScrollBarVert()->Max(), 300 + 100 - 138);
    EXPECT_TRUE(box->ScrollBarVert()->Visible());
    box->SetScrollExtendY(0);
    // Without the extra space, Max is what lies beyond the view: 300 - 138 = 162.
    EXPECT_EQ(box->ScrollBarVert()->Max(), 300 - 138);
    EXPECT_EQ(card->Width(), 200 - box->ScrollBarVert()->Width()) << "aligned children leave the bar free";

    auto* wide = Add<Card>(box, RECT{0, 0, 450, 40});
    // The view is 188 wide beside the vertical bar, which leaves 262 to scroll.
    EXPECT_EQ(box->ScrollBarHorz()->Max(), 450 - (200 - 12));
    box->SetScrollbarEnableHorizontal(false);
    EXPECT_FALSE(box->ScrollBarHorz()->Visible());
    (void)wide;

    // From here on card and wide point to destroyed controls and must not be used.
    box->DestroyAll();
    // The bars are children of the box themselves, so they count here.
    ASSERT_EQ(box->ControlCount(), 2) << "DestroyAll leaves the two bars";
    EXPECT_EQ(box->ScrollBarVert()->Max(), 0);
}

TEST_F(ScrollBoxFixture, WheelScrollsSmoothlyAndMovesTheChildren) {
    auto* card = Add<Card>(box, RECT{0, 0, 150, 500});
    // A graphic control has no window of its own, so it does not move along with child windows and
    // needs its own check.
    auto* mark = new platform::GraphicControl(form);
    mark->SetBoundsRect(RECT{0, 100, 20, 120});
    mark->SetParent(box);
    auto* bar = box->ScrollBarVert();
    ASSERT_TRUE(bar->Visible());
    std::vector<long long> steps;
    // The box itself listens to this event to move its children. The existing handler is therefore
    // kept and called first; simply replacing it would leave the children where they are.
    bar->OnChange = [&, previous = bar->OnChange](platform::Control* s) {
        previous(s);
        steps.push_back(bar->Position());
    };
    Wheel(-WHEEL_DELTA);
    EXPECT_TRUE(box->SmoothScrolling());
    box->SmoothScrollTick();
    EXPECT_FALSE(box->SmoothScrolling());
    // One notch is worth 25 in all, split so that the movement is seen in two stages.
    EXPECT_EQ(steps, (std::vector<long long>{20, 25})) << "a step of 20, then the rest";
    EXPECT_EQ(card->Top(), -25) << "the window moved with the scroll";
    EXPECT_EQ(mark->Top(), 75) << "graphic children too";

    box->SetAnimation(false);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(bar->Position(), 0) << "without animation at once";
    EXPECT_EQ(card->Top(), 0);

    // The card is 150 wide and fits, so there is no horizontal bar yet and the wheel falls back to
    // the vertical one.
    Wheel(-WHEEL_DELTA, MK_SHIFT);
    EXPECT_EQ(bar->Position(), 25) << "no horizontal bar: shift scrolls vertically";
    // Wider than the 200 pixel box, so the horizontal bar appears and the same shifted notch now
    // goes sideways.
    card->SetWidth(400);
    ASSERT_TRUE(box->ScrollBarHorz()->Visible());
    Wheel(-WHEEL_DELTA, MK_SHIFT);
    EXPECT_EQ(box->ScrollBarHorz()->Position(), 25);
    EXPECT_EQ(card->Left(), -25);
}

TEST_F(ScrollBoxFixture, AFocusedChildIsScrolledIntoView) {
    auto* first = Add<orva::FXEdit>(box, RECT{10, 10, 150, 45});
    // At 400 this edit starts far below the 150 pixel high box, so only scrolling can bring it
    // into view.
    auto* distant = Add<orva::FXEdit>(box, RECT{10, 400, 150, 435});
    distant->SetFocus();
    Pump();
    ASSERT_TRUE(distant->Focused());
    // The horizontal bar covers the lowest 12 pixels when it is shown, so a child behind it would
    // not count as visible.
    const int visibleBottom = box->ClientHeight() - (box->ScrollBarHorz()->Visible() ? 12 : 0);
    EXPECT_LE(distant->Top() + distant->Height(), visibleBottom);
    EXPECT_GE(distant->Top(), 0);
    first->SetFocus();
    Pump();
    // The edit sits 10 below the top of the content. Scrolling all the way back would put it at
    // 10; stopping at 0 shows that the box moves no further than it must.
    EXPECT_EQ(first->Top(), 0) << "scrolled just far enough to show it whole";
}

TEST_F(ScrollBoxFixture, ThemeAndBackground) {
    EXPECT_EQ(box->Background(), orva::ThemeManager->SystemColor->BackGround());
    // Content selects the interior colour, and both Background and the control's own Color have to
    // follow the choice.
    box->SetBackgroundColor(orva::FXBackgroundColor::Content);
    EXPECT_EQ(box->Background(), orva::ThemeManager->SystemColor->BackGroundInterior());
    EXPECT_EQ(box->Color(), box->Background());
    EXPECT_TRUE(box->IsContainer());
}
} // namespace
