/*
 * Keeps the open tags as a stack of items and computes the style that results from them. Each item
 * changes a running TStyleInfoRec in its UpdateStyle and the stack caches the record after every
 * item, so a change costs a recomputation from the lowest affected item upwards. Changes do not
 * recompute at once: they record a position in FObjList, and the next TStyleStack::UpdateStyle
 * picks it up. FByName finds the innermost item of a tag name and must stay in step with the list.
 */
#include "toolkit/htmltext/StyleStack.h"

#include <algorithm>

#include "toolkit/htmltext/HtmlTables.h"

namespace htmltext {

namespace {

struct THeading {
    double factor, margin;
};
// Indexed by heading level minus one; the factor applies to the base height, not to the height of
// the surrounding text.
constexpr THeading kHeadings[6] = {{2, 0.692474}, {1.5, 0.866665},    {1.125, 1.101959},
                                   {1, 1.329169}, {0.8125, 2.012118}, {0.625, 2.777778}};

constexpr double kSizeFactors[7] = {0.625, 0.8125, 1, 1.125, 1.5, 2, 3};

// Finds the first size class whose factor is not below the current ratio: height 20 on base 10
// gives 2, hence class 6. Ratios above 2 give class 7, and a base of 0 counts as ratio 1, class 3,
// which also avoids the division.
int SizeClassOf(int height, int baseHeight) {
    double r = baseHeight == 0 ? 1.0 : double(height) / double(baseHeight);
    for (int c = 0; c < 6; ++c)
        if (r <= kSizeFactors[c]) return c + 1;
    return 7;
}

bool IsHeading(std::u16string_view name) {
    return name.size() == 2 && name[0] == u'H' && name[1] >= u'1' && name[1] <= u'6';
}

}  // namespace

// --- items ---

bool TStyleStackItem::TopMarginWasUsed(bool) {
    FTopMarginWasUsed = true;
    return false;
}

// Records the position and leaves the work to the next UpdateStyle. FListHolder is set once the
// item is in the list; before that there is nothing to invalidate.
void TStyleStackItem::InvalidateFromHere() {
    auto* item = static_cast<TStyleStack::TList::Item*>(FListHolder);
    if (item) FOwner->FObjList.XSaveMinimalPosition(item->position);
}

// Starts from a fresh record, as this item lies at the bottom and nothing beneath it may show
// through. FontBaseHeight set here is the reference for headings and FONT sizes above.
void TStyleStackItemInitialState::UpdateStyle(platform::Color, TStyleInfoRec& rec) {
    rec = TStyleInfoRec{};
    rec.FontName = FInitFontName;
    rec.FontHeight = FInitFontHeight;
    rec.FontColor = FInitFontColor;
    rec.FontStyle = FInitFontStyle;
    rec.FontBaseHeight = FInitBaseHeight;
}

bool TStyleStackItemBlock::TopMarginWasUsed(bool doInvalidate) {
    FTopMarginWasUsed = true;
    if (doInvalidate) InvalidateFromHere();
    return true;
}

// Top margins of nested blocks add up until they are used, while the innermost bottom margin
// replaces the outer one. Moving the index from -2 to -1 makes the item one that
// LastMarginBottomIdx and its setter will stop at.
void TStyleStackItemBlock::ApplyMargins(TStyleInfoRec& rec, double top, double bottom) {
    if (FLastMarginBottomIdx == -2) FLastMarginBottomIdx = -1;
    if (!FTopMarginWasUsed) rec.MarginTopQEM += top;
    rec.MarginBottomEM = bottom;
}

void TStyleStackItemTagH16::UpdateStyle(platform::Color, TStyleInfoRec& rec) {
    const THeading& h = kHeadings[std::clamp(FLevel, 1, 6) - 1];
    rec.FontStyle |= platform::fsBold;
    // With base height 12, level 1 gives 24 and level 3 gives 13.5, rounded to 14.
    rec.FontHeight = RoundHalfEven(rec.FontBaseHeight * h.factor);
    ApplyMargins(rec, h.margin, h.margin);
}

void TStyleStackItemTagUL::UpdateStyle(platform::Color, TStyleInfoRec& rec) {
    // The level lives in the record, so UL and OL items beneath both count towards it, and an
    // item's bullet depends on how deep it is nested.
    ++rec.ListLevel;
    const char16_t* name = rec.ListLevel == 1   ? u"disc"
                           : rec.ListLevel == 2 ? u"circle"
                                                : u"square";
    TBullet b = *LookupBullet(name);
    rec.ListCharNum = b.ch;
    rec.ListCharNumRelFontSize = b.relSize;
    // The outermost list alone brings margins; an inner one still takes part in the bottom margin
    // index.
    if (rec.ListLevel == 1)
        ApplyMargins(rec, 1, 1);
    else if (FLastMarginBottomIdx == -2)
        FLastMarginBottomIdx = -1;
}

void TStyleStackItemTagOL::UpdateStyle(platform::Color, TStyleInfoRec& rec) {
    ++rec.ListLevel;
    // Stored negative to tell a number from a bullet character, which is positive: start 5 gives
    // -5. A start below 1 counts as 1.
    rec.ListCharNum = -std::max(1, FStartNumber);
    rec.ListCharNumRelFontSize = 1;
    if (rec.ListLevel == 1)
        ApplyMargins(rec, 1, 1);
    else if (FLastMarginBottomIdx == -2)
        FLastMarginBottomIdx = -1;
}

// Start values below 1 are raised first, so 0 is followed by 2, matching the 1 shown before it. At
// the largest int the number stays put instead of overflowing. The cached record holds the old
// number, hence the invalidation.
bool TStyleStackItemTagOL::GoToNextItemNumber() {
    FStartNumber = std::max(1, FStartNumber);
    if (FStartNumber < 2147483647) ++FStartNumber;
    InvalidateFromHere();
    return true;
}

void TStyleStackItemTagSUB::UpdateStyle(platform::Color, TStyleInfoRec& rec) {
    // Offsets of nested items add up, and each one shrinks the height it finds: 12 becomes 9.96,
    // rounded to 10.
    rec.SubSupYOffs += RoundHalfEven(FSubSupYOffsAdd);
    rec.FontHeight = RoundHalfEven(rec.FontHeight * 0.83);
}

// Reads the attributes once, so that UpdateStyle can be repeated cheaply. A missing attribute
// leaves that part of the style inherited, whereas an unknown colour name is present and gives
// black.
TStyleStackItemTagFONT::TStyleStackItemTagFONT(TStyleStack* owner, const TTagParams& params)
    : TStyleStackItem(owner) {
    if (const auto* color = params.Value(u"color")) {
        FHasColor = true;
        FColor = ParseColorValue(*color);
    }
    if (const auto* size = params.Value(u"size")) {
        FHasSize = true;
        if (!size->empty() && ((*size)[0] == u'+' || (*size)[0] == u'-')) {
            // The sign is cut off and kept apart, and the step is held within 1 to 7: "+2" gives
            // 2, and "+" alone or "-x" still counts as one step.
            int n = std::min(7, std::max(1, StrToIntDef(std::u16string_view(*size).substr(1), 0)));
            FFontSizeInfo = (*size)[0] == u'-' ? -n : n;
            FFontSizeInfoIsAbsolute = false;
        } else {
            // Text that is not a number falls back to class 4; numbers outside 1 to 7 are clamped
            // in UpdateStyle.
            FFontSizeInfo = StrToIntDef(*size, 4);
            FFontSizeInfoIsAbsolute = true;
        }
    }
}

void TStyleStackItemTagFONT::UpdateStyle(platform::Color, TStyleInfoRec& rec) {
    if (FHasColor) rec.FontColor = FColor;
    if (FHasSize) {
        // A relative size steps from the class of the current height: at height and base 12, "+1"
        // goes from class 3 to 4, and 12 * 1.125 = 13.5 rounds to 14.
        long long cls = FFontSizeInfoIsAbsolute
                            ? FFontSizeInfo
                            : SizeClassOf(rec.FontHeight, rec.FontBaseHeight) + FFontSizeInfo;
        cls = std::clamp<long long>(cls, 1, 7);
        rec.FontHeight = RoundHalfEven(rec.FontBaseHeight * kSizeFactors[cls - 1]);
    }
}

// Overrides a colour set beneath it, while a FONT opened inside the link is applied later and
// overrides this one.
void TStyleStackItemTagA::UpdateStyle(platform::Color anchorColor, TStyleInfoRec& rec) {
    rec.FontStyle |= platform::fsUnderline;
    rec.FontColor = anchorColor;
    rec.URLStr = FURLStr;
}

// --- stack ---

TStyleStack::TStyleStack(std::u16string fontName, int fontHeight, platform::Color fontColor,
                         platform::FontStyles fontStyle, int fontBaseHeight) {
    // The base item is not entered in FByName, so no end tag can remove it.
    auto bottom = std::make_unique<TStyleStackItemInitialState>(
        this, std::move(fontName), fontHeight, fontColor, fontStyle, fontBaseHeight);
    auto* item = FObjList.AddObject(u"", std::move(bottom));
    item->obj->FListHolder = item;
}

// styleNeeded is set for the two tags whose items are built from the text metrics given to
// MakeStartOfTag.
void TStyleStack::TestStartOfTag(std::u16string_view tagName, bool& styleNeeded,
                                 bool& wasSpace) const {
    styleNeeded = tagName == u"SUB" || tagName == u"SUP";
    wasSpace = tagName == u"UL" || tagName == u"OL" || tagName == u"BR";
}

void TStyleStack::Push(std::u16string_view name, std::unique_ptr<TStyleStackItem> obj) {
    std::u16string key(name);
    // The base item counts towards the limit. An item over it is dropped but counted by name, so
    // that its end tag does not close an outer item of the same name.
    if (FObjList.Count() >= kMaxDepth) {
        ++FIgnored[key];
        return;
    }
    auto* item = FObjList.AddObject(key, std::move(obj));
    item->obj->FListHolder = item;
    FByName[key].push_back(item);
}

// Tag names are compared in capitals and attribute names in small letters, so both must arrive
// that way. A name not listed pushes nothing, and its end tag then finds nothing to close.
void TStyleStack::MakeStartOfTag(const TTagParams& params, std::u16string_view tagName,
                                 const platform::TextMetrics* tm) {
    const std::u16string_view n = tagName;
    if (n == u"B")
        Push(n, std::make_unique<TStyleStackItemTagB>(this));
    else if (n == u"STRONG")
        Push(n, std::make_unique<TStyleStackItemTagSTRONG>(this));
    else if (n == u"I")
        Push(n, std::make_unique<TStyleStackItemTagI>(this));
    else if (n == u"EM")
        Push(n, std::make_unique<TStyleStackItemTagEM>(this));
    else if (n == u"U")
        Push(n, std::make_unique<TStyleStackItemTagU>(this));
    else if (n == u"STRIKE")
        Push(n, std::make_unique<TStyleStackItemTagStrike>(this));
    else if (n == u"XCONTEXTOFIMGLIST2X")
        Push(n, std::make_unique<TStyleStackItemTagXCONTEXTOFIMGLIST2X>(this));
    else if (n == u"P")
        Push(n, std::make_unique<TStyleStackItemTagP>(this));
    else if (IsHeading(n))
        Push(n, std::make_unique<TStyleStackItemTagH16>(this, n[1] - u'0'));
    else if (n == u"UL")
        Push(n, std::make_unique<TStyleStackItemTagUL>(this));
    else if (n == u"OL") {
        const auto* start = params.Value(u"start");
        Push(n, std::make_unique<TStyleStackItemTagOL>(this, start ? StrToIntDef(*start, 1) : 1));
    } else if (n == u"SUB")
        Push(n, std::make_unique<TStyleStackItemTagSUB>(this, tm ? 0.4 * tm->Descent : 0.0));
    else if (n == u"SUP")
        Push(n, std::make_unique<TStyleStackItemTagSUP>(this, tm ? -(0.4 * tm->Ascent) - 1 : -1.0));
    else if (n == u"FONT")
        Push(n, std::make_unique<TStyleStackItemTagFONT>(this, params));
    else if (n == u"A") {
        const auto* href = params.Value(u"href");
        Push(n, std::make_unique<TStyleStackItemTagA>(this, href ? *href : std::u16string()));
    }
}

// Tags may close out of order: in B, I, end of B, the B item is taken out from under I, which
// stays and is recomputed on what lay below B.
void TStyleStack::MakeEndOfTag(std::u16string_view tagName) {
    std::u16string key(tagName);
    // Dropped items are matched first, as they were opened after the kept ones that filled the
    // stack.
    if (auto ig = FIgnored.find(key); ig != FIgnored.end() && ig->second > 0) {
        --ig->second;  // the end of an item that was not kept
        return;
    }
    auto it = FByName.find(key);
    if (it == FByName.end() || it->second.empty()) return;
    TList::Item* item = it->second.back();
    it->second.pop_back();
    // The neighbour must be noted before the item is unlinked; the items above still hold cached
    // records that include its effect.
    if (item->next)
        FObjList.XSaveMinimalPosition(item->next->position);
    else if (item->prev)
        FObjList.XSaveMinimalPosition(item->prev->position);
    FObjList.GotoItem(item);
    FObjList.DeleteAkt();
}

void TStyleStack::UpdateStyle(bool& styleChanged, platform::Color anchorColor, TStyleInfoRec& rec) {
    // Find the lowest item to apply: everything from the remembered position and every item whose
    // cache is not valid (the items pushed since the last computation).
    const bool saved = FObjList.HasSavedMinimalPosition();
    const int64_t minimal = FObjList.SavedMinimalPosition();
    TList::Item* start = nullptr;
    for (TList::Item* i = FObjList.Last(); i; i = i->prev) {
        // Walking down from the top, the first item that is both cached and below the remembered
        // position ends the search, as its record already includes everything beneath it.
        if (i->obj->FTempIsOK && !(saved && i->position >= minimal)) break;
        start = i;
    }
    if (start) {
        // Resuming from the record of the item below avoids applying the lower items again.
        if (start->prev)
            rec = start->prev->obj->FTempStyleInfoRec;
        else
            rec = TStyleInfoRec{};
        for (TList::Item* i = start; i; i = i->next) {
            i->obj->UpdateStyle(anchorColor, rec);
            i->obj->FTempStyleInfoRec = rec;
            i->obj->FTempIsOK = true;
        }
    } else if (FObjList.Last()) {
        rec = FObjList.Last()->obj->FTempStyleInfoRec;
    }
    FObjList.ResetSavedMinimalPosition();

    // The first call after construction or Clear reports a change. List level and list character
    // are not compared, so a change in those alone does not set styleChanged.
    styleChanged = !FHasLast || rec.FontName != FLastFontName ||
                   rec.FontHeight != FLastFontHeight || rec.FontColor != FLastFontColor ||
                   rec.FontStyle != FLastFontStyle || rec.SubSupYOffs != FLastSubSupYOffs ||
                   rec.URLStr != FLastURLStr || rec.MarginTopQEM != FMarginTopQEM ||
                   rec.MarginBottomEM != FMarginBottomEM || rec.ImgListIndex != FImgListIndex ||
                   rec.Strike != FStrike;
    FHasLast = true;
    FLastFontName = rec.FontName;
    FLastFontHeight = rec.FontHeight;
    FLastFontColor = rec.FontColor;
    FLastFontStyle = rec.FontStyle;
    FLastSubSupYOffs = rec.SubSupYOffs;
    FLastURLStr = rec.URLStr;
    FMarginTopQEM = rec.MarginTopQEM;
    FMarginBottomEM = rec.MarginBottomEM;
    FImgListIndex = rec.ImgListIndex;
    FStrike = rec.Strike;
    FFontBaseHeight = rec.FontBaseHeight;
}

// Goes from the bottom to the first block, which invalidates from its position upwards; the items
// above are covered by that and are just marked.
void TStyleStack::TopMarginWasUsed() {
    TList::Item* i = FObjList.First();
    for (; i; i = i->next)
        if (i->obj->TopMarginWasUsed(true)) break;
    if (!i) return;
    for (i = i->next; i; i = i->next) i->obj->TopMarginWasUsed(false);
}

// Asks from the top down, so the innermost item that accepts is advanced; false means none did.
bool TStyleStack::GoToNextItemNumber() {
    for (TList::Item* i = FObjList.Last(); i; i = i->prev)
        if (i->obj->GoToNextItemNumber()) return true;
    return false;
}

// Reads from the innermost item with an index of at least -1, the same one SetLastMarginBottomIdx
// writes to; -1 is also the answer when there is none.
int TStyleStack::LastMarginBottomIdx() const {
    for (TList::Item* i = FObjList.Last(); i; i = i->prev)
        if (i->obj->FLastMarginBottomIdx >= -1) return i->obj->FLastMarginBottomIdx;
    return -1;
}

void TStyleStack::SetLastMarginBottomIdx(int idx) {
    for (TList::Item* i = FObjList.Last(); i; i = i->prev)
        if (i->obj->FLastMarginBottomIdx >= -1) {
            i->obj->FLastMarginBottomIdx = idx;
            return;
        }
}

// Goes back to the base item for a new text. The last reported style is kept, so the next
// UpdateStyle still compares against it.
void TStyleStack::ClearAddedStyles() {
    while (FObjList.Count() > 1) {
        FObjList.GotoLast();
        FObjList.DeleteAkt();
    }
    FByName.clear();
    FIgnored.clear();
    if (FObjList.First()) FObjList.XSaveMinimalPosition(FObjList.First()->position);
}

// Removes the base item as well and forgets the last style; with the list empty, UpdateStyle
// leaves the caller's record as it was.
void TStyleStack::Clear() {
    FObjList.Clear();
    FByName.clear();
    FIgnored.clear();
    FHasLast = false;
}

}  // namespace htmltext
