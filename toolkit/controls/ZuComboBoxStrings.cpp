#include "toolkit/controls/ZuComboBoxStrings.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "platform/BinaryFile.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace zu {

namespace {

// The id must not be Null: std::get throws std::bad_variant_access for a monostate. ItemIDEquals
// settles the Null cases before it calls this.
std::u16string IDText(const TZuItemID& id) {
    if (const auto* n = std::get_if<int64_t>(&id)) {
        const std::string s = std::to_string(*n);
        return std::u16string(s.begin(), s.end());
    }
    return std::get<std::u16string>(id);
}

std::u16string DecimalText(int value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

// Values of the same kind are compared directly; a number against a text is compared as text, so 5
// does not equal u"05".
bool ItemIDEquals(const TZuItemID& a, const TZuItemID& b) {
    const bool aNull = std::holds_alternative<std::monostate>(a);
    const bool bNull = std::holds_alternative<std::monostate>(b);
    if (aNull || bNull) return aNull == bNull;
    if (a.index() == b.index()) return a == b;
    return IDText(a) == IDText(b);
}

void ListError(const char16_t* message, int value) {
    std::u16string text = message;
    const size_t at = text.find(u"%d");
    // Only the first "%d" is replaced. A message without one is raised unchanged, which is why
    // callers may leave the value out.
    if (at != std::u16string::npos) text.replace(at, 2, DecimalText(value));
    throw platform::EListError(text);
}

// ---- TCustomZuComboBoxStrings

TCustomZuComboBoxStrings::TCustomZuComboBoxStrings(TZuComboBoxStringsOwner* owner)
    : FParentZuComboBox(owner) {}

TCustomZuComboBoxStrings::~TCustomZuComboBoxStrings() {
    // No event and no owner method is called from here. FreeObject tests FOwnsObject again and
    // skips null objects and an unset ObjectDeleter.
    if (FOwnsObject)
        for (TZuStringItem& item : FList) FreeObject(item.FObject);
}

void TCustomZuComboBoxStrings::FreeObject(void* object) {
    if (FOwnsObject && object && ObjectDeleter) ObjectDeleter(object);
}

// ListError does not return, so the code after this call can index FList without another test.
void TCustomZuComboBoxStrings::CheckIndex(int index) const {
    if (index < 0 || index >= FCount) ListError(SListIndexError, index);
}

TZuStringItem& TCustomZuComboBoxStrings::At(int index) {
    CheckIndex(index);
    return FList[index];
}

const TZuStringItem& TCustomZuComboBoxStrings::Item(int index) const {
    CheckIndex(index);
    return FList[index];
}

// ---- Change notification

void TCustomZuComboBoxStrings::Changing() {
    if (FUpdateCount == 0 && OnChanging) OnChanging(*this);
}

void TCustomZuComboBoxStrings::Changed() {
    // Inside an update block nothing is sent; EndUpdate calls this again once the count is back at
    // zero. OnChange handlers run before the owner rebuilds its filtered list.
    if (FUpdateCount != 0) return;
    if (OnChange) OnChange(*this);
    if (FParentZuComboBox) FParentZuComboBox->ItemsChanged();
}

void TCustomZuComboBoxStrings::BeginUpdate() {
    // Changing is silent while the count is above zero, so it has to run before the increment.
    if (FUpdateCount == 0) Changing();
    ++FUpdateCount;
}

void TCustomZuComboBoxStrings::EndUpdate() {
    // A surplus EndUpdate is ignored, which keeps the count from going negative.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Changed();
}

// ---- Capacity

void TCustomZuComboBoxStrings::Grow() {
    // From empty the capacity runs 4, 8, 12, 28, 44, 60, 76, 95: at 8 the step is still 4, and at
    // 76 it is 76 / 4 = 19.
    const int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    SetCapacity(FCapacity + delta);
}

void TCustomZuComboBoxStrings::SetCapacity(int value) {
    // FCount is never below zero, so this also stops a negative value before the cast to size_t. A
    // smaller value lowers FCapacity only, because reserve does not shrink the vector.
    if (value < FCount) ListError(SListCapacityError, value);
    FList.reserve(static_cast<size_t>(value));
    FCapacity = value;
}

// ---- Adding and inserting

int TCustomZuComboBoxStrings::Add(const std::u16string& s) {
    return AddIconIDObject(s, -1, TZuItemID{}, nullptr);
}

int TCustomZuComboBoxStrings::AddIcon(const std::u16string& s, int iconIndex) {
    return AddIconIDObject(s, iconIndex, TZuItemID{}, nullptr);
}

int TCustomZuComboBoxStrings::AddIconID(const std::u16string& s, int iconIndex,
                                        const TZuItemID& id) {
    return AddIconIDObject(s, iconIndex, id, nullptr);
}

int TCustomZuComboBoxStrings::AddObject(const std::u16string& s, void* object) {
    return AddIconIDObject(s, -1, TZuItemID{}, object);
}

int TCustomZuComboBoxStrings::AddIconObject(const std::u16string& s, int iconIndex, void* object) {
    return AddIconIDObject(s, iconIndex, TZuItemID{}, object);
}

int TCustomZuComboBoxStrings::AddIconIDObject(const std::u16string& s, int iconIndex,
                                              const TZuItemID& id, void* object) {
    int index = FCount;
    // Find overwrites index with the place that keeps the order; an unsorted list keeps FCount and
    // appends. With dupAccept an equal text goes in front of the ones already there. With
    // dupIgnore the new image, ID and object are not stored.
    if (FSorted && Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) ListError(SDuplicateString);
    }
    TZuStringItem item;
    item.FString = s;
    item.FObject = object;
    item.FIconIndex = iconIndex;
    item.FID = id;
    InsertItem(index, std::move(item));
    return index;
}

void TCustomZuComboBoxStrings::Insert(int index, const std::u16string& s) {
    InsertObject(index, s, nullptr);
}

void TCustomZuComboBoxStrings::InsertObject(int index, const std::u16string& s, void* object) {
    if (FSorted) ListError(SSortedListError);
    if (index < 0 || index > FCount) ListError(SListIndexError, index);
    TZuStringItem item;
    item.FString = s;
    item.FObject = object;
    InsertItem(index, std::move(item));
}

// The index must be within 0..FCount, which the callers ensure. The owner shifts its references
// before Changed runs, so change handlers and the rebuilt filter see indexes that fit the new
// list.
void TCustomZuComboBoxStrings::InsertItem(int index, TZuStringItem item) {
    Changing();
    if (FCount == FCapacity) Grow();
    FList.insert(FList.begin() + index, std::move(item));
    ++FCount;
    if (FParentZuComboBox) FParentZuComboBox->ItemInserted(index);
    Changed();
}

// ---- Deleting

void TCustomZuComboBoxStrings::Delete(int index) {
    // Codes of -10 and below are turned into an item index by the owner; without an owner or a
    // matching item nothing happens. Values from -1 to -9 go on to CheckIndex and raise the error.
    if (index <= -10) {
        index = FParentZuComboBox ? FParentZuComboBox->LastUsedItemOfCode(index) : -1;
        if (index < 0) return;
    }
    CheckIndex(index);
    BeginUpdate();
    // The pointer is saved because erase destroys the record. The object is freed only when the
    // list no longer holds it.
    void* object = FList[index].FObject;
    FList.erase(FList.begin() + index);
    --FCount;
    FreeObject(object);
    if (FParentZuComboBox) FParentZuComboBox->ItemDeleted(index);
    EndUpdate();
}

void TCustomZuComboBoxStrings::Clear() {
    BeginUpdate();
    TZuStringItemList old;
    // The records are moved out first, so an ObjectDeleter that looks at the list finds it empty
    // with a count of zero.
    old.swap(FList);
    FCount = 0;
    FCapacity = 0;
    for (TZuStringItem& item : old) FreeObject(item.FObject);
    if (FParentZuComboBox) FParentZuComboBox->ItemsCleared();
    EndUpdate();
}

void TCustomZuComboBoxStrings::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FList[index1], FList[index2]);
    Changed();
}

