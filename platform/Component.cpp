/*
 * Keeps the ownership tree of components and the mutual links that tell one component when another
 * goes away. An owner frees its children, and a child that dies first takes itself off the owner's
 * list. Free runs BeforeDestruction on the whole object before deleting it, and destroying_ stops
 * repeated work and notifications to dying objects.
 */
#include "platform/Component.h"

#include <algorithm>

namespace platform {

namespace {
void Erase(std::vector<Component*>& list, Component* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

Component::Component(Component* owner) {
    if (owner) owner->InsertComponent(this);
}

Component::~Component() {
    destroying_ = true;
    // Partners are told before the children are freed. Virtual calls made from here on no longer
    // reach derived overrides.
    NotifyAll();
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void Component::Free(Component* component) {
    if (!component) return;
    if (!component->destroying_) component->BeforeDestruction();
    delete component;
}

void Component::BeforeDestruction() {
    destroying_ = true;
}

// Each child is unlinked before it is freed, so its destructor does not call back into
// RemoveComponent. The list is read afresh each time because a notification may change it.
void Component::DestroyComponents() {
    while (!components_.empty()) {
        Component* child = components_.back();
        components_.pop_back();
        child->owner_ = nullptr;
        Notification(child, Operation::Remove);
        Free(child);
    }
}

void Component::SetOwner(Component* owner) {
    if (owner == owner_) return;
    if (owner_) owner_->RemoveComponent(this);
    if (owner) owner->InsertComponent(this);
}

void Component::InsertComponent(Component* child) {
    components_.push_back(child);
    child->owner_ = this;
}

void Component::RemoveComponent(Component* child) {
    Erase(components_, child);
    child->owner_ = nullptr;
    if (!destroying_) Notification(child, Operation::Remove);
}

void Component::FreeNotification(Component* other) {
    // The link is stored on both sides so that whichever dies first can remove itself from the
    // other.
    if (!other || other == this) return;
    AddFreeNotifier(other);
    other->AddFreeNotifier(this);
}

void Component::RemoveFreeNotification(Component* other) {
    if (!other) return;
    RemoveFreeNotifier(other);
    other->RemoveFreeNotifier(this);
}

void Component::AddFreeNotifier(Component* other) {
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
}

void Component::RemoveFreeNotifier(Component* other) {
    Erase(freeNotifies_, other);
}

void Component::NotifyAll() {
    // Each partner forgets us first, so that a partner that reacts by freeing more objects never
    // sees this half-destroyed one again.
    while (!freeNotifies_.empty()) {
        Component* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        other->RemoveFreeNotifier(this);
        if (!other->destroying_) other->Notification(this, Operation::Remove);
    }
}

void Component::EndLoading() {
    // Cleared first, so that setters called from Loaded apply their values.
    loading_ = false;
    Loaded();
}

void Component::Notification(Component*, Operation) {}

}  // namespace platform
