#pragma once
// Components: an owner frees what it owns; the owner's list gives each component its index.
#include "base/Liveness.h"
#include "platform/Persistent.h"
#include <string>
#include <vector>

namespace platform {

class Component : public Persistent {
public:
    explicit Component(Component* owner);
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Component* Owner() const noexcept { return owner_; }
    // Position in the owner's list (order of creation), -1 without owner.
    int ComponentIndex() const noexcept;
    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    Component* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    const std::vector<Component*>& OwnedComponents() const noexcept { return components_; }

    const std::wstring& Name() const noexcept { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    long long Tag() const noexcept { return tag_; }
    void SetTag(long long tag) noexcept { tag_ = tag; }

    // "Being built": while a form is put together in code its components send no notifications,
    // as while a stored form is read. EndBuild calls Loaded on every component it reached.
    void BeginBuild();
    void EndBuild();
    bool IsLoading() const noexcept { return loading_; }
    bool IsDestroying() const noexcept { return destroying_; }
    bool IsDesigning() const noexcept { return designing_; }
    void SetDesigning(bool value) noexcept { designing_ = value; }
    // Marks this component and everything it owns as being destroyed; revokes their tokens.
    void MarkDestroying() noexcept;
    // Alive until this component is marked as being destroyed (see Liveness.h).
    base::LiveToken LifeToken() { return life_.Token(); }

    std::wstring ClassName() const override { return L"TComponent"; }

protected:
    virtual void Loaded() {}
    // Frees the owned components, the last created first.
    void DestroyComponents() noexcept;

private:
    void Insert(Component* c) { components_.push_back(c); }
    void Remove(Component* c) noexcept;

    Component* owner_;
    std::vector<Component*> components_;
    std::wstring name_;
    long long tag_ = 0;
    bool loading_ = false;
    bool destroying_ = false;
    bool designing_ = false;
    base::Liveness life_;
};

// A reference to a component the holder does not own: it reads null once the component is
// being destroyed, so that nothing uses a freed one.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    T* Get() const noexcept { return alive_.Alive() ? target_ : nullptr; }
    void Reset(T* target) {
        target_ = target;
        alive_ = target ? target->LifeToken() : base::LiveToken();
    }

private:
    T* target_ = nullptr;
    base::LiveToken alive_;
};

} // namespace platform