// ---- Assigning

void TCustomZuComboBoxStrings::Assign(const TCustomZuComboBoxStrings& source) {
    // Clear would empty the source if it were this list.
    if (&source == this) return;
    BeginUpdate();
    Clear();
    // The fields are written directly, since the setters would sort. The ownership flag and the
    // deleter are not taken from the source.
    FCaseSensitive = source.FCaseSensitive;
    FDuplicates = source.FDuplicates;
    FSorted = source.FSorted;
    // The source is in a valid order for these settings already: its records are taken whole.
    FList = source.FList;
    FCount = source.FCount;
    FCapacity = FCount;
    EndUpdate();
}

void TCustomZuComboBoxStrings::Assign(const std::vector<std::u16string>& texts) {
    BeginUpdate();
    Clear();
    // Add applies the current sorting and duplicate rules, so the count may end below the number
    // of texts.
    for (const std::u16string& t : texts) Add(t);
    EndUpdate();
}

// ---- Order and search

int TCustomZuComboBoxStrings::CompareStrings(const std::u16string& a,
                                             const std::u16string& b) const {
    return CompareItemTexts(a, b, FCaseSensitive);
}

// The list must be in CompareStrings order. Looking for "d" in a, c, e: mid 1 is less, so lo
// becomes 2; mid 2 is greater, so hi becomes 1; the result is false with insertion point 2.
bool TCustomZuComboBoxStrings::Find(const std::u16string& s, int& index) const {
    bool found = false;
    int lo = 0, hi = FCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FList[mid].FString, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Unless duplicates are accepted, one hit is enough: lo = mid is now above hi and
                // ends the loop. With dupAccept the search goes on to the left until it reaches
                // the first equal item.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TCustomZuComboBoxStrings::IndexOf(const std::u16string& s) const {
    if (FSorted) {
        int index = -1;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < FCount; ++i)
        if (CompareStrings(FList[i].FString, s) == 0) return i;
    return -1;
}

