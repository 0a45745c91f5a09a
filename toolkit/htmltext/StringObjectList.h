#pragma once
// A doubly linked list of named objects with a cursor, as the style stack keeps its items. Every
// item has a running position number; the list remembers the lowest position that was marked as
// changed. A deleted item lives until the next deletion, so a cursor that stood on it can still
// move on to its neighbours.

#include <cstdint>
#include <memory>
#include <string>

namespace htmltext {

template <class T>
class TStringObjectList {
public:
    struct Item {
        Item* prev = nullptr;
        Item* next = nullptr;
        int64_t position = 0;
        std::u16string name;
        std::unique_ptr<T> obj;
    };

    TStringObjectList() = default;
    TStringObjectList(const TStringObjectList&) = delete;
    TStringObjectList& operator=(const TStringObjectList&) = delete;
    ~TStringObjectList() { Clear(); }

    Item* AddObject(std::u16string name, std::unique_ptr<T> obj) {
        auto* item = new Item;
        item->name = std::move(name);
        item->obj = std::move(obj);
        item->position = FNextPosition++;
        item->prev = FLast;
        if (FLast)
            FLast->next = item;
        else
            FFirst = item;
        FLast = item;
        FAkt = item;
        ++FCount;
        return item;
    }

    bool GotoFirst() { return (FAkt = FFirst) != nullptr; }
    bool GotoLast() { return (FAkt = FLast) != nullptr; }
    bool GotoNext() { return FAkt && (FAkt = FAkt->next) != nullptr; }
    bool GotoPrev() { return FAkt && (FAkt = FAkt->prev) != nullptr; }
    void GotoItem(Item* item) { FAkt = item; }
    Item* Akt() const { return FAkt; }
    const std::u16string& AktName() const { return FAkt->name; }
    T* AktObj() const { return FAkt ? FAkt->obj.get() : nullptr; }
    Item* First() const { return FFirst; }
    Item* Last() const { return FLast; }
    size_t Count() const { return FCount; }

    // Unlinks the current item; the cursor stays on it until it moves.
    void DeleteAkt() {
        Item* item = FAkt;
        if (!item) return;
        if (item->prev)
            item->prev->next = item->next;
        else
            FFirst = item->next;
        if (item->next)
            item->next->prev = item->prev;
        else
            FLast = item->prev;
        --FCount;
        FDeleted.reset(item);  // frees the item deleted before
    }

    void AktSaveMinimalPosition() {
        if (FAkt) XSaveMinimalPosition(FAkt->position);
    }
    void XSaveMinimalPosition(int64_t position) {
        if (!FHasSaved || position < FSavedMinimal) FSavedMinimal = position;
        FHasSaved = true;
    }
    bool HasSavedMinimalPosition() const { return FHasSaved; }
    int64_t SavedMinimalPosition() const { return FSavedMinimal; }
    // Moves to the lowest item at or above the remembered position.
    bool GotoSavedMinimalPosition() {
        if (!FHasSaved) return false;
        Item* found = nullptr;
        for (Item* i = FLast; i && i->position >= FSavedMinimal; i = i->prev) found = i;
        FAkt = found;
        return found != nullptr;
    }
    void ResetSavedMinimalPosition() { FHasSaved = false; }

    void Clear() {
        for (Item* i = FFirst; i;) {
            Item* next = i->next;
            delete i;
            i = next;
        }
        FFirst = FLast = FAkt = nullptr;
        FCount = 0;
        FDeleted.reset();
        FHasSaved = false;
    }

private:
    Item* FFirst = nullptr;
    Item* FLast = nullptr;
    Item* FAkt = nullptr;
    std::unique_ptr<Item> FDeleted;
    size_t FCount = 0;
    int64_t FNextPosition = 0;
    int64_t FSavedMinimal = 0;
    bool FHasSaved = false;
};

}  // namespace htmltext
