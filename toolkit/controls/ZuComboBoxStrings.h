#pragma once
// The combo box's items: records of text, image, indent, colours, tag, hint, ID and a disabled
// flag in one array, with the platform string list's behaviour (sorting, duplicates, binary
// search, change events, the "text|image" line format of Text) and the hooks the owning combo
// box needs to keep its last-used references and its filtered list in step. Portable: only the
// locale-aware comparison differs by platform (CompareStringW on Windows).

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Color.h"
#include "platform/Exceptions.h"

namespace zu {

// An item's ID: Null (monostate), a number or a text.
using TZuItemID = std::variant<std::monostate, int64_t, std::u16string>;
// Equal when both are Null, or both non-Null with equal decimal text (5 equals u"5").
bool ItemIDEquals(const TZuItemID& a, const TZuItemID& b);

// The platform's list messages.
inline constexpr const char16_t* SListIndexError = u"List index out of bounds (%d)";
inline constexpr const char16_t* SListCapacityError = u"List capacity out of bounds (%d)";
inline constexpr const char16_t* SDuplicateString = u"String list does not allow duplicates";
inline constexpr const char16_t* SSortedListError = u"Operation not allowed on sorted list";
// Raises platform::EListError with the message, "%d" replaced by the value.
[[noreturn]] void ListError(const char16_t* message, int value = 0);

// Item text comparison of the user's locale (Windows: CompareStringW, LOCALE_USER_DEFAULT,
// NORM_IGNORECASE unless case-sensitive). Elsewhere: case-insensitive compares the portable
// lower case, case-sensitive compares the code units. Result < 0, 0 or > 0.
int CompareItemTexts(const std::u16string& a, const std::u16string& b, bool caseSensitive);
// Whether `text` starts with `prefix`, ignoring letter case as CompareItemTexts does. An empty
// prefix starts every text.
bool StartsTextIgnoreCase(const std::u16string& text, const std::u16string& prefix);

struct TZuStringItem {
    std::u16string FString;
    void* FObject = nullptr;  // freed by the list's ObjectDeleter when it OwnsObjects
    int FIconIndex = -1;
    int FIndent = 0;  // pixels added to the left edge when drawn
    platform::Color FFontColor = platform::clNone;
    platform::Color FColor = platform::clNone;
    bool FChecked = false;
    int FTag = 0;
    std::u16string FHint;
    bool FHTML = false;
    TZuItemID FID;
    bool FDisabled = false;
};
using TZuStringItemList = std::vector<TZuStringItem>;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// An item file's text: UTF-16 (little or big endian) when it starts with that byte-order mark,
// otherwise UTF-8 with or without its mark (ill-formed bytes read as U+FFFD), as Notepad saves
// them. Writing gives UTF-8 with its mark, so that Notepad reads Czech names back.
std::u16string DecodeItemsFile(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> EncodeItemsFile(const std::u16string& text);
// The largest item file read (a list, not a database).
inline constexpr uint64_t kMaxItemsFileBytes = 64ull << 20;

// What the list tells the combo box that owns it. Every call comes after the list itself has
// changed.
class TZuComboBoxStringsOwner {
public:
    virtual ~TZuComboBoxStringsOwner() = default;
    // An item was inserted at p: last-used references >= p move up by one.
    virtual void ItemInserted(int p) = 0;
    // Item i was deleted: references to i become -1, references above i move down by one.
    virtual void ItemDeleted(int i) = 0;
    // The item a drop-down code -(k + 10) stands for (its last-used entry's item), or -1.
    virtual int LastUsedItemOfCode(int code) = 0;
    // All items are gone: every reference and the selected index become -1 (the edit text
    // stays); a control without an edit window repaints its face.
    virtual void ItemsCleared() = 0;
    // The items were reordered: the last-used references are resolved again.
    virtual void ItemsSorted() = 0;
    // After the list's OnChange: the filtered list is rebuilt, an existing drop-down resized.
    virtual void ItemsChanged() = 0;
};

class TCustomZuComboBoxStrings {
public:
    using TNotifyEvent = std::function<void(TCustomZuComboBoxStrings& sender)>;
    using TCompare = std::function<int(const TCustomZuComboBoxStrings& list, int a, int b)>;

    explicit TCustomZuComboBoxStrings(TZuComboBoxStringsOwner* owner = nullptr);
    ~TCustomZuComboBoxStrings();
    TCustomZuComboBoxStrings(const TCustomZuComboBoxStrings&) = delete;
    TCustomZuComboBoxStrings& operator=(const TCustomZuComboBoxStrings&) = delete;

    TZuComboBoxStringsOwner* ParentZuComboBox() const { return FParentZuComboBox; }

    // ---- Adding (each returns the index of the item; in a sorted list the found or insertion
    // index, an equal text with duplicates ignored adds nothing and returns the equal item).
    int Add(const std::u16string& s);
    int AddIcon(const std::u16string& s, int iconIndex);
    int AddIconID(const std::u16string& s, int iconIndex, const TZuItemID& id);
    int AddObject(const std::u16string& s, void* object);
    int AddIconObject(const std::u16string& s, int iconIndex, void* object);
    int AddIconIDObject(const std::u16string& s, int iconIndex, const TZuItemID& id, void* object);
    // Inserting at 0..Count (not allowed in a sorted list).
    void Insert(int index, const std::u16string& s);
    void InsertObject(int index, const std::u16string& s, void* object);
    void Exchange(int index1, int index2);
    // Deletes item i; a drop-down code (-10 or less) deletes the item its last-used entry
    // references (nothing when none).
    void Delete(int index);
    void Clear();
    // Copies the items (objects are shared, not owned twice) and CaseSensitive, Duplicates,
    // Sorted.
    void Assign(const TCustomZuComboBoxStrings& source);
    // Clears and adds the texts (image -1).
    void Assign(const std::vector<std::u16string>& texts);

    // ---- Order and search.
    // Quick sort by CompareStrings; only when not Sorted and with two items or more.
    void Sort();
    void CustomSort(const TCompare& compare);
    // Binary search: true when found; index = the first equal item or the insertion point.
    bool Find(const std::u16string& s, int& index) const;
    // Sorted: Find; unsorted: the first equal item from 0 upwards; -1 when none.
    int IndexOf(const std::u16string& s) const;
    // The last item whose ID equals id, -1 when none.
    int IndexOfID(const TZuItemID& id) const;
    int CompareStrings(const std::u16string& a, const std::u16string& b) const;

    // ---- The line format: one line per item, "text" or "text|image" (image >= 0), CR LF after
    // each. Writing splits at CR LF (a lone CR or LF also ends a line), a final line without a
    // break counts, a final break adds no empty item; each line is split at its first "|" (the
    // rest an image index as platform::StrToIntDef reads it, -1 when not a number) and added with
    // AddIcon.
    std::u16string Text() const;
    void SetText(const std::u16string& text);
    // Files in the line format (see DecodeItemsFile). Loading a file that cannot be read raises
    // platform::EInOutError and leaves the list as it was; saving one that cannot be written
    // raises it too.
    void LoadFromFile(const std::u16string& path);
    void SaveToFile(const std::u16string& path) const;

    // ---- Per-item accessors (index out of bounds raises the list error).
    const TZuStringItem& Item(int index) const;
    const std::u16string& Strings(int index) const;
    void SetStrings(int index, const std::u16string& s);  // not allowed in a sorted list
    void* Objects(int index) const;
    void SetObjects(int index, void* object);
    int IconIndex(int index) const;
    void SetIconIndex(int index, int value);
    const TZuItemID& ID(int index) const;
    void SetID(int index, const TZuItemID& value);
    bool ItemDisabled(int index) const;
    void SetItemDisabled(int index, bool value);
    int ItemTag(int index) const;
    void SetItemTag(int index, int value);
    platform::Color ItemFontColor(int index) const;
    void SetItemFontColor(int index, platform::Color value);
    platform::Color ItemColor(int index) const;
    void SetItemColor(int index, platform::Color value);
    int ItemIndent(int index) const;
    void SetItemIndent(int index, int value);
    const std::u16string& ItemHint(int index) const;
    void SetItemHint(int index, const std::u16string& value);
    bool ItemChecked(int index) const;
    void SetItemChecked(int index, bool value);
    bool ItemHTML(int index) const;
    void SetItemHTML(int index, bool value);

    // ---- Updates and events: OnChanging before a change and OnChange after it (then the
    // owner's ItemsChanged), both only outside BeginUpdate/EndUpdate; the outermost BeginUpdate
    // runs OnChanging, the outermost EndUpdate OnChange.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // ---- Properties.
    int Count() const { return FCount; }
    // Grows by 4 up to 8, by 16 up to 64, then by a quarter; below Count raises the list error.
    int Capacity() const { return FCapacity; }
    void SetCapacity(int value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);  // true sorts first
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);  // a sorted list sorts again
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    // Owned objects are freed by ObjectDeleter on delete and clear.
    bool OwnsObjects() const { return FOwnsObject; }
    void SetOwnsObjects(bool value) { FOwnsObject = value; }
    std::function<void(void*)> ObjectDeleter;

private:
    void Changing();
    void Changed();
    void Grow();
    void CheckIndex(int index) const;
    void InsertItem(int index, TZuStringItem item);
    void FreeObject(void* object);
    void QuickSort(int l, int r, const TCompare& compare);
    TZuStringItem& At(int index);

    TZuComboBoxStringsOwner* FParentZuComboBox;
    bool FOwnsObject = false;
    bool FCaseSensitive = false;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    TZuStringItemList FList;
    int FCount = 0;
    int FCapacity = 0;
    int FUpdateCount = 0;
};

}  // namespace zu