// A Null id equals the ID of an item without one, so it finds the last such item.
int TCustomZuComboBoxStrings::IndexOfID(const TZuItemID& id) const {
    for (int i = FCount - 1; i >= 0; --i)
        if (ItemIDEquals(FList[i].FID, id)) return i;
    return -1;
}

void TCustomZuComboBoxStrings::QuickSort(int l, int r, const TCompare& compare) {
    // The platform list's quick sort: middle element as pivot, recursion on the left part.
    while (l < r) {
        int i = l, j = r;
        int p = (l + r) / 2;
        while (i <= j) {
            while (compare(*this, i, p) < 0) ++i;
            while (compare(*this, j, p) > 0) --j;
            if (i <= j) {
                if (i != j) std::swap(FList[i], FList[j]);
                // The comparison takes indexes, not values, so p has to follow the pivot record
                // when a swap moves it. Otherwise the rest of the pass would compare against
                // another item.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        }
        if (l < j) QuickSort(l, j, compare);
        l = i;
    }
}

void TCustomZuComboBoxStrings::CustomSort(const TCompare& compare) {
    // A sorted list is left alone without an error, since another order would break Find. The
    // owner resolves its references after the last swap and before the change event.
    if (FSorted || FCount < 2) return;
    Changing();
    QuickSort(0, FCount - 1, compare);
    if (FParentZuComboBox) FParentZuComboBox->ItemsSorted();
    Changed();
}

void TCustomZuComboBoxStrings::Sort() {
    CustomSort([](const TCustomZuComboBoxStrings& list, int a, int b) {
        return list.CompareStrings(list.FList[a].FString, list.FList[b].FString);
    });
}

void TCustomZuComboBoxStrings::SetSorted(bool value) {
    if (FSorted == value) return;
    // Sorting comes before the flag, because CustomSort returns at once when FSorted is set.
    // Turning the flag off keeps the present order.
    if (value) Sort();
    FSorted = value;
}

void TCustomZuComboBoxStrings::SetCaseSensitive(bool value) {
    if (FCaseSensitive == value) return;
    FCaseSensitive = value;
    if (FSorted) {
        // The flag is dropped for a moment so that Sort is not refused; the old order may be wrong
        // under the new comparison.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

// ---- The line format

std::u16string TCustomZuComboBoxStrings::Text() const {
    std::u16string text;
    for (const TZuStringItem& item : FList) {
        text += item.FString;
        if (item.FIconIndex >= 0) {
            text += u'|';
            text += DecimalText(item.FIconIndex);
        }
        text += u"\r\n";
    }
    return text;
}

// For "a|2" CR LF "b" the first line ends at 3 and gives text "a" with image 2; both break
// characters are skipped, so the next line starts at 5 and gives "b" with image -1.
void TCustomZuComboBoxStrings::SetText(const std::u16string& text) {
    BeginUpdate();
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        const std::u16string line = text.substr(start, end - start);
        const size_t bar = line.find(u'|');
        if (bar == std::u16string::npos)
            AddIcon(line, -1);
        else
            AddIcon(line.substr(0, bar), platform::StrToIntDef(line.substr(bar + 1), -1));
        if (end < text.size() && text[end] == u'\r') ++end;
        if (end < text.size() && text[end] == u'\n') ++end;
        start = end;
    }
    EndUpdate();
}

// ---- Per-item accessors

const std::u16string& TCustomZuComboBoxStrings::Strings(int index) const {
    return Item(index).FString;
}

void TCustomZuComboBoxStrings::SetStrings(int index, const std::u16string& s) {
    // A new text could leave its sorted place, and Find would then miss items.
    if (FSorted) ListError(SSortedListError);
    CheckIndex(index);
    Changing();
    FList[index].FString = s;
    Changed();
}

void* TCustomZuComboBoxStrings::Objects(int index) const {
    return Item(index).FObject;
}

void TCustomZuComboBoxStrings::SetObjects(int index, void* object) {
    CheckIndex(index);
    Changing();
    FList[index].FObject = object;
    Changed();
}

int TCustomZuComboBoxStrings::IconIndex(int index) const {
    return Item(index).FIconIndex;
}
// This setter and those below write the record without Changing or Changed, so neither the
// handlers nor the owner hear of it.
void TCustomZuComboBoxStrings::SetIconIndex(int index, int value) {
    At(index).FIconIndex = value;
}
const TZuItemID& TCustomZuComboBoxStrings::ID(int index) const {
    return Item(index).FID;
}
void TCustomZuComboBoxStrings::SetID(int index, const TZuItemID& value) {
    At(index).FID = value;
}
bool TCustomZuComboBoxStrings::ItemDisabled(int index) const {
    return Item(index).FDisabled;
}
void TCustomZuComboBoxStrings::SetItemDisabled(int index, bool value) {
    At(index).FDisabled = value;
}
int TCustomZuComboBoxStrings::ItemTag(int index) const {
    return Item(index).FTag;
}
void TCustomZuComboBoxStrings::SetItemTag(int index, int value) {
    At(index).FTag = value;
}
platform::Color TCustomZuComboBoxStrings::ItemFontColor(int index) const {
    return Item(index).FFontColor;
}
void TCustomZuComboBoxStrings::SetItemFontColor(int index, platform::Color value) {
    At(index).FFontColor = value;
}
platform::Color TCustomZuComboBoxStrings::ItemColor(int index) const {
    return Item(index).FColor;
}
void TCustomZuComboBoxStrings::SetItemColor(int index, platform::Color value) {
    At(index).FColor = value;
}
int TCustomZuComboBoxStrings::ItemIndent(int index) const {
    return Item(index).FIndent;
}
void TCustomZuComboBoxStrings::SetItemIndent(int index, int value) {
    At(index).FIndent = value;
}
const std::u16string& TCustomZuComboBoxStrings::ItemHint(int index) const {
    return Item(index).FHint;
}
void TCustomZuComboBoxStrings::SetItemHint(int index, const std::u16string& value) {
    At(index).FHint = value;
}
bool TCustomZuComboBoxStrings::ItemChecked(int index) const {
    return Item(index).FChecked;
}
void TCustomZuComboBoxStrings::SetItemChecked(int index, bool value) {
    At(index).FChecked = value;
}
bool TCustomZuComboBoxStrings::ItemHTML(int index) const {
    return Item(index).FHTML;
}
void TCustomZuComboBoxStrings::SetItemHTML(int index, bool value) {
    At(index).FHTML = value;
}

// ---- Files

std::u16string DecodeItemsFile(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    const bool le = n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool be = n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (le || be) {
        std::u16string text;
        text.reserve(n / 2);
        for (size_t i = 2; i + 1 < n; i += 2) {
            const unsigned lo = le ? bytes[i] : bytes[i + 1], hi = le ? bytes[i + 1] : bytes[i];
            text.push_back(static_cast<char16_t>(lo | hi << 8));
        }
        return text;
    }
    const bool mark = n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const size_t from = mark ? 3 : 0;
    return platform::Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + from, n - from));
}

std::vector<uint8_t> EncodeItemsFile(const std::u16string& text) {
    // Sized once and filled (an insert after the mark made GCC 12 warn of bounds at -O2).
    static constexpr uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
    const std::string utf8 = platform::Utf16ToUtf8(text);
    std::vector<uint8_t> bytes(sizeof kMark + utf8.size());
    std::copy(std::begin(kMark), std::end(kMark), bytes.begin());
    std::copy(utf8.begin(), utf8.end(), bytes.begin() + sizeof kMark);
    return bytes;
}

void TCustomZuComboBoxStrings::LoadFromFile(const std::u16string& path) {
    SetText(DecodeItemsFile(platform::ReadFileBytes(path, kMaxItemsFileBytes)));
}

void TCustomZuComboBoxStrings::SaveToFile(const std::u16string& path) const {
    platform::WriteFileBytes(path, EncodeItemsFile(Text()));
}

}  // namespace zu
