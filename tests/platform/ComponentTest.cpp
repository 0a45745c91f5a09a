/*
 * Checks ownership and removal notices between components by means of Probe, which writes its life
 * events to a log shared by the test's probes. An owner frees its components last first, a freed
 * component leaves its owner, and a watcher hears of the end of what it watches. Each test
 * declares the log before its probes, because their destructors still write to it.
 */
#include "platform/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Records what it is told and when it goes.
class Probe : public Component {
public:
    Probe(Component* owner, std::vector<std::string>& log, std::string name)
        : Component(owner), log_(log), name_(std::move(name)) {}
    // Runs before the Component destructor, so this entry comes ahead of those of the components
    // it owns.
    ~Probe() override { log_.push_back("~" + name_); }
    Component* forgotten = nullptr;
    void Watch(Component* other) { FreeNotification(other); }

protected:
    void Notification(Component* component, Operation operation) override {
        if (operation == Operation::Remove) {
            log_.push_back(name_ + " forgets");
            // Kept for comparing addresses only; the component is on its way out and must not be
            // used through this pointer.
            forgotten = component;
        }
    }
    void BeforeDestruction() override {
        log_.push_back("before " + name_);
        Component::BeforeDestruction();
    }
    void Loaded() override { log_.push_back(name_ + " loaded"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

}  // namespace

TEST(Component, OwnerFreesItsComponentsLastFirstWithDestroyEventsFirst) {
    std::vector<std::string> log;
    auto* owner = new Probe(nullptr, log, "owner");
    // The results are dropped on purpose: the owner holds both probes and frees them.
    new Probe(owner, log, "a");
    new Probe(owner, log, "b");
    EXPECT_EQ(owner->ComponentCount(), 2);
    Component::Free(owner);
    // The owner's own part is gone by the time its components go, so it is told nothing then.
    EXPECT_EQ(log, (std::vector<std::string>{"before owner", "~owner", "before b", "~b", "before a",
                                             "~a"}));
}

TEST(Component, FreedComponentLeavesItsOwner) {
    std::vector<std::string> log;
    Probe owner(nullptr, log, "owner");
    auto* child = new Probe(&owner, log, "child");
    Component::Free(child);
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.forgotten, child);
}

TEST(Component, FreeNotificationTellsTheWatcherOnceAndCanBeWithdrawn) {
    std::vector<std::string> log;
    Probe watcher(nullptr, log, "watcher");
    auto* list = new Probe(nullptr, log, "list");
    watcher.Watch(list);
    watcher.Watch(list);  // twice: still one notification
    delete list;
    EXPECT_EQ(watcher.forgotten, list);
    EXPECT_EQ(std::count(log.begin(), log.end(), "watcher forgets"), 1);

    auto* other = new Probe(nullptr, log, "other");
    watcher.Watch(other);
    watcher.RemoveFreeNotification(other);
    // Still holds the address of list from the first half, which would make the last check fail.
    watcher.forgotten = nullptr;
    delete other;
    EXPECT_EQ(watcher.forgotten, nullptr);
}

TEST(Component, WatcherThatGoesFirstIsNotCalledLater) {
    std::vector<std::string> log;
    auto* watcher = new Probe(nullptr, log, "watcher");
    Probe list(nullptr, log, "list");
    watcher->Watch(&list);
    delete watcher;  // list must forget it, or its own end would call a freed object
    log.clear();
    list.SetName(u"x");
    // The real check comes after this line, when list is destroyed at the end of the scope with
    // its watcher already gone.
    SUCCEED();
}

TEST(Component, EndLoadingRunsLoaded) {
    std::vector<std::string> log;
    Probe c(nullptr, log, "c");
    c.BeginLoading();
    EXPECT_TRUE(c.Loading());
    c.EndLoading();
    EXPECT_FALSE(c.Loading());
    EXPECT_EQ(log, std::vector<std::string>{"c loaded"});
}
