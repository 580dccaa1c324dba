/*
 * Checks copying between two unrelated classes through the properties they publish by name. The
 * source and the target overlap in two names, differ in the type of one of them and list them in a
 * different order, so a copy can succeed only by matching names and converting values. The
 * starting values differ, and the target counts its writes, which shows both what was copied and
 * that it went through the setters.
 */
#include "platform/Persistent.h"
#include <gtest/gtest.h>

using platform::Persistent;

namespace {
enum class Kind { One, Two };

class Source : public Persistent {
public:
    int Size() const { return size; }
    void SetSize(int v) { size = v; }
    std::wstring Title() const { return title; }
    void SetTitle(const std::wstring& v) { title = v; }
    Kind Sort() const { return kind; }
    void SetSort(Kind v) { kind = v; }
    // Each entry ties a name to a getter and setter pair. The copy sees the names and not the
    // fields.
    std::vector<platform::PublishedProperty> Properties() const override {
        return {platform::Property<&Source::Size, &Source::SetSize>(L"Size"),
                platform::Property<&Source::Title, &Source::SetTitle>(L"Title"),
                platform::Property<&Source::Sort, &Source::SetSort>(L"Sort")};
    }
    int size = 7;
    std::wstring title = L"seven";
    Kind kind = Kind::Two;
};

// Shares only Size (as a float) and Sort with Source; has a Width of its own.
class Target : public Persistent {
public:
    double Size() const { return size; }
    // The counter rises only in the setters of the two shared properties, so a value stored past
    // them would leave it at 0.
    void SetSize(double v) { size = v; ++writes; }
    int Width() const { return width; }
    void SetWidth(int v) { width = v; }
    Kind Sort() const { return kind; }
    void SetSort(Kind v) { kind = v; ++writes; }
    std::vector<platform::PublishedProperty> Properties() const override {
        return {platform::Property<&Target::Width, &Target::SetWidth>(L"Width"),
                platform::Property<&Target::Sort, &Target::SetSort>(L"Sort"),
                platform::Property<&Target::Size, &Target::SetSize>(L"Size")};
    }
    double size = 0;
    int width = 3;
    Kind kind = Kind::One;
    int writes = 0;
};
} // namespace

TEST(Persistent, AssignByNameCopiesCommonPropertiesThroughSetters) {
    Source s;
    Target t;
    platform::AssignProperties(t, s);
    // The int 7 arrives as the double 7.0, so the copy converts between the two property types.
    EXPECT_DOUBLE_EQ(t.size, 7.0);
    EXPECT_EQ(t.kind, Kind::Two);
    EXPECT_EQ(t.width, 3) << "a property only the destination has stays as it was";
    // One write for Size and one for Sort: no shared property is skipped or set twice.
    EXPECT_EQ(t.writes, 2);
}

TEST(Persistent, DefaultAssignFailsWithTheAssignError) {
    Source s;
    Target t;
    // Neither class overrides Assign, so this reaches the base version, which does not fall back
    // on copying by name.
    EXPECT_THROW(t.Assign(s), platform::AssignError);
}
