// Breaking the plain text into lines that fit the paint rectangle, one drawer per piece.

#include <algorithm>
#include <climits>

#include "toolkit/htmltext/HTMLTextString.h"

namespace htmltext {

namespace {
// Both separators belong to the piece they end but are left out of its measured width; a paragraph
// separator also opens a gap before the next line.
constexpr char16_t kLineSeparator = u'\u2028';
constexpr char16_t kParagraphSeparator = u'\u2029';
bool IsSeparator(char16_t c) {
    return c == kLineSeparator || c == kParagraphSeparator;
}
bool IsWhite(char16_t c) {
    return c == u' ' || c == u'\t';
}
}  // namespace

class TLayouter {
public:
    explicit TLayouter(THTMLTextString& t)
        : FTarget(t),
          FText(t.FPlainText),
          FLength(int(FText.size())),
          FWidth(t.FRect.Width()),
          FHeight(t.FRect.Height()),
          FCanvas(t.FEnv->Measurer()) {}

    void Run();

private:
    struct TLineEntry {
        THTDrawer* drawer;
    };

    const TStyleObj* StyleAt(int i) const { return FTarget.FStyleArray[i]; }
    int ParagraphLast(int pos) const;
    void Measure(const TStyleObj* st, int from, int measEnd, long long limit);
    int WidthOf(const TStyleObj* st, int from, int last);  // [from, last], separators excluded
    platform::Size ImageCell(const TStyleObj* st) const;
    THTDrawer* Commit(const TStyleObj* st, int from, int to, int width, int paintTo, bool ellipsis);
    void RemoveLastDrawer();
    void TruncateLineAt(int brk);
    void TrimTrailingSpaces();
    void ApplyEllipsis(const TStyleObj* st, int from, int to);
    int LineWidth() const;
    void FinishLine(bool paragraphEnd);
    void StartLine(int pos) {
        FLineStart = pos;
        FCurX = 0;
        FLine.clear();
        FLineEllipsis = false;
        FRemembered = nullptr;
    }

    THTMLTextString& FTarget;
    const std::u16string& FText;
    const int FLength;
    const int FWidth, FHeight;
    THTCanvas& FCanvas;

