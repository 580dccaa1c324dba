/*
 * Maintains a tree in which each owner deletes the components it owns. Constructor and destructor
 * keep the owner's list in step, and the building and destroying states spread from an owner down
 * to what it owns.
 */
#include "platform/Component.h"
#include <algorithm>

namespace platform {

Component::Component(Component* owner) : owner_(owner) {
    if (owner_) {
        owner_->Insert(this);
        // A component created while its owner is being built is part of that build.
        loading_ = owner_->loading_;
    }
}

Component::~Component() {
    destroying_ = true;
    life_.Revoke();
    DestroyComponents();
    if (owner_) owner_->Remove(this);
}

int Component::ComponentIndex() const noexcept {
    if (!owner_) return -1;
    const auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Component::BeginBuild() {
    loading_ = true;
    for (auto* c : components_) c->BeginBuild();
}

// Owned components finish first, so their Loaded runs before the owner's. The flag is cleared
// before the call, so Loaded already sees IsLoading as false.
void Component::EndBuild() {
    for (auto* c : components_) c->EndBuild();
    if (!loading_) return;
    loading_ = false;
    Loaded();
}

void Component::MarkDestroying() noexcept {
    destroying_ = true;
    life_.Revoke();
    for (auto* c : components_) c->MarkDestroying();
}

void Component::DestroyComponents() noexcept {
    while (!components_.empty()) {
        Component* last = components_.back();
        // Revokes the tokens of the whole subtree before the first of its destructors runs, so a
        // ComponentRef to any part already reads null.
        last->MarkDestroying();
        delete last; // removes itself from the list
    }
}

void Component::Remove(Component* c) noexcept {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
}

} // namespace platform
