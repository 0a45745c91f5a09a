#pragma once
// Components: objects with an owner that frees them, and free notification between objects that
// refer to each other without owning (an image list and the controls that draw from it).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Component;

enum class Operation { Insert, Remove };

// An event with only the sender, as most of the toolkit's events are.
using NotifyEvent = std::function<void(Component* sender)>;

class Component {
public:
    explicit Component(Component* owner = nullptr);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Frees a component the way its owner would: BeforeDestruction first (while the whole object
    // still exists, so destroy events can reach derived state), then the destructor.
    static void Free(Component* component);

    Component* Owner() const { return owner_; }
    const std::vector<Component*>& Components() const { return components_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // Frees every owned component, the last created first.
    void DestroyComponents();
    // Moves this component to another owner (nullptr: no owner).
    void SetOwner(Component* owner);

    // `other` gets Notification(this, Remove) when this component goes away, and vice versa.
    void FreeNotification(Component* other);
    void RemoveFreeNotification(Component* other);

    const std::u16string& Name() const { return name_; }
    // Virtual: a control whose caption follows its name renames both.
    virtual void SetName(std::u16string name) { name_ = std::move(name); }
    intptr_t Tag() const { return tag_; }
    void SetTag(intptr_t tag) { tag_ = tag; }

    // Component state: while loading, setters store values only; Loaded() applies them.
    bool Loading() const { return loading_; }
    bool Designing() const { return designing_; }
    bool Destroying() const { return destroying_; }
    void BeginLoading() { loading_ = true; }
    void EndLoading();
    void SetDesigning(bool designing) { designing_ = designing; }

protected:
    virtual void Notification(Component* component, Operation operation);
    virtual void Loaded() {}
    virtual void BeforeDestruction();

private:
    void InsertComponent(Component* child);
    void RemoveComponent(Component* child);
    void AddFreeNotifier(Component* other);
    void RemoveFreeNotifier(Component* other);
    void NotifyAll();

    Component* owner_ = nullptr;
    std::vector<Component*> components_;
    std::vector<Component*> freeNotifies_;
    std::u16string name_;
    intptr_t tag_ = 0;
    bool loading_ = false;
    bool designing_ = false;
    bool destroying_ = false;
};

}  // namespace platform
