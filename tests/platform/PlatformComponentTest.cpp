#include "platform/Component.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::Component;

namespace {
// Records its destruction and its Loaded call in a shared log.
class Probe : public Component {
public:
    Probe(Component* owner, std::wstring name, std::vector<std::wstring>& log) : Component(owner), log_(log) {
        SetName(std::move(name));
    }
    ~Probe() override { log_.push_back(L"free " + Name()); }
protected:
    void Loaded() override { log_.push_back(L"loaded " + Name()); }
private:
    std::vector<std::wstring>& log_;
};
} // namespace

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
    std::vector<std::wstring> log;
    auto* owner = new Probe(nullptr, L"form", log);
    auto* a = new Probe(owner, L"a", log);
    auto* b = new Probe(owner, L"b", log);
    new Probe(b, L"b.child", log);
    EXPECT_EQ(a->ComponentIndex(), 0);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(owner->ComponentIndex(), -1);
    delete owner;
    EXPECT_EQ(log, (std::vector<std::wstring>{L"free form", L"free b", L"free b.child", L"free a"}));
}

TEST(Component, FreeingAnOwnedComponentLeavesTheOwnersList) {
    std::vector<std::wstring> log;
    Probe owner(nullptr, L"form", log);
    auto* a = new Probe(&owner, L"a", log);
    auto* b = new Probe(&owner, L"b", log);
    delete a;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), b);
    EXPECT_EQ(b->ComponentIndex(), 0);
}

TEST(Component, BuildingMarksOwnedComponentsAsLoadingUntilTheEnd) {
    std::vector<std::wstring> log;
    Probe form(nullptr, L"form", log);
    form.BeginBuild();
    Probe* made = new Probe(&form, L"made during build", log);
    EXPECT_TRUE(form.IsLoading());
    EXPECT_TRUE(made->IsLoading());
    form.EndBuild();
    EXPECT_FALSE(made->IsLoading());
    EXPECT_EQ(log, (std::vector<std::wstring>{L"loaded made during build", L"loaded form"}));
}
