// The combo box's item list: the "text|image" line format of Text, search (ignoring case, binary
// search in a sorted list), growth, the list errors, change events, owned objects, and the
// last-used references the owning combo box keeps in step through its owner interface.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "tests/platform/TempFolder.h"
#include "toolkit/controls/ZuComboBoxStrings.h"
#include "toolkit/controls/ZuComboRules.h"

using namespace zu;

namespace {

// What the combo box does with the owner calls, without a window.
struct FakeCombo : TZuComboBoxStringsOwner {
    // The list gets this struct as its owner, so its owner calls land in the overrides below.
    TCustomZuComboBoxStrings items{this};
    TZuComboLastUsed lastUsed;
    // Starts at a valid index, so that the -1 set by ItemsCleared can be told from a selection
    // that was never reset.
    int itemIndex = 1;
    int changed = 0, cleared = 0, sorted = 0;

    // References at or after the inserted position move up by one: with an insertion at 1, 5
    // becomes 6 and 1 becomes 2, while 0 stays.
    void ItemInserted(int p) override { lastUsed.ItemInserted(p); }
    // A reference to the deleted item becomes -1 and higher ones move down: deleting 2 turns 5, 2,
    // 1, 0 into 4, -1, 1, 0.
    void ItemDeleted(int i) override { lastUsed.ItemDeleted(i); }
    // Lets Delete accept the code of a last-used entry in place of an item index; the answer is
    // the index of the item that the entry refers to.
    int LastUsedItemOfCode(int code) override { return lastUsed.ItemOfCode(code); }
    void ItemsCleared() override {
        lastUsed.ItemsCleared();
        itemIndex = -1;
        ++cleared;
    }
    void ItemsSorted() override {
        ++sorted;
        // Sorting moves the items, so the old indexes say nothing any more and each remembered
        // text is looked up again. The lookup goes through IndexOf on the same list, so the items
        // must already stand in their final order when this call arrives.
        lastUsed.Resolve(nullptr, [this](const std::u16string& t) { return items.IndexOf(t); });
    }
    void ItemsChanged() override { ++changed; }

    // The item index of each entry in last-used order; -1 stands for an entry that has no item.
    std::vector<int> References() const {
        std::vector<int> r;
        for (const TZuLastUsedEntry& e : lastUsed.Entries()) r.push_back(e.Index);
        return r;
    }
};

std::vector<std::u16string> Texts(const TCustomZuComboBoxStrings& items) {
    std::vector<std::u16string> t;
    for (int i = 0; i < items.Count(); ++i) t.push_back(items.Strings(i));
    return t;
}

std::string U8(const std::u16string& s) {
    return platform::Utf16ToUtf8(s);
}

// The message of the list error that `action` raises ("" when none).
std::u16string ListErrorOf(const std::function<void()>& action) {
    // Only EListError is turned into text. Any other exception passes through and fails the test,
    // and an action that succeeds gives the same "" that a case without an expected error asks
    // for.
    try {
        action();
    } catch (const platform::EListError& e) {
        return e.Message();
    }
    return u"";
}

}  // namespace

