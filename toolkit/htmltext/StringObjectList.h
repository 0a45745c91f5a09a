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
        item->position = nextPosition_++;
        item->prev = last_;
        if (last_)
            last_->next = item;
        else
            first_ = item;
        last_ = item;
        akt_ = item;
        ++count_;
        return item;
    }

    bool GotoFirst() { return (akt_ = first_) != nullptr; }
    bool GotoLast() { return (akt_ = last_) != nullptr; }
    bool GotoNext() { return akt_ && (akt_ = akt_->next) != nullptr; }
    bool GotoPrev() { return akt_ && (akt_ = akt_->prev) != nullptr; }
    void GotoItem(Item* item) { akt_ = item; }
    Item* Akt() const { return akt_; }
    const std::u16string& AktName() const { return akt_->name; }
    T* AktObj() const { return akt_ ? akt_->obj.get() : nullptr; }
    Item* First() const { return first_; }
    Item* Last() const { return last_; }
    size_t Count() const { return count_; }

    // Unlinks the current item; the cursor stays on it until it moves.
    void DeleteAkt() {
        Item* item = akt_;
        if (!item) return;
        if (item->prev)
            item->prev->next = item->next;
        else
            first_ = item->next;
        if (item->next)
            item->next->prev = item->prev;
        else
            last_ = item->prev;
        --count_;
        deleted_.reset(item);  // frees the item deleted before
    }

    void AktSaveMinimalPosition() {
        if (akt_) XSaveMinimalPosition(akt_->position);
    }
    void XSaveMinimalPosition(int64_t position) {
        if (!hasSaved_ || position < savedMinimal_) savedMinimal_ = position;
        hasSaved_ = true;
    }
    bool HasSavedMinimalPosition() const { return hasSaved_; }
    int64_t SavedMinimalPosition() const { return savedMinimal_; }
    // Moves to the lowest item at or above the remembered position.
    bool GotoSavedMinimalPosition() {
        if (!hasSaved_) return false;
        Item* found = nullptr;
        for (Item* i = last_; i && i->position >= savedMinimal_; i = i->prev) found = i;
        akt_ = found;
        return found != nullptr;
    }
    void ResetSavedMinimalPosition() { hasSaved_ = false; }

    void Clear() {
        for (Item* i = first_; i;) {
            Item* next = i->next;
            delete i;
            i = next;
        }
        first_ = last_ = akt_ = nullptr;
        count_ = 0;
        deleted_.reset();
        hasSaved_ = false;
    }

private:
    Item* first_ = nullptr;
    Item* last_ = nullptr;
    Item* akt_ = nullptr;
    std::unique_ptr<Item> deleted_;
    size_t count_ = 0;
    int64_t nextPosition_ = 0;
    int64_t savedMinimal_ = 0;
    bool hasSaved_ = false;
};

}  // namespace htmltext
