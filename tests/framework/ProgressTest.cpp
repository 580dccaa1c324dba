// The progress bar: layout from the value, colours per kind and theme, the value glide and the
// sliding segment on their worker threads, and release while they run.
#include "UiTestSupport.h"
#include "framework/Panels.h"
#include "framework/Progress.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXProgress;
using orva::FXProgressKind;
using orva::ThemeManager;

namespace {
// A shared base for tests that read layout and pixels without a platform::Application. The theme
// mode lives in the global ThemeManager, so it is pinned to light before each test and handed back
// to Auto afterwards; otherwise the dark mode forced in the colour test would leak into later
// ones.
class ProgressBars : public ::testing::Test {
protected:
    void SetUp() override { ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight); }
    void TearDown() override { ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::Auto); }

    // The default width is 201 because the value is laid out over width - 1. One percent is then
    // exactly 2 pixels, so 50 gives 100 and 80 gives 160 with no rounding to allow for.
    FXProgress* AddBar(int width = 201) {
        auto* bar = new FXProgress(&form);
        bar->SetBounds(0, 0, width, 20);
        bar->SetParent(&form);
        return bar;
    }
    // Row 9 lies both in the filled bar (rows 8 to 11) and in the track line (rows 9 and 10). One
    // pixel therefore answers for both: it shows the track at value 0 and the bar once the fill
    // reaches the middle column.
    static int Center(const FXProgress& bar) { return bar.BufferBitmap().PixelColor(bar.Width() / 2, 9); }

    BareForm form;
};

// With an application the bar's workers have a main thread to hand their steps to.
class AnimatedBars : public ProgressBars {
protected:
    // As a member of the derived class it is constructed after the form and destroyed before it.
    platform::Application app;
};
} // namespace

TEST_F(ProgressBars, ConstructionValues) {
    FXProgress bar(&form);
    EXPECT_EQ(bar.Width(), 200);
    EXPECT_EQ(bar.Height(), 20);
    EXPECT_FALSE(bar.TabStop());
    EXPECT_EQ(bar.Value(), 0.0f);
    EXPECT_TRUE(bar.Animations());
    EXPECT_EQ(bar.ProgressKind(), FXProgressKind::Normal);
    EXPECT_EQ(bar.ProgressHeight(), 4);
    EXPECT_EQ(bar.ProgressLineHeight(), 2);
    EXPECT_FALSE(bar.IsContainer());
}

TEST_F(ProgressBars, LayoutFollowsTheValue) {
    auto* bar = AddBar(201);
    bar->SetAnimations(false);
    bar->SetValue(50);
    EXPECT_EQ(platform::Width(bar->FilledRect()), 100) << "half of 201 - 1";
    EXPECT_EQ(bar->FilledRect().top, 8) << "4 high, centred in 20";
    EXPECT_EQ(platform::Height(bar->FilledRect()), 4);
    // The line is centred by the same rule as the bar: (20 - 2) / 2 = 9.
    EXPECT_EQ(bar->LineRect().top, 9);
    EXPECT_EQ(platform::Width(bar->LineRect()), 200);
    // 150 percent of the 200 pixels runs past the end of the line.
    bar->SetValue(150);
    EXPECT_GT(platform::Width(bar->FilledRect()), platform::Width(bar->LineRect())) << "values are not clamped";
    bar->PaddingFill().SetLeft(10);
    bar->Reset();
    EXPECT_EQ(bar->FilledRect().left, 10);
}

TEST_F(ProgressBars, WithoutAnimationsTheBarJumps) {
    // With an application present a glide would be possible, so it is the animation switch alone
    // that makes the bar jump here.
    platform::Application app;
    auto* bar = AddBar(201);
    bar->SetAnimations(false);
    bar->SetValue(50);
    EXPECT_FALSE(bar->Gliding());
    EXPECT_EQ(platform::Width(bar->FilledRect()), 100);
}

TEST_F(ProgressBars, TrackAndBarColoursPerKindAndTheme) {
    auto* bar = AddBar(201);
    bar->SetAnimations(false);
    EXPECT_EQ(Center(*bar), 0x2B2B2B) << "the light theme's track is dark gray";
    // At 100 the fill covers the sampled middle pixel, so the checks below see the bar's colour
    // instead of the track's.
    bar->SetValue(100);
    struct Case { FXProgressKind kind; orva::TColor light, dark; } cases[] = {
        {FXProgressKind::Paused, 0x005D9D, 0x00E1FC},
        {FXProgressKind::Error, 0x1C2BC4, 0xA499FF},
    };
    for (const auto& k : cases) {
        bar->SetProgressKind(k.kind);
        EXPECT_EQ(Center(*bar), k.light) << static_cast<int>(k.kind);
    }
    bar->SetProgressKind(FXProgressKind::Normal);
    // Unlike the two kinds in the table, the normal kind has no fixed colour to compare with; it
    // follows the system accent.
    EXPECT_EQ(Center(*bar), ThemeManager->SystemColor->Accent());

    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    // The mode was switched after the bar was built, so the bar is told to fetch its colours again
    // before its pixels are read.
    bar->UpdateTheme(false);
    for (const auto& k : cases) {
        bar->SetProgressKind(k.kind);
        EXPECT_EQ(Center(*bar), k.dark) << static_cast<int>(k.kind);
    }
    bar->SetProgressKind(FXProgressKind::Normal);
    bar->SetValue(0);
    EXPECT_EQ(Center(*bar), 0xFBFBFB) << "the dark theme's track is near-white";

    // Dark mode is still forced, so it is the dark slot that has to show. The colour is set first,
    // then custom colours are enabled, then the update applies both.
    bar->CustomColors().SetDarkBackGroundInterior(0x0000FF);
    bar->CustomColors().SetEnabled(true);
    bar->UpdateTheme(false);
    EXPECT_EQ(Center(*bar), 0x0000FF) << "custom colours replace the theme's";
}