TEST(ComboBoxStrings, ItemTextFormat) {
    // A line of more than 300 characters has to come back whole, beside a short one that carries
    // an image number.
    const std::u16string longName = std::u16string(300, u'Ř') + u" ACS ACR122U PICC Interface 0";
    // The text is cut at its first "|" and the rest counts only if all of it is a number: "a|b|2"
    // leaves "b|2", so the item is "a" with image -1. Image -1 is written without a suffix, which
    // is why "z|-1" reads back as "z". A line break ends a line and does not start another, so
    // "\r\n" is one empty item while "" is none; a lone "\n" or "\r" ends a line too, but "\r\n"
    // is written back.
    struct Case {
        std::u16string text;
        std::vector<std::pair<std::u16string, int>> items;
        std::u16string readBack;
    } cases[] = {
        {u"A\r\nB\r\n", {{u"A", -1}, {u"B", -1}}, u"A\r\nB\r\n"},
        {u"Reader|3\r\n", {{u"Reader", 3}}, u"Reader|3\r\n"},
        {u"A\r\nB", {{u"A", -1}, {u"B", -1}}, u"A\r\nB\r\n"},
        {u"A\r\n\r\nB\r\n", {{u"A", -1}, {u"", -1}, {u"B", -1}}, u"A\r\n\r\nB\r\n"},
        {u"", {}, u""},
        {u"\r\n", {{u"", -1}}, u"\r\n"},
        {u"x|abc\r\ny|\r\nz|-1", {{u"x", -1}, {u"y", -1}, {u"z", -1}}, u"x\r\ny\r\nz\r\n"},
        {u"a|b|2", {{u"a", -1}}, u"a\r\n"},
        {u"|0", {{u"", 0}}, u"|0\r\n"},
        {u"A\nB\rC", {{u"A", -1}, {u"B", -1}, {u"C", -1}}, u"A\r\nB\r\nC\r\n"},
        {u"Čtečka karet|12\r\n" + longName + u"\r\n",
         {{u"Čtečka karet", 12}, {longName, -1}},
         u"Čtečka karet|12\r\n" + longName + u"\r\n"},
    };
    for (const Case& c : cases) {
        FakeCombo combo;
        // Gives SetText an item to replace, and accounts for the first of the two changes counted
        // below.
        combo.items.Add(u"old");
        combo.items.SetText(c.text);
        std::vector<std::pair<std::u16string, int>> items;
        for (int i = 0; i < combo.items.Count(); ++i)
            items.emplace_back(combo.items.Strings(i), combo.items.IconIndex(i));
        EXPECT_EQ(items, c.items) << U8(c.text);
        EXPECT_EQ(combo.items.Text(), c.readBack) << U8(c.text);
        // Assigned as one update: the old items cleared, the selection reset, one change.
        EXPECT_EQ(combo.itemIndex, -1);
        // One change for Add and one for SetText, whatever the number of lines, even when the new
        // text is empty.
        EXPECT_EQ(combo.changed, 2);
    }
}

TEST(ComboBoxStrings, IndexOfAndFind) {
    // "Alpha" at 0 and "alpha" at 3 differ only in letter case: a search that ignores case has to
    // stop at 0, and a case-sensitive one for "alpha" has to go on to 3.
    const std::vector<std::u16string> unsorted = {u"Alpha", u"beta", u"Čtečka", u"alpha"};
    struct Case {
        bool sorted, caseSensitive;
        std::u16string s;
        int expected;
    } cases[] = {
        {false, false, u"ALPHA", 0},
        {false, false, u"Beta", 1},
        {false, false, u"čTEČKA", 2},
        {false, false, u"Alph", -1},
        {false, false, u"Alphaa", -1},
        {false, false, u"", -1},
        {false, true, u"ALPHA", -1},
        {false, true, u"alpha", 3},
        {false, true, u"Alpha", 0},
        // Sorted (duplicates accepted): alpha Alpha beta Čtečka; the first of equals.
        {true, false, u"ALPHA", 0},
        {true, false, u"beta", 2},
        {true, false, u"gamma", -1},
        {true, false, u"Čtečka", 3},
        {true, false, u"", -1},
    };
    for (const Case& c : cases) {
        TCustomZuComboBoxStrings items;
        items.SetDuplicates(dupAccept);
        items.Assign(unsorted);
        items.SetCaseSensitive(c.caseSensitive);
        // Turned on after the items are in, so SetSorted itself has to sort them; the expected
        // positions of the sorted cases depend on that.
        items.SetSorted(c.sorted);
        EXPECT_EQ(items.IndexOf(c.s), c.expected)
            << U8(c.s) << " sorted " << c.sorted << " case " << c.caseSensitive;
    }
    TCustomZuComboBoxStrings empty;
    EXPECT_EQ(empty.IndexOf(u"a"), -1);
    empty.SetSorted(true);
    EXPECT_EQ(empty.IndexOf(u"a"), -1);
    // Many equal texts: the binary search still lands on the first.
    TCustomZuComboBoxStrings same;
    same.SetSorted(true);
    same.SetDuplicates(dupAccept);
    // Gives 19 "X" and 18 "x", all equal while case is ignored. With "a" before them and "z"
    // after, they fill the indexes 1 to 37, so a binary search that stopped at the first hit would
    // land somewhere in the middle.
    for (int i = 0; i < 37; ++i) same.Add(i % 2 ? u"x" : u"X");
    same.Add(u"a");
    same.Add(u"z");
    int index = -1;
    EXPECT_TRUE(same.Find(u"x", index));
    EXPECT_EQ(index, 1);
    // Find sets the index even when it returns false: "y" belongs after the last "x" at 37, which
    // is where "z" stands now.
    EXPECT_FALSE(same.Find(u"y", index));
    EXPECT_EQ(index, 38);  // the insertion point
}