    std::vector<int> FCum;  // cumulative widths of the piece being laid out
    std::vector<int> FTmp;
    std::vector<THTDrawer*> FLine;
    int FLineStart = 0;
    int FCurX = 0;
    bool FLineEllipsis = false;
    THTDrawer* FRemembered = nullptr;  // the first piece after which "…" would no longer fit
    double FCurY = 0;
    double FPrevBottom = 0;
    int FPendingGap = 0;
    int FMaxWidth = 0;
    bool FFirstLineDone = false;
};

int TLayouter::ParagraphLast(int pos) const {
    const auto& starts = FTarget.FLineStartArray;
    auto it = std::upper_bound(starts.begin(), starts.end(), pos);
    return it == starts.end() ? FLength - 1 : *it - 1;
}

platform::Size TLayouter::ImageCell(const TStyleObj* st) const {
    switch (st->FImgMode) {
        case imImageList: {
            const THTImageList* list = FTarget.ListForContext(st->FImgListIndex);
            return list ? platform::Size{list->Width(), list->Height()} : platform::Size{};
        }
        case imSysImageListSmall:
            return FCanvas.SystemIconSize(false);
        case imSysImageListLarge:
            return FCanvas.SystemIconSize(true);
        default:
            return {};
    }
}

// Extends FCum (the cumulative widths of [from, measEnd)) in growing chunks until it covers the
// range or its width exceeds limit, so that a line never measures much more than it can hold.
void TLayouter::Measure(const TStyleObj* st, int from, int measEnd, long long limit) {
    const size_t total = size_t(std::max(0, measEnd - from));
    bool fontSet = false;
    while (FCum.size() < total) {
        if (!FCum.empty() && FCum.back() > limit) return;
        size_t chunk = std::max<size_t>(64, FCum.size());
        size_t b = from + FCum.size();
        size_t e = std::min<size_t>(measEnd, b + chunk);
        long long base = FCum.empty() ? 0 : FCum.back();
        if (st->FImgMode != imNone) {
            long long w = ImageCell(st).Cx;
            for (size_t k = b; k < e; ++k)
                FCum.push_back(
                    int(std::min<long long>(INT_MAX / 2, base + w * st->FMultiply * (k - b + 1))));
        } else {
            if (!fontSet) {
                FCanvas.SetFont(st->Font(true));
                fontSet = true;
            }
            FCanvas.MeasureText(std::u16string_view(FText).substr(b, e - b), FTmp);
            for (int w : FTmp)
                FCum.push_back(
                    int(std::min<long long>(INT_MAX / 2, base + (long long)w * st->FMultiply)));
        }
    }
}

int TLayouter::WidthOf(const TStyleObj* st, int from, int last) {
    while (last >= from && IsSeparator(FText[last])) --last;
    if (last < from) return 0;
    FCum.clear();
    Measure(st, from, last + 1, LLONG_MAX);
    return FCum.back();
}

THTDrawer* TLayouter::Commit(const TStyleObj* st, int from, int to, int width, int paintTo,
                             bool ellipsis) {
    std::unique_ptr<THTDrawer> d;
    switch (st->FImgMode) {
        case imImageList:
            d = std::make_unique<THTDrawerImageOfImageList>(&FTarget);
            break;
        case imSysImageListSmall:
            d = std::make_unique<THTDrawerImageOfSSYS>(&FTarget);
            break;
        case imSysImageListLarge:
            d = std::make_unique<THTDrawerImageOfLSYS>(&FTarget);
            break;
        default:
            d = std::make_unique<THTDrawerText>(&FTarget);
            break;
    }
    d->FIdxFrom = from;
    d->FIdxTo = to;
    d->FIdxPaintTo = paintTo;
    d->FSX = width;
    d->FSY = st->FImgMode == imNone ? st->FTM.Height : ImageCell(st).Cy;
    d->FZOrder = int(FTarget.FMainRectList.size());
    d->FAddEllipsis = ellipsis;
    if (st->FX.listItemStart) {
        d->FLineX = st->FListOdsazeniSize - width;  // a marker ends at its indentation
        FCurX += st->FListOdsazeniSize;
    } else {
        FCurX = std::max(FCurX, st->FListDataOdsazeniSize);
        d->FLineX = FCurX;
        FCurX += width;
    }
    if (ellipsis) FCurX += st->FEllipsisWidth;
    THTDrawer* raw = d.get();
    FTarget.FMainRectList.push_back(std::move(d));
    FLine.push_back(raw);
    return raw;
}

void TLayouter::RemoveLastDrawer() {
    if (FRemembered == FLine.back()) FRemembered = nullptr;
    FLine.pop_back();
    FTarget.FMainRectList.pop_back();
}

int TLayouter::LineWidth() const {
    int w = 0;
    for (THTDrawer* d : FLine) {
        int right = d->FLineX + d->FSX;
        if (d->FAddEllipsis) right += StyleAt(d->FIdxFrom)->FEllipsisWidth;
        w = std::max(w, right);
    }
    return w;
}

// The line ends after brk, which lies in an earlier piece: the pieces after it go, the piece that
// holds it is cut there.
void TLayouter::TruncateLineAt(int brk) {
    while (!FLine.empty() && FLine.back()->FIdxFrom > brk) RemoveLastDrawer();
    if (!FLine.empty()) {
        THTDrawer* d = FLine.back();
        if (d->FIdxTo > brk) {
            const TStyleObj* st = StyleAt(d->FIdxFrom);
            d->FIdxTo = d->FIdxPaintTo = brk;
            int width = WidthOf(st, d->FIdxFrom, brk);
            if (st->FX.listItemStart) d->FLineX += d->FSX - width;
            d->FSX = width;
        }
    }
    FCurX = LineWidth();
}

// The spaces at which a line wraps do not widen it.
void TLayouter::TrimTrailingSpaces() {
    for (auto it = FLine.rbegin(); it != FLine.rend(); ++it) {
        THTDrawer* d = *it;
        const TStyleObj* st = StyleAt(d->FIdxFrom);
        if (st->FImgMode != imNone) return;
        int q = d->FIdxTo;
        while (q >= d->FIdxFrom && (IsWhite(FText[q]) || IsSeparator(FText[q]))) --q;
        if (q == d->FIdxTo) return;
        if (q >= d->FIdxFrom) {
            d->FSX = WidthOf(st, d->FIdxFrom, q);
            return;
        }
        if (!st->FX.listItemStart) d->FSX = 0;
    }
}

void TLayouter::ApplyEllipsis(const TStyleObj* st, int from, int to) {
    FLineEllipsis = true;
    if (FRemembered) {
        // Cut the remembered piece so that "…" fits after it; what follows on the line goes.
        THTDrawer* r = FRemembered;
        while (FLine.back() != r) RemoveLastDrawer();
        const TStyleObj* rs = StyleAt(r->FIdxFrom);
        FCum.clear();
        int last = r->FIdxTo;
        while (last >= r->FIdxFrom && IsSeparator(FText[last])) --last;
        long long room = (long long)FWidth - r->FLineX - rs->FEllipsisWidth;
        Measure(rs, r->FIdxFrom, last + 1, room);
        int c = int(std::upper_bound(FCum.begin(), FCum.end(), room) - FCum.begin());
        r->FIdxPaintTo = r->FIdxFrom + c - 1;
        r->FSX = c > 0 ? FCum[c - 1] : 0;
        r->FAddEllipsis = true;
        FCurX = LineWidth();
        return;
    }
    // The current piece: FCum holds its measured prefix.
    long long room = (long long)FWidth - FCurX - st->FEllipsisWidth;
    int c = int(std::upper_bound(FCum.begin(), FCum.end(), room) - FCum.begin());
    if (c > 0) {
        Commit(st, from, to, FCum[c - 1], from + c - 1, true);
    } else if (!FLine.empty()) {
        FLine.back()->FAddEllipsis = true;
        FCurX = LineWidth();
    } else {
        Commit(st, from, to, 0, from - 1, true);  // the ellipsis alone
    }
}

void TLayouter::FinishLine(bool paragraphEnd) {
    if (FLine.empty()) return;
    int A = 0, D = 0;
    double T = 0, B = 0;
    for (THTDrawer* d : FLine) {
        const TStyleObj* st = StyleAt(d->FIdxFrom);
        int desc = st->FTM.Descent + st->FTM.ExternalLeading + std::max(0, st->FSubSupYOff);
        if (st->FImgMode != imNone) {
            A = std::max(A, st->FImgICOMode ? d->FSY - desc : d->FSY);
        } else {
            A = std::max(A, st->FTM.Ascent - std::min(0, st->FSubSupYOff));
        }
        D = std::max(D, desc);
        T = std::max(T, st->FMarginTop);
        B = std::max(B, st->FMarginBottom);
    }
    const int lw = LineWidth();
    int hstart = 0;
    if (FTarget.FHAlign == zu::afRight)
        hstart = FWidth - lw;
    else if (FTarget.FHAlign == zu::afCenter)
        hstart = (FWidth - lw) / 2;

    // Block alignment: pieces that begin with white space (not the first, not spaces trailing at
    // the end of the line) share the free room.
    std::vector<bool> stretch(FLine.size(), false);
    int gap = 0;
    if (FTarget.FHAlign == zu::afBlock && !paragraphEnd) {
        size_t lastVisible = FLine.size();
        while (lastVisible > 0) {
            THTDrawer* d = FLine[lastVisible - 1];
            bool allWhite = true;
            for (int k = d->FIdxFrom; k <= d->FIdxTo && allWhite; ++k)
                allWhite = IsWhite(FText[k]) || IsSeparator(FText[k]);
            if (!allWhite) break;
            --lastVisible;
        }
        int count = 0;
        for (size_t k = 1; k < lastVisible; ++k)
            if (IsWhite(FText[FLine[k]->FIdxFrom])) stretch[k] = true, ++count;
        if (count > 0) gap = std::max(0, (FWidth - lw) / count);
    }

    if (FCurY > 0) FCurY += std::max(FPrevBottom, T);
    FCurY += FPendingGap;
    FPendingGap = 0;
    const int yTop = RoundHalfEven(FCurY);
    int extra = 0;
    for (size_t k = 0; k < FLine.size(); ++k) {
        THTDrawer* d = FLine[k];
        const TStyleObj* st = StyleAt(d->FIdxFrom);
        if (stretch[k]) extra += gap;
        int left = FTarget.FRect.left + hstart + d->FLineX + extra;
        int offset = st->FSubSupYOff;
        if (st->FImgMode != imNone) offset = st->FImgICOMode ? (A + D - d->FSY) / 2 : A - d->FSY;
        int top = FTarget.FRect.top + yTop + offset;
        d->FRect = {left, top, left + d->FSX, top + A + D};
        d->FBaseLineY =
            FTarget.FRect.top + yTop + A + st->FSubSupYOff + RoundHalfEven(st->FBaseLineFntOff);
    }
    if (!FFirstLineDone) {
        FFirstLineDone = true;
        FTarget.FFirstLineMaxAsc = A;
        FTarget.FFirstLineMaxDescEL = D;
    }
    FCurY += A + D;
    FPrevBottom = B;
    FMaxWidth = std::max(FMaxWidth, lw);
    if (paragraphEnd && FText[FLine.back()->FIdxTo] == kParagraphSeparator)
        FPendingGap = RoundHalfEven((A + D) * 18.0 / 23.0);
}

void TLayouter::Run() {
    const bool deleteLastSpace = FTarget.FDeleteLastSpaceOnLine;
    const auto& actions = FTarget.FBreakActionArr;
    int pos = 0;
    StartLine(0);
    while (pos < FLength) {
        if (FTarget.FOptimizeForSingleDraw && FCurY > FHeight) break;
        const TStyleObj* st = StyleAt(pos);
        if (!st->FX.listItemStart) FCurX = std::max(FCurX, st->FListDataOdsazeniSize);
        const int runEnd = pos + FTarget.FStyleLenIdxArr[pos];  // exclusive
        const int paraLast = ParagraphLast(pos);
        const bool reachesParagraphEnd = runEnd > paraLast;
        const int pieceEnd = std::min(runEnd, paraLast + 1);  // exclusive
        const int measEnd =
            reachesParagraphEnd && IsSeparator(FText[paraLast]) ? paraLast : pieceEnd;

        if (FLineEllipsis) {  // the rest of a line that ends in "…" is not shown
            pos = pieceEnd;
            if (reachesParagraphEnd) {
                FinishLine(true);
                StartLine(pos);
            }
            continue;
        }

        const bool wrap = FTarget.FWordWrap;
        const bool ellipsis = FTarget.FTextEllipsis == zu::teEnd;
        const long long room = (long long)FWidth - FCurX;
        FCum.clear();
        Measure(st, pos, measEnd, wrap || ellipsis ? room : LLONG_MAX);
        const bool full = FCum.size() == size_t(measEnd - pos);
        int to = pieceEnd - 1;
        bool lineEnds = reachesParagraphEnd;
        bool paragraphEnd = reachesParagraphEnd;
        bool wrapped = false;

        if (wrap && (!full || (!FCum.empty() && FCum.back() > room))) {
            int c = int(std::upper_bound(FCum.begin(), FCum.end(), room) - FCum.begin());
            int s = pos + c - 1;
            int brk = -1;
            if (s + 1 < FLength &&
                ((FText[s + 1] == u' ' && deleteLastSpace) || FText[s + 1] == kLineSeparator)) {
                brk = s + 1;
            } else {
                for (int k = s; k >= FLineStart; --k)
                    if (BreakAllowed(actions[k])) {
                        brk = k;
                        break;
                    }
                if (brk < 0) {  // a word longer than the line overflows it
                    for (int k = std::max(s + 1, pos); k < pieceEnd; ++k)
                        if (BreakAllowed(actions[k]) || k == pieceEnd - 1) {
                            brk = k;
                            break;
                        }
                }
            }
            if (brk < pos) {
                TruncateLineAt(brk);
                if (deleteLastSpace) TrimTrailingSpaces();
                FinishLine(false);
                pos = brk + 1;
                StartLine(pos);
                continue;
            }
            to = brk;
            paragraphEnd = to == paraLast;
            lineEnds = paragraphEnd || BreakAllowed(actions[to]);
            wrapped = lineEnds && !paragraphEnd;
        }

        int last = std::min(to, measEnd - 1);
        if (last >= pos) Measure(st, pos, last + 1, LLONG_MAX);
        int width = last >= pos ? FCum[last - pos] : 0;
        if (ellipsis && (long long)FCurX + width > FWidth) {
            ApplyEllipsis(st, pos, to);
        } else {
            int lineX = st->FX.listItemStart ? 0 : FCurX;
            THTDrawer* d = Commit(st, pos, to, width, to, false);
            if (ellipsis && !FRemembered && (long long)lineX + width + st->FEllipsisWidth > FWidth)
                FRemembered = d;
        }
        pos = to + 1;
        if (lineEnds) {
            if (wrapped && deleteLastSpace) TrimTrailingSpaces();
            FinishLine(paragraphEnd);
            StartLine(pos);
        }
    }
    FinishLine(true);
    FTarget.FNeededRect = {FTarget.FRect.left, FTarget.FRect.top,
                           FTarget.FRect.left + FMaxWidth + 1,
                           FTarget.FRect.top + RoundHalfEven(FCurY)};
}

void THTMLTextString::ClearDrawers() {
    FMainRectList.clear();
    FLeftRectList.clear();
    FRightRectList.clear();
    FTopRectList.clear();
    FBottomRectList.clear();
    FFilteredRectList.clear();
}

void THTMLTextString::Layout() {
    if (!FPrepared) {
        Prepare(false);
        return;
    }
    ClearDrawers();
    FNeededRect = {};
    FFirstLineMaxAsc = FFirstLineMaxDescEL = 0;
    TLayouter(*this).Run();

    for (auto& d : FMainRectList) {
        FLeftRectList.push_back(d.get());
        FRightRectList.push_back(d.get());
        FTopRectList.push_back(d.get());
        FBottomRectList.push_back(d.get());
    }
    std::stable_sort(FLeftRectList.begin(), FLeftRectList.end(),
                     [](auto* a, auto* b) { return a->FRect.left < b->FRect.left; });
    std::stable_sort(FRightRectList.begin(), FRightRectList.end(),
                     [](auto* a, auto* b) { return a->FRect.right < b->FRect.right; });
    std::stable_sort(FTopRectList.begin(), FTopRectList.end(),
                     [](auto* a, auto* b) { return a->FRect.top < b->FRect.top; });
    std::stable_sort(FBottomRectList.begin(), FBottomRectList.end(),
                     [](auto* a, auto* b) { return a->FRect.bottom < b->FRect.bottom; });
    FilterVisible();
}

// Drawer rectangles are stored without the offset, which is added here, so a new offset changes
// the selection without moving any drawer.
void THTMLTextString::FilterVisible() {
    FFilteredRectList.clear();
    const int ox = FOffset.X, oy = FOffset.Y;
    const std::vector<THTDrawer*>* source = nullptr;
    std::vector<THTDrawer*>::const_iterator begin, end;
    // Pieces with an ellipsis must be kept even when their own rectangle lies outside, so no list
    // may narrow the candidates in this mode.
    if (FTextEllipsis == zu::teEnd) {
        source = &FLeftRectList;
        begin = source->begin();
        end = source->end();
    } else {
        // Each sorted list bounds the candidates from one side; the smallest range wins.
        struct TRange {
            std::vector<THTDrawer*>::const_iterator b, e;
        };
        TRange ranges[4];
        ranges[0] = {FLeftRectList.begin(),
                     std::partition_point(FLeftRectList.begin(), FLeftRectList.end(), [&](auto* d) {
                         return d->FRect.left + ox < FRect.right;
                     })};
        ranges[1] = {
            std::partition_point(FRightRectList.begin(), FRightRectList.end(),
                                 [&](auto* d) { return d->FRect.right + ox <= FRect.left; }),
            FRightRectList.end()};
        ranges[2] = {FTopRectList.begin(),
                     std::partition_point(FTopRectList.begin(), FTopRectList.end(), [&](auto* d) {
                         return d->FRect.top + oy < FRect.bottom;
                     })};
        ranges[3] = {
            std::partition_point(FBottomRectList.begin(), FBottomRectList.end(),
                                 [&](auto* d) { return d->FRect.bottom + oy <= FRect.top; }),
            FBottomRectList.end()};
        // Each range drops just pieces wholly beyond one edge, so any of the four still holds the
        // visible ones and the choice affects speed alone.
        int best = 0;
        for (int k = 1; k < 4; ++k)
            if (ranges[k].e - ranges[k].b < ranges[best].e - ranges[best].b) best = k;
        begin = ranges[best].b;
        end = ranges[best].e;
    }
    for (auto it = begin; it != end; ++it) {
        THTDrawer* d = *it;
        if (!platform::Intersect(d->FRect.Moved(ox, oy), FRect).IsEmpty() || d->FAddEllipsis)
            FFilteredRectList.push_back(d);
    }
    // The candidates come ordered by an edge; sorting by creation index restores text order.
    std::sort(FFilteredRectList.begin(), FFilteredRectList.end(),
              [](auto* a, auto* b) { return a->FZOrder < b->FZOrder; });
}

}  // namespace htmltext
