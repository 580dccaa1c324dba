/*
 * Checks the colour sets that controls own and the colour arithmetic used with them. Paired sets
 * keep light and dark values side by side; a resolved set is built from a paired one by picking
 * one theme. Two kinds of owner drive the notification tests, a themed control that counts updates
 * and a bare component. Writes to theme colours of a paired set reach a themed owner unless it is
 * being built, while a resolved set stays silent. Assign matches properties by name, so sets of
 * different shapes can exchange what they share.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "framework/Colors.h"
#include "framework/FXControl.h"
#include "platform/Component.h"

namespace {

using namespace orva;
using platform::AssignError;

// An owner that counts the theme updates its colour sets ask for.
class CountingOwner : public platform::Component, public FXControl {
public:
    CountingOwner() : platform::Component(nullptr) {}
    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override {
        ++updates;
        // Once one update arrives without the children flag this stays false, so a single check at
        // the end of a test covers all the updates before it.
        allWithChildren = allWithChildren && UpdateChildren;
    }
    TColor Background() override { return 0; }
    int updates = 0;
    bool allWithChildren = true;
};

// A component that is not an FXControl: a colour set can belong to it but has no theme update to
// ask for.
class PlainOwner : public platform::Component {
public:
    PlainOwner() : platform::Component(nullptr) {}
};

TEST(ColorSets, OwnerOnlyStateSetsStartBlack) {
    PlainOwner owner;
    const FXColorStateSets states(&owner);
    const FXSingleColorStateSets single(&owner);
    // Two themes, background or foreground, and three states make 12 indexes; the single set has
    // no background and foreground split, which leaves 6.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(states.GetColor(i), 0) << "index " << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(single.GetColor(i), 0) << "index " << i;
    EXPECT_EQ(states.Accent(), 0);
    EXPECT_EQ(single.Accent(), 0);
    // The owner constructors of the other sets keep their defaults.
    EXPECT_EQ(FXColorSets(&owner, false).Accent(), 0x00D47800);
    EXPECT_EQ(FXCompleteColorSets(&owner).DarkBackGroundInterior(), 0x002B2B2B);
    EXPECT_EQ(FXColorSet(&owner).Accent(), 0x00D47800);
}

TEST(ColorSets, StateLookupByThemeSideAndState) {
    FXColorStateSets s;
    // Twelve different values, so a lookup that mixes up theme, side or state returns the number
    // of the wrong slot.
    s.SetLightBackgroundNone(1);
    s.SetLightBackgroundHover(2);
    s.SetLightBackgroundPress(3);
    s.SetLightForeGroundNone(4);
    s.SetLightForeGroundHover(5);
    s.SetLightForeGroundPress(6);
    s.SetDarkBackGroundNone(7);
    s.SetDarkBackGroundHover(8);
    s.SetDarkBackGroundPress(9);
    s.SetDarkForeGroundNone(10);
    s.SetDarkForeGroundHover(11);
    s.SetDarkForeGroundPress(12);
    using S = FXControlState;
    // The arguments are dark theme, foreground and state, so this one asks for the dark pressed
    // background, 9.
    EXPECT_EQ(s.GetColor(true, false, S::Press), s.DarkBackGroundPress());
    EXPECT_EQ(s.GetColor(false, true, S::Hover), s.LightForeGroundHover());
    EXPECT_EQ(s.GetColor(false, false, S::None), 1);
    EXPECT_EQ(s.GetColor(true, true, S::None), 10);

    // Once the dark side is picked, only the foreground flag and the state are left to choose by:
    // 8 is the dark hover background, 12 the dark pressed foreground.
    const FXColorStateSet dark(s, true);
    EXPECT_EQ(dark.GetColor(false, S::Hover), 8);
    EXPECT_EQ(dark.GetColor(true, S::Press), 12);
    EXPECT_EQ(dark.Accent(), 0x00D47800);

    FXSingleColorStateSets single;
    // Only one slot is overwritten; the light pressed colour read below must still be the default.
    single.SetDarkHover(42);
    EXPECT_EQ(single.GetColor(true, S::Hover), 42);
    EXPECT_EQ(single.GetColor(false, S::Press), 0x00757575);
}

TEST(ColorSets, ResolvingPicksOneTheme) {
    FXCompleteColorSets paired;
    paired.SetAccent(0x112233);
    const FXColorSet light(paired, false);
    EXPECT_EQ(light.BackGround(), 0x00F3F3F3);
    EXPECT_EQ(light.ForeGround(), 0x001B1B1A);
    EXPECT_EQ(light.Accent(), 0x112233);
    const FXCompleteColorSet dark(paired, true);
    EXPECT_EQ(dark.BackGround(), 0x00202020);
    EXPECT_EQ(dark.ForeGround(), 0x00FFFFFF);
    EXPECT_EQ(dark.BackGroundInterior(), 0x002B2B2B);

    FXSingleColorStateSet resolved(1, 2, 3);
    // The three-value constructor leaves the accent at 0. LoadColors replaces the state colours
    // only, whereas CopyFrom further down takes the accent along as well.
    EXPECT_EQ(resolved.Accent(), 0);
    resolved.SetAccent(77);
    FXSingleColorStateSets grey;
    resolved.LoadColors(grey, true);
    EXPECT_EQ(resolved.None(), 0x00A29F9D);
    EXPECT_EQ(resolved.Press(), 0x008D8987);
    EXPECT_EQ(resolved.Accent(), 77) << "LoadColors leaves the accent";
    FXSingleColorStateSet copy(0, 0, 0);
    copy.CopyFrom(resolved);
    EXPECT_EQ(copy.Accent(), 77);
    EXPECT_EQ(copy.GetColor(FXControlState::Hover), 0x00B7B5B3);
}

TEST(ColorSets, NotifyingWritesReachTheOwner) {
    CountingOwner owner;
    FXColorSets sets(&owner, false);
    FXCompleteColorSets complete(&owner);
    FXColorStateSets states(&owner);
    FXSingleColorStateSets single(&owner);
    FXColorSet resolved(&owner);

    // Each row does one write and states how many theme updates it must cause. The rows share
    // their sets and depend on their order: "enabled unchanged" needs the row before it to have
    // set the value to true. Colour setters notify even for an equal value, SetEnabled only for a
    // new one.
    const struct {
        const char* write;
        std::function<void()> act;
        int updates;
    } cases[] = {
        {"same light background", [&] { sets.SetLightBackGround(sets.LightBackGround()); }, 1},
        {"accent of the paired set", [&] { sets.SetAccent(5); }, 1},
        {"interior", [&] { complete.SetDarkBackGroundInterior(5); }, 1},
        {"same state colour", [&] { states.SetDarkForeGroundPress(0); }, 1},
        {"single state colour", [&] { single.SetLightHover(9); }, 1},
        {"enabled changed", [&] { sets.SetEnabled(true); }, 1},
        {"enabled unchanged", [&] { sets.SetEnabled(true); }, 0},
        {"accent of a state set", [&] { states.SetAccent(3); }, 0},
        {"resolved set", [&] { resolved.SetBackGround(3); }, 0},
    };
    for (const auto& c : cases) {
        owner.updates = 0;
        c.act();
        EXPECT_EQ(owner.updates, c.updates) << c.write;
    }
    EXPECT_TRUE(owner.allWithChildren);
}

TEST(ColorSets, NoNotificationWhileTheOwnerIsBuiltOrIsNoControl) {
    CountingOwner owner;
    FXColorSets sets(&owner, false);
    owner.BeginBuild();
    sets.SetDarkBackGround(1);
    sets.SetEnabled(true);
    EXPECT_EQ(owner.updates, 0);
    // EndBuild does not replay what was held back: after two silent writes and one more, the count
    // is 1 and not 3.
    owner.EndBuild();
    sets.SetDarkBackGround(2);
    EXPECT_EQ(owner.updates, 1);

    // There is no counter to read here; the writes must simply go through when the owner is no
    // control and when there is no owner.
    PlainOwner plain;
    FXColorSets unnoticed(&plain, false);
    unnoticed.SetAccent(1);
    FXColorSets ownerless(false);
    ownerless.SetAccent(1);
    EXPECT_EQ(ownerless.Accent(), 1);
}

TEST(ColorSets, AssignCopiesSharedPropertiesByName) {
    FXCompleteColorSet from;
    from.SetAccent(1);
    from.SetBackGround(2);
    from.SetForeGround(3);
    from.SetBackGroundInterior(4);
    FXColorSet to;
    to.Assign(from);
    EXPECT_EQ(to.Accent(), 1);
    EXPECT_EQ(to.BackGround(), 2);
    EXPECT_EQ(to.ForeGround(), 3);

    FXCompleteColorSet back;
    // The 99 would be lost if Assign reset properties that the source lacks.
    back.SetBackGroundInterior(99);
    back.Assign(to);
    EXPECT_EQ(back.BackGround(), 2);
    EXPECT_EQ(back.BackGroundInterior(), 99) << "a property only one side has is skipped";

    // Between unrelated shapes only the common names move, through the notifying setters.
    CountingOwner owner;
    FXColorSets paired(&owner, false);
    FXColorStateSets states;
    states.SetEnabled(true);
    states.SetAccent(0x123456);
    // Enabled goes from false to true and the accent changes, one update each, which makes the 2
    // below. The backgrounds are named differently in the two shapes, so the light one keeps its
    // default.
    paired.Assign(states);
    EXPECT_TRUE(paired.Enabled());
    EXPECT_EQ(paired.Accent(), 0x123456);
    EXPECT_EQ(paired.LightBackGround(), 0x00F3F3F3);
    EXPECT_EQ(owner.updates, 2);
}

TEST(ColorSets, AssignFromSomethingElseFails) {
    PlainOwner notAColour;
    FXColorSets sets(false);
    // Assign accepts this component as an argument at compile time, so the mismatch shows only at
    // run time, as an exception.
    EXPECT_THROW(sets.Assign(notAColour), AssignError);
}

TEST(ColorArithmetic, SystemColoursAreResolvedBeforeAdjusting) {
    // The high bit marks a reference to a system colour, with an index in the low bits instead of
    // channels. COLOR_WINDOW is 5, so without resolving, the arithmetic would see an almost black
    // red of 5.
    const TColor windowRef = static_cast<TColor>(0x80000000u | COLOR_WINDOW);
    const auto window = static_cast<TColor>(::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(windowRef), window);
    // An adjustment of 0 must give the resolved colour itself, which tests the resolving apart
    // from the arithmetic.
    EXPECT_EQ(AdjustColorChannels(windowRef, 0), window);
    EXPECT_EQ(ColorToGrayscale(windowRef), ColorToGrayscale(window));
}

} // namespace