TEST(ComboBoxStrings, SortedAddingAndDuplicates) {
    // "A" equals the "a" already at 0. dupIgnore adds nothing and returns the index of the
    // existing item, dupAccept puts the new text in front of its equal, and dupError raises before
    // a result is assigned.
    struct Case {
        TDuplicates duplicates;
        int addedAt;
        std::vector<std::u16string> texts;
        std::u16string error;
    } cases[] = {
        {dupIgnore, 0, {u"a", u"b", u"c"}, u""},
        {dupAccept, 0, {u"A", u"a", u"b", u"c"}, u""},
        {dupError, -2, {u"a", u"b", u"c"}, u"String list does not allow duplicates"},
    };
    for (const Case& c : cases) {
        TCustomZuComboBoxStrings items;
        items.SetSorted(true);
        items.SetDuplicates(c.duplicates);
        for (const char16_t* t : {u"c", u"a", u"b"}) items.Add(t);
        // Add never gets to overwrite this -2 if it raises, which is what the dupError case
        // expects to find.
        int at = -2;
        EXPECT_EQ(ListErrorOf([&] { at = items.Add(u"A"); }), c.error);
        EXPECT_EQ(at, c.addedAt);
        EXPECT_EQ(Texts(items), c.texts);
    }
}

TEST(ComboBoxStrings, ListErrorsLeaveTheListUnchanged) {
    // Used by the last two actions, which ignore the list passed to them: Insert and SetStrings at
    // a given index are refused only because this list is sorted.
    TCustomZuComboBoxStrings sorted;
    sorted.SetSorted(true);
    sorted.Add(u"a");
    // The lists hold three items, so 3 is the first index out of range, and a capacity of 2 is
    // refused because it could not hold them. The message carries the offending number; for
    // Exchange(0, 3) that is the 3.
    struct Case {
        std::function<void(TCustomZuComboBoxStrings&)> action;
        std::u16string message;
    } cases[] = {
        {[](auto& l) { l.Strings(3); }, u"List index out of bounds (3)"},
        {[](auto& l) { l.IconIndex(-1); }, u"List index out of bounds (-1)"},
        {[](auto& l) { l.Delete(3); }, u"List index out of bounds (3)"},
        {[](auto& l) { l.Delete(-1); }, u"List index out of bounds (-1)"},
        {[](auto& l) { l.Insert(4, u"x"); }, u"List index out of bounds (4)"},
        {[](auto& l) { l.Insert(-1, u"x"); }, u"List index out of bounds (-1)"},
        {[](auto& l) { l.Exchange(0, 3); }, u"List index out of bounds (3)"},
        {[](auto& l) { l.SetItemDisabled(7, true); }, u"List index out of bounds (7)"},
        {[](auto& l) { l.SetCapacity(2); }, u"List capacity out of bounds (2)"},
        {[&](auto&) { sorted.Insert(0, u"b"); }, u"Operation not allowed on sorted list"},
        {[&](auto&) { sorted.SetStrings(0, u"b"); }, u"Operation not allowed on sorted list"},
    };
    for (const Case& c : cases) {
        TCustomZuComboBoxStrings items;
        items.Assign({u"a", u"b", u"c"});
        EXPECT_EQ(ListErrorOf([&] { c.action(items); }), c.message);
        EXPECT_EQ(Texts(items), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    }
    // Checked once after the loop, because both refused actions worked on this same list.
    EXPECT_EQ(Texts(sorted), std::vector<std::u16string>{u"a"});
}

TEST(ComboBoxStrings, CapacityGrowsBy4Then16ThenAQuarter) {
    TCustomZuComboBoxStrings items;
    std::vector<int> capacities;
    for (int i = 0; i < 120; ++i) {
        const int before = items.Capacity();
        items.Add(u"x");
        if (items.Capacity() != before) capacities.push_back(items.Capacity());
    }
    // Up to a capacity of 8 the list grows by 4 (0, 4, 8, 12), up to 64 by 16 (12, 28, 44, 60,
    // 76), and above that by a quarter rounded down: 76 + 19 = 95, 95 + 23 = 118, 118 + 29 = 147.
    // The 119th item causes the last step, so 120 additions are just enough to see it.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));
    items.SetCapacity(500);
    EXPECT_EQ(items.Capacity(), 500);
    // Clear gives up the storage as well, even a capacity that was set explicitly.
    items.Clear();
    EXPECT_EQ(items.Capacity(), 0);
}

TEST(ComboBoxStrings, LastUsedReferencesFollowInsertDeleteClear) {
    FakeCombo combo;
    combo.items.Assign({u"r0", u"r1", u"r2", u"r3", u"r4", u"r5", u"r6"});
    // Takes the remembered texts from the current items, so the list must be filled before this is
    // called.
    auto setReferences = [&](std::vector<int> refs) {
        combo.lastUsed.Clear();
        for (int r : refs)
            combo.lastUsed.Append({false, r >= 0 ? combo.items.Strings(r) : u"t", r});
    };
    // An empty `texts` means that the items are not compared. Entry 0 refers to item 5, so
    // deleting by its code removes "r5" and only that reference turns into -1. Entry 4 is the ID
    // entry without an item: deleting by its code changes nothing and raises no error, unlike a
    // plain Delete(-1).
    struct Case {
        const char* name;
        std::function<void()> action;
        std::vector<int> references;
        std::vector<std::u16string> texts;
    } cases[] = {
        {"delete below", [&] { combo.items.Delete(2); }, {4, -1, 1, 0}, {}},
        {"insert", [&] { combo.items.Insert(1, u"new"); }, {6, 3, 2, 0}, {}},
        {"insert at end", [&] { combo.items.Add(u"new"); }, {5, 2, 1, 0}, {}},
        {"delete by code", [&] { combo.items.Delete(LastUsedCode(0)); }, {-1, 2, 1, 0}, {}},
        {"code of an entry without item",
         [&] { combo.items.Delete(LastUsedCode(4)); },
         {5, 2, 1, 0},
         {u"r0", u"r1", u"r2", u"r3", u"r4", u"r5", u"r6"}},
        {"clear", [&] { combo.items.Clear(); }, {-1, -1, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        combo.items.Assign({u"r0", u"r1", u"r2", u"r3", u"r4", u"r5", u"r6"});
        // Set after Assign, as are the references, so that whatever refilling the list does to
        // them is overwritten and each case starts from the same state.
        combo.itemIndex = 3;
        setReferences({5, 2, 1, 0});
        combo.lastUsed.Append({true, u"id", -1});
        c.action();
        std::vector<int> expected = c.references;
        // The ID entry appended above has no item before the action and must have none after it,
        // so each case expects a final -1.
        expected.push_back(-1);
        EXPECT_EQ(combo.References(), expected) << c.name;
        if (!c.texts.empty()) {
            EXPECT_EQ(Texts(combo.items), c.texts) << c.name;
        }
        // Only Clear resets the selection; deleting leaves it to the caller.
        EXPECT_EQ(combo.itemIndex, std::string(c.name) == "clear" ? -1 : 3) << c.name;
    }
    // The deleted entry's item really went: item 5 ("r5") is now at 4.
    combo.items.Assign({u"r0", u"r1", u"r2", u"r3", u"r4", u"r5"});
    setReferences({5});
    combo.items.Delete(2);
    EXPECT_EQ(combo.items.Strings(combo.lastUsed[0].Index), u"r5");
}

TEST(ComboBoxStrings, ChangeEventsOncePerUpdate) {
    FakeCombo combo;
    std::vector<std::string> log;
    combo.items.OnChanging = [&](auto&) { log.push_back("changing"); };
    combo.items.OnChange = [&](auto&) { log.push_back("change"); };
    // `events` counts the log entries of both handlers together: 2 is one "changing" and one
    // "change", 0 is neither.
    struct Case {
        const char* name;
        std::function<void()> action;
        size_t events;
    } cases[] = {
        {"add", [&] { combo.items.Add(u"x"); }, 2},
        {"text of three lines", [&] { combo.items.SetText(u"a\r\nb\r\nc"); }, 2},
        {"nested updates",
         [&] {
             // The counter has to come back to zero before the change is reported: the inner
             // EndUpdate stays silent, and the outer one ends a single update made of an addition
             // and a deletion.
             combo.items.BeginUpdate();
             combo.items.Add(u"a");
             combo.items.BeginUpdate();
             combo.items.Delete(0);
             combo.items.EndUpdate();
             combo.items.EndUpdate();
         },
         2},
        {"clear", [&] { combo.items.Clear(); }, 2},
        {"sort of an unsorted list", [&] { combo.items.Sort(); }, 2},
        {"per-item accessor", [&] { combo.items.SetItemTag(0, 5); }, 0},
    };
    for (const Case& c : cases) {
        combo.items.Assign({u"b", u"a"});
        // Assign reports a change of its own, so the log and the counter are emptied only after
        // it.
        log.clear();
        combo.changed = 0;
        c.action();
        EXPECT_EQ(log.size(), c.events) << c.name;
        if (!log.empty()) {
            EXPECT_EQ(log.front(), "changing") << c.name;
            EXPECT_EQ(log.back(), "change") << c.name;
        }
        // The owner's ItemsChanged comes once for each changing/change pair, and not at all for
        // the accessor of a single item.
        EXPECT_EQ(combo.changed, static_cast<int>(c.events / 2)) << c.name;
    }
}

TEST(ComboBoxStrings, SortingAndReResolvingTheLastUsed) {
    FakeCombo combo;
    // No "ch": the Czech locale sorts it after "h".
    combo.items.Assign({u"delta", u"Alpha", u"cedar", u"bravo"});
    // The index 0 is wrong on purpose, since "cedar" stands at 2 both before and after sorting.
    // Only a new lookup by text can produce the 2 expected below.
    combo.lastUsed.Append({false, u"cedar", 0});
    combo.items.Sort();
    EXPECT_EQ(Texts(combo.items),
              (std::vector<std::u16string>{u"Alpha", u"bravo", u"cedar", u"delta"}));
    EXPECT_EQ(combo.lastUsed[0].Index, 2);
    EXPECT_EQ(combo.sorted, 1);
    combo.items.SetSorted(true);  // sorts (again) before it keeps the order
    EXPECT_EQ(combo.sorted, 2);
    EXPECT_EQ(combo.lastUsed[0].Index, 2);
    // "beta" goes between "Alpha" and "bravo", so the sorted list returns its place, not the end.
    EXPECT_EQ(combo.items.Add(u"beta"), 1);
    // Case-sensitive: "a" and "A" are different items, and the list is sorted again by the
    // case-sensitive order (the locale's or the code units').
    combo.items.SetSorted(false);
    combo.items.Assign({u"b", u"B", u"a", u"A"});
    combo.items.SetSorted(true);
    // The order was made while case was ignored. Changing the comparison has to sort again, or the
    // binary search in IndexOf would run over a list that does not follow the order it compares
    // by.
    combo.items.SetCaseSensitive(true);
    EXPECT_NE(combo.items.IndexOf(u"a"), combo.items.IndexOf(u"A"));
    EXPECT_GE(combo.items.IndexOf(u"A"), 0);
    // Strictly less between neighbours shows both that the list is in order and that no two items
    // count as equal, without fixing whether "a" or "A" comes first.
    for (int i = 1; i < combo.items.Count(); ++i)
        EXPECT_LT(combo.items.CompareStrings(combo.items.Strings(i - 1), combo.items.Strings(i)),
                  0);
    // CustomSort by length, longest first.
    combo.items.SetSorted(false);
    combo.items.Assign({u"bb", u"a", u"cccc", u"ddd"});
    // The comparer gets two indexes into the list, and a negative result puts the first one in
    // front: for "bb" and "a" it is 1 - 2 = -1. The sizes are cast before subtracting because an
    // unsigned difference would wrap instead of going negative.
    combo.items.CustomSort([](const TCustomZuComboBoxStrings& l, int a, int b) {
        return static_cast<int>(l.Strings(b).size()) - static_cast<int>(l.Strings(a).size());
    });
    EXPECT_EQ(Texts(combo.items), (std::vector<std::u16string>{u"cccc", u"ddd", u"bb", u"a"}));
}

TEST(ComboBoxStrings, RecordsObjectsAndIDs) {
    std::vector<int> freed;
    // Each value is the number of the item it is attached to, so the log of freed objects shows
    // which ones went. They live on the stack, so the deleter must only record them.
    int objects[4] = {0, 1, 2, 3};
    TCustomZuComboBoxStrings items;
    items.ObjectDeleter = [&](void* o) { freed.push_back(*static_cast<int*>(o)); };
    items.AddObject(u"zero", &objects[0]);
    items.AddIconIDObject(u"one", 4, int64_t{7}, &objects[1]);
    // The same ID as item 1, but as text, and no object. It makes IndexOfID choose between two
    // equal IDs and return 2.
    items.AddIconID(u"two", -1, std::u16string(u"7"));
    items.AddIconObject(u"three", 2, &objects[3]);
    const TZuStringItem& fresh = items.Item(0);
    EXPECT_EQ(fresh.FIconIndex, -1);
    EXPECT_EQ(fresh.FFontColor, platform::clNone);
    EXPECT_EQ(fresh.FColor, platform::clNone);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(fresh.FID));
    EXPECT_FALSE(fresh.FDisabled);
    EXPECT_EQ(items.IconIndex(1), 4);
    // The last item whose ID equals; a number and its decimal text are equal; Null finds Null.
    EXPECT_EQ(items.IndexOfID(int64_t{7}), 2);
    EXPECT_EQ(items.IndexOfID(std::u16string(u"7")), 2);
    // Items 0 and 3 were added without an ID, and the later one is returned.
    EXPECT_EQ(items.IndexOfID(TZuItemID{}), 3);
    EXPECT_EQ(items.IndexOfID(int64_t{8}), -1);
    // The order is now three, one, two, zero, so the first Delete(0) removes "three" while objects
    // are not owned yet.
    items.Exchange(0, 3);
    EXPECT_EQ(items.Objects(0), &objects[3]);
    items.Delete(0);
    EXPECT_TRUE(freed.empty());  // not owned
    items.SetOwnsObjects(true);
    items.Delete(0);
    items.Clear();
    // With ownership on, Delete(0) frees the object of "one" and Clear that of "zero". "two" has
    // no object, and the deleter, which dereferences its argument, is not called for it.
    EXPECT_EQ(freed, (std::vector<int>{1, 0}));
    // Assign copies the records and the list's settings.
    TCustomZuComboBoxStrings source;
    source.SetCaseSensitive(true);
    source.SetDuplicates(dupError);
    source.AddIcon(u"b", 1);
    source.SetItemDisabled(0, true);
    source.SetItemHint(0, u"nápověda");
    source.SetSorted(true);
    TCustomZuComboBoxStrings copy;
    copy.Assign(source);
    EXPECT_TRUE(copy.CaseSensitive());
    EXPECT_TRUE(copy.Sorted());
    EXPECT_EQ(copy.Duplicates(), dupError);
    EXPECT_TRUE(copy.ItemDisabled(0));
    EXPECT_EQ(copy.ItemHint(0), u"nápověda");
    EXPECT_EQ(copy.IconIndex(0), 1);
}

TEST(ComboBoxStrings, ItemFilesAreReadInTheirEncoding) {
    const std::u16string want = u"Čtečka|3\r\nB\r\n";
    // All four byte sequences hold the same text, so one expected value serves them all; without a
    // mark the bytes are read as UTF-8.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"UTF-8 with its mark",
         {0xEF, 0xBB, 0xBF, 0xC4, 0x8C, 't', 'e', 0xC4, 0x8D, 'k', 'a', '|', '3', '\r', '\n', 'B',
          '\r', '\n'}},
        {"UTF-8 without it",
         {0xC4, 0x8C, 't', 'e', 0xC4, 0x8D, 'k', 'a', '|', '3', '\r', '\n', 'B', '\r', '\n'}},
        {"UTF-16 LE", {0xFF, 0xFE, 0x0C, 0x01, 't',  0, 'e',  0, 0x0D, 0x01, 'k',  0, 'a',  0,
                       '|',  0,    '3',  0,    '\r', 0, '\n', 0, 'B',  0,    '\r', 0, '\n', 0}},
        {"UTF-16 BE", {0xFE, 0xFF, 0x01, 0x0C, 0, 't',  0, 'e',  0x01, 0x0D, 0, 'k',  0, 'a',
                       0,    '|',  0,    '3',  0, '\r', 0, '\n', 0,    'B',  0, '\r', 0, '\n'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeItemsFile(c.bytes), want) << c.what;
    EXPECT_EQ(DecodeItemsFile({}), u"");
    EXPECT_EQ(DecodeItemsFile({0xFF, 0xFE, 'A'}), u"");  // half a character is dropped
    // A byte that is not valid UTF-8 becomes one replacement character, and its neighbours
    // survive.
    EXPECT_EQ(DecodeItemsFile({'a', 0xFF, 'b'}), u"a\uFFFDb");
    // Writing has one form, that of the first case: UTF-8 with its mark.
    EXPECT_EQ(EncodeItemsFile(want), cases[0].bytes);
}

class ComboBoxStringsFiles : public TempFolderTest {};

TEST_F(ComboBoxStringsFiles, SaveAndLoadKeepTheLineFormat) {
    TCustomZuComboBoxStrings items;
    // Covers image number 0, which must not be taken for "no image", an empty line in the middle,
    // and a suffix that is no number and is already dropped here, so it never reaches the file.
    items.SetText(u"ACS ACR122U|0\r\nČtečka karet OMNIKEY\r\n\r\nx|y\r\n");
    items.SaveToFile(Path(u"items.txt"));
    // Compared after decoding, because the bytes in the file begin with the encoding mark, which
    // Text does not contain.
    EXPECT_EQ(DecodeItemsFile(platform::ReadFileBytes(Path(u"items.txt"))), items.Text());
    TCustomZuComboBoxStrings read;
    read.LoadFromFile(Path(u"items.txt"));
    EXPECT_EQ(read.Text(), items.Text());
    ASSERT_EQ(read.Count(), 4);
    EXPECT_EQ(read.IconIndex(0), 0);
    EXPECT_EQ(read.Strings(2), u"");
    EXPECT_EQ(read.Strings(3), u"x");  // "y" is no image number
    // A file that cannot be read leaves the list as it was.
    EXPECT_THROW(read.LoadFromFile(Path(u"missing.txt")), platform::EInOutError);
    // Holds only if the file is read before the old items are cleared.
    EXPECT_EQ(read.Count(), 4);
    // Saving does not create the folder; the failure reaches the caller as the same exception type
    // as a failed load.
    EXPECT_THROW(items.SaveToFile(Path(u"no folder/items.txt")), platform::EInOutError);
}
