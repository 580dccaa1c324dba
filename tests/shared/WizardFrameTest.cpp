// The window frame both programs share: where a slide leaves the pages, that it never touches a
// window that has gone, and which keys Esc takes.
#include <gtest/gtest.h>

#include "base/Liveness.h"
#include "legacy-visual/Panels.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "shared/WizardFrame.h"
#include "tests/platform/TestSupport.h"

using namespace tav::shared;

namespace {

// A form with a container 200 pixels wide, between whose edges the pages slide. The app is
// declared before the form, so it is constructed first and destroyed last.
class PageSlide : public ::testing::Test {
protected:
    PageSlide() {
        form.SetBorderStyle(platform::BorderStyle::None);
        form.SetBounds(0, 0, 300, 200);
        container = NewPlainPanel(&form, &form);
        container->SetBounds(10, 10, 200, 120);
    }
    // A page as each window makes its own: placed at the container's origin, or filling it.
    tav::CPanel* AddPage(TSlideBy by, bool visible) {
        auto* page = NewPlainPanel(&form, container);
        if (by == TSlideBy::Margin) {
            // Alignment decides this page's bounds, so its left edge is not free to be moved; the
            // slide shifts the left margin instead. The margins start at 0 so that the page fills
            // the container at rest.
            page->SetAlign(platform::Align::Client);
            page->SetAlignWithMargins(true);
            page->Margins() = platform::Margins{0, 0, 0, 0};
        } else {
            page->SetBounds(0, 0, 200, 120);
        }
        page->SetVisible(visible);
        return page;
    }
    // The one number a slide changes, read from wherever the given mode keeps it: 0 is in place,
    // 200 is just past the container's right edge.
    static int Offset(const tav::CPanel* page, TSlideBy by) {
        return by == TSlideBy::Left ? page->Left() : page->Margins().Left();
    }

    platform::Application app;
    platform::Form form{nullptr};
    tav::CPanel* container = nullptr;
};

TEST_F(PageSlide, EndsWithTheNewPageInPlaceAndTheOldOneHidden) {
    for (TSlideBy by : {TSlideBy::Left, TSlideBy::Margin}) {
        const char* how = by == TSlideBy::Left ? "by its left edge" : "by its margin";
        tav::CPanel* old = AddPage(by, true);
        tav::CPanel* page = AddPage(by, false);
        base::Liveness life;
        bool done = false;
        SlidePage(page, old, life.Token(), [&] { done = true; }, by);
        // Checked before any message is pumped, so SlidePage itself has to put the page at its
        // start, 200 being the container's width.
        EXPECT_EQ(Offset(page, by), 200) << how << ": the page starts at the container's right edge";
        ASSERT_TRUE(uitest::PumpUntil([&] { return done; })) << how;
        EXPECT_EQ(Offset(page, by), 0) << how;
        EXPECT_TRUE(page->Visible()) << how;
        EXPECT_FALSE(old->Visible()) << how;
    }
}

// The installer's Previous pressed while Next's slide still runs brings the old page back.
TEST_F(PageSlide, APageBroughtBackByALaterSlideStaysShown) {
    tav::CPanel* first = AddPage(TSlideBy::Left, true);
    tav::CPanel* second = AddPage(TSlideBy::Left, false);
    base::Liveness life;
    int done = 0;
    SlidePage(second, first, life.Token(), [&] { ++done; });
    // Starts before any message is pumped, so the first slide has not ended. Both callbacks must
    // still come, and the first slide's end must not hide the page that the second one brings
    // back.
    SlidePage(first, second, life.Token(), [&] { ++done; });
    ASSERT_TRUE(uitest::PumpUntil([&] { return done == 2; }));
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->Left(), 0);
    EXPECT_FALSE(second->Visible());
}

TEST_F(PageSlide, NothingRunsOnceTheWindowHasGone) {
    tav::CPanel* old = AddPage(TSlideBy::Left, true);
    tav::CPanel* page = AddPage(TSlideBy::Left, false);
    base::Liveness gone;
    bool done = false;
    SlidePage(page, old, gone.Token(), [&] { done = true; });
    // Revoked after the slide has started but before it could take a step: from here on neither
    // its callback nor its page changes may happen.
    gone.Revoke();
    // A slide of a live window, started later, marks when the first one would have ended.
    tav::CPanel* other = AddPage(TSlideBy::Left, false);
    base::Liveness life;
    bool otherDone = false;
    // There is no old page to hide here, so null is passed for it.
    SlidePage(other, nullptr, life.Token(), [&] { otherDone = true; });
    ASSERT_TRUE(uitest::PumpUntil([&] { return otherDone; }));
    // One more round of messages, so that anything the first slide left in the queue would show up
    // in the checks below.
    uitest::Pump();
    EXPECT_FALSE(done);
    EXPECT_EQ(page->Left(), 200) << "the page never moved";
    EXPECT_TRUE(old->Visible());
}

TEST(EscKey, PressesCloseOnlyWhereCloseIsShown) {
    platform::Form form(nullptr);
    auto* closeButton = NewPlainPanel(&form, &form);
    struct Case {
        UINT message;
        WPARAM key;
        bool shown;
        bool pressed;
    } cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, true, true},
        {WM_KEYDOWN, VK_ESCAPE, false, false},
        {WM_KEYUP, VK_ESCAPE, true, false},
        {WM_KEYDOWN, VK_RETURN, true, false},
    };
    // Each row but the first changes one thing about the case that works: Close hidden, the key
    // released instead of pressed, or another key. The result and the number of presses must
    // agree.
    for (const Case& c : cases) {
        closeButton->SetVisible(c.shown);
        int presses = 0;
        MSG msg{};
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(EscPressesClose(msg, closeButton, [&] { ++presses; }), c.pressed)
            << "message " << c.message << ", key " << c.key << ", Close shown " << c.shown;
        EXPECT_EQ(presses, c.pressed ? 1 : 0);
    }
}

} // namespace