TEST_F(ProgressBars, TheBackgroundIsTheParentsSurface) {
    auto* panel = new orva::FXPanel(&form);
    panel->SetBounds(0, 0, 300, 100);
    panel->SetParent(&form);
    panel->SetBackgroundColor(orva::FXBackgroundColor::Content);
    auto* bar = new FXProgress(&form);
    bar->SetBounds(10, 10, 201, 20);
    bar->SetParent(panel);
    EXPECT_EQ(bar->Background(), 0xFBFBFB) << "the panel's interior";
    // Row 1 is well above the bar's rows 8 to 11, so this pixel is background whatever the value
    // is.
    EXPECT_EQ(bar->BufferBitmap().PixelColor(100, 1), 0xFBFBFB);
    bar->SetEnabled(false);
    EXPECT_EQ(bar->DrawColors().ForeGround(), 0x808080) << "disabled: a gray foreground";
    EXPECT_EQ(bar->BufferBitmap().PixelColor(100, 1), 0xFBFBFB) << "on the same surface";
}

TEST_F(ProgressBars, IndeterminateAtDesignTimeIsAFullWidthBarWithoutATrack) {
    auto* bar = AddBar(201);
    // The design flag has to be set before the kind, since choosing the indeterminate kind is what
    // would start the thread.
    bar->SetDesigning(true);
    bar->SetProgressKind(FXProgressKind::Intermediate);
    EXPECT_FALSE(bar->IndeterminateRunning()) << "no thread at design time";
    EXPECT_EQ(bar->FilledRect().left, 0);
    // The full 201 here, not the width - 1 that a value of 100 would fill.
    EXPECT_EQ(platform::Width(bar->FilledRect()), 201);
    // Row 8 belongs to the bar but not to the track line, which starts at row 9.
    EXPECT_EQ(bar->BufferBitmap().PixelColor(100, 8), ThemeManager->SystemColor->Accent());
}

TEST_F(AnimatedBars, AValueGlidesToItsTargetAndASecondChangeGlidesOnFromTheFirstTarget) {
    auto* bar = AddBar(201);
    std::vector<float> shown;
    // The displayed value is the sum of the two, and sampling it at each paint records the glide
    // as a user would see it. ValueAdd is back at 0 once the glide has ended.
    bar->OnPaintBuffer = [&](platform::Control*) { shown.push_back(bar->Value() + bar->ValueAdd()); };
    bar->SetValue(50);
    EXPECT_TRUE(bar->Gliding());
    EXPECT_EQ(platform::Width(bar->FilledRect()), 0) << "the glide starts from the old value";
    // Waiting for more than 10 makes sure the first glide is under way; the next assertion makes
    // sure it has not already finished, or the second change would interrupt nothing.
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty() && shown.back() > 10; }));
    ASSERT_TRUE(bar->Gliding());
    bar->SetValue(80);
    ASSERT_TRUE(PumpUntil([&] { return !bar->Gliding(); }));
    EXPECT_EQ(bar->ValueAdd(), 0.0f);
    EXPECT_EQ(platform::Width(bar->FilledRect()), 160);
    // This also covers the moment of the second change: a restart from the old value would show up
    // as a step down.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "never backwards, step " << i;
    // The exact float comparison works only because the jump lands on the target itself, not on a
    // nearby glide step.
    auto jump = std::find(shown.begin(), shown.end(), 50.0f);
    EXPECT_NE(jump, shown.end()) << "the running glide jumps to the first target";
    // More than ten samples strictly between the targets tell a real glide from a second jump.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](float v) { return v > 50 && v < 80; }), 10)
        << "and glides from there to the second";
}

TEST_F(AnimatedBars, TheSegmentSlidesAndReentersFromTheLeft) {
    auto* bar = AddBar(201);
    std::vector<RECT> seen;
    bar->OnPaintBuffer = [&](platform::Control*) { seen.push_back(bar->FilledRect()); };
    bar->SetProgressKind(FXProgressKind::Intermediate);
    EXPECT_TRUE(bar->IndeterminateRunning());
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty() && seen.back().left < 0; }));
    ASSERT_GE(seen.size(), 3u);
    const RECT& early = seen[seen.size() / 2];
    EXPECT_EQ(platform::Width(early), 67) << "a third of the width";
    EXPECT_EQ(early.left % 6, 0) << "moving by width / 30";
    EXPECT_EQ(seen.back().left, -92) << "re-enters from the left";
    EXPECT_EQ(platform::Width(seen.back()), 92) << "as the longer segment, width / 2.2";
    bar->SetProgressKind(FXProgressKind::Normal);
    EXPECT_FALSE(bar->IndeterminateRunning());
    const size_t count = seen.size();
    PumpUntil([] { return false; }, std::chrono::milliseconds(60));
    EXPECT_EQ(seen.size(), count) << "the segment no longer moves";
    EXPECT_EQ(platform::Width(bar->FilledRect()), 0);
}

TEST_F(AnimatedBars, AReleasedBarIsNeverReachedByItsWorkers) {
    for (int i = 0; i < 20; ++i) {
        auto* bar = AddBar(201);
        // A target above 0 starts a glide, and the next line starts the sliding segment, so the
        // bar is deleted with work of both sorts begun. Repeating it varies the moment at which
        // the deletion hits the workers.
        bar->SetValue(40 + i);
        bar->SetProgressKind(FXProgressKind::Intermediate);
        Pump();
        delete bar;
    }
    // The workers' pending steps find their tokens dead and end; the queue drains.
    EXPECT_TRUE(PumpUntil([&] { return app.Calls().RunningThreads() == 0; }));
}
