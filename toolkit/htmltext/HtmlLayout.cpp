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

// Works through the text piece by piece, a piece being a stretch of one style within one
// paragraph. Run measures a piece and decides where it ends, Commit turns it into a drawer on the
// open line, and FinishLine gives the line's drawers their rectangles. Until then a drawer has
// just its place and width within the line, so it can still be cut or removed. The style, break
// and line-start arrays must already match the plain text, because they are tied together by
// character positions.
class TLayouter {
public:
    explicit TLayouter(THTMLTextString& t)
        : t_(t),
          text_(t.FPlainText),
          n_(int(text_.size())),
          W_(t.FRect.Width()),
          H_(t.FRect.Height()),
          canvas_(t.FEnv->Measurer()) {}

    void Run();

private:
    struct TLineEntry {
        THTDrawer* drawer;
    };

    const TStyleObj* StyleAt(int i) const { return t_.FStyleArray[i]; }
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
        lineStart_ = pos;
        x_ = 0;
        line_.clear();
        lineEllipsis_ = false;
        remembered_ = nullptr;
    }

    THTMLTextString& t_;
    const std::u16string& text_;
    const int n_;
    const int W_, H_;
    THTCanvas& canvas_;

    // Characters 7, 7 and 5 wide are held as 7, 14, 19. WidthOf overwrites this array, so a width
    // needed later must be read before calling it.
    std::vector<int> cum_;  // cumulative widths of the piece being laid out
    std::vector<int> tmp_;
    std::vector<THTDrawer*> line_;
    int lineStart_ = 0;
    int x_ = 0;
    bool lineEllipsis_ = false;
    THTDrawer* remembered_ = nullptr;  // the first piece after which "…" would no longer fit
    // Stays fractional because margins are; FinishLine rounds a copy for the line's top, so
    // rounding errors do not add up from line to line.
    double y_ = 0;
    double prevBottom_ = 0;
    int pendingGap_ = 0;
    int maxWidth_ = 0;
    bool firstLineDone_ = false;
};

// Finds the next line start after pos and steps back one, so the result includes the separator.
// With starts 0, 5, 9 and 12 characters, position 5 gives 8 and position 9 gives 11.
int TLayouter::ParagraphLast(int pos) const {
    const auto& starts = t_.FLineStartArray;
    auto it = std::upper_bound(starts.begin(), starts.end(), pos);
    return it == starts.end() ? n_ - 1 : *it - 1;
}

// A missing image list gives an empty cell, so its characters take no room but still get a drawer.
platform::Size TLayouter::ImageCell(const TStyleObj* st) const {
    switch (st->FImgMode) {
        case imImageList: {
            const THTImageList* list = t_.ListForContext(st->FImgListIndex);
            return list ? platform::Size{list->Width(), list->Height()} : platform::Size{};
        }
        case imSysImageListSmall:
            return canvas_.SystemIconSize(false);
        case imSysImageListLarge:
            return canvas_.SystemIconSize(true);
        default:
            return {};
    }
}

// Extends cum_ (the cumulative widths of [from, measEnd)) in growing chunks until it covers the
// range or its width exceeds limit, so that a line never measures much more than it can hold.
void TLayouter::Measure(const TStyleObj* st, int from, int measEnd, long long limit) {
    // The array is extended, not restarted, so a caller must clear it before a new piece and may
    // call again with a larger limit to go on from where it stopped.
    const size_t total = size_t(std::max(0, measEnd - from));
    bool fontSet = false;
    while (cum_.size() < total) {
        if (!cum_.empty() && cum_.back() > limit) return;
        // The covered length grows as 64, 128, 256 and so on, which keeps the number of measuring
        // calls low for long runs. The limit is tested between chunks, so the array may run past
        // it by part of a chunk.
        size_t chunk = std::max<size_t>(64, cum_.size());
        size_t b = from + cum_.size();
        size_t e = std::min<size_t>(measEnd, b + chunk);
        long long base = cum_.empty() ? 0 : cum_.back();
        if (st->FImgMode != imNone) {
            long long w = ImageCell(st).Cx;
            // The cell repeats FMultiply times per character: a 16-pixel cell with a multiplier of
            // 2 gives 32, 64, 96. The cap at INT_MAX / 2 leaves headroom for later int sums.
            for (size_t k = b; k < e; ++k)
                cum_.push_back(
                    int(std::min<long long>(INT_MAX / 2, base + w * st->FMultiply * (k - b + 1))));
        } else {
            if (!fontSet) {
                canvas_.SetFont(st->Font(true));
                fontSet = true;
            }
            canvas_.MeasureText(std::u16string_view(text_).substr(b, e - b), tmp_);
            for (int w : tmp_)
                cum_.push_back(
                    int(std::min<long long>(INT_MAX / 2, base + (long long)w * st->FMultiply)));
        }
    }
}

int TLayouter::WidthOf(const TStyleObj* st, int from, int last) {
    while (last >= from && IsSeparator(text_[last])) --last;
    if (last < from) return 0;
    cum_.clear();
    Measure(st, from, last + 1, LLONG_MAX);
    return cum_.back();
}

THTDrawer* TLayouter::Commit(const TStyleObj* st, int from, int to, int width, int paintTo,
                             bool ellipsis) {
    std::unique_ptr<THTDrawer> d;
    switch (st->FImgMode) {
        case imImageList:
            d = std::make_unique<THTDrawerImageOfImageList>(&t_);
            break;
        case imSysImageListSmall:
            d = std::make_unique<THTDrawerImageOfSSYS>(&t_);
            break;
        case imSysImageListLarge:
            d = std::make_unique<THTDrawerImageOfLSYS>(&t_);
            break;
        default:
            d = std::make_unique<THTDrawerText>(&t_);
            break;
    }
    d->FIdxFrom = from;
    d->FIdxTo = to;
    d->FIdxPaintTo = paintTo;
    d->FSX = width;
    d->FSY = st->FImgMode == imNone ? st->FTM.Height : ImageCell(st).Cy;
    // Drawers are removed from the end alone, so this index stays unique and follows text order;
    // FilterVisible sorts by it.
    d->FZOrder = int(t_.FMainRectList.size());
    d->FAddEllipsis = ellipsis;
    // A marker 12 wide with an indentation of 30 starts at 18 and ends at 30, where the item's
    // text goes on. A marker wider than its indentation starts left of the line.
    if (st->FX.listItemStart) {
        d->FLineX = st->FListOdsazeniSize - width;  // a marker ends at its indentation
        x_ += st->FListOdsazeniSize;
    } else {
        x_ = std::max(x_, st->FListDataOdsazeniSize);
        d->FLineX = x_;
        x_ += width;
    }
    if (ellipsis) x_ += st->FEllipsisWidth;
    THTDrawer* raw = d.get();
    t_.FMainRectList.push_back(std::move(d));
    line_.push_back(raw);
    return raw;
}

// The open line and the main list end with the same drawer, and the main list owns it. The bare
// pointers must go first, or remembered_ would point to a destroyed drawer.
void TLayouter::RemoveLastDrawer() {
    if (remembered_ == line_.back()) remembered_ = nullptr;
    line_.pop_back();
    t_.FMainRectList.pop_back();
}

// Takes the furthest right edge instead of adding up widths, because indentation leaves room
// between pieces that a sum would miss.
int TLayouter::LineWidth() const {
    int w = 0;
    for (THTDrawer* d : line_) {
        int right = d->FLineX + d->FSX;
        if (d->FAddEllipsis) right += StyleAt(d->FIdxFrom)->FEllipsisWidth;
        w = std::max(w, right);
    }
    return w;
}

// The line ends after brk, which lies in an earlier piece: the pieces after it go, the piece that
// holds it is cut there.
void TLayouter::TruncateLineAt(int brk) {
    while (!line_.empty() && line_.back()->FIdxFrom > brk) RemoveLastDrawer();
    if (!line_.empty()) {
        THTDrawer* d = line_.back();
        if (d->FIdxTo > brk) {
            const TStyleObj* st = StyleAt(d->FIdxFrom);
            d->FIdxTo = d->FIdxPaintTo = brk;
            int width = WidthOf(st, d->FIdxFrom, brk);
            // A marker that gets shorter moves right by the difference, so that it still ends at
            // its indentation.
            if (st->FX.listItemStart) d->FLineX += d->FSX - width;
            d->FSX = width;
        }
    }
    x_ = LineWidth();
}

// The spaces at which a line wraps do not widen it.
void TLayouter::TrimTrailingSpaces() {
    // Walks back over pieces that are wholly white, giving them no width, until one with visible
    // text has been shortened or an image is met. Character ranges stay as they are; just the
    // widths used for alignment shrink.
    for (auto it = line_.rbegin(); it != line_.rend(); ++it) {
        THTDrawer* d = *it;
        const TStyleObj* st = StyleAt(d->FIdxFrom);
        if (st->FImgMode != imNone) return;
        int q = d->FIdxTo;
        while (q >= d->FIdxFrom && (IsWhite(text_[q]) || IsSeparator(text_[q]))) --q;
        if (q == d->FIdxTo) return;
        if (q >= d->FIdxFrom) {
            d->FSX = WidthOf(st, d->FIdxFrom, q);
            return;
        }
        if (!st->FX.listItemStart) d->FSX = 0;
    }
}

// Ends the line in an ellipsis once a piece has run past the right edge. Run must have left the
// piece's measured widths in cum_, and it skips the rest of the line because of the flag set here.
void TLayouter::ApplyEllipsis(const TStyleObj* st, int from, int to) {
    lineEllipsis_ = true;
    if (remembered_) {
        // Cut the remembered piece so that "…" fits after it; what follows on the line goes.
        THTDrawer* r = remembered_;
        while (line_.back() != r) RemoveLastDrawer();
        const TStyleObj* rs = StyleAt(r->FIdxFrom);
        cum_.clear();
        int last = r->FIdxTo;
        while (last >= r->FIdxFrom && IsSeparator(text_[last])) --last;
        long long room = (long long)W_ - r->FLineX - rs->FEllipsisWidth;
        Measure(rs, r->FIdxFrom, last + 1, room);
        // Counts the characters that fit: with room 30 and widths 10, 20, 30, 40 the result is 3.
        // With none fitting, the paint end falls before the first character and the ellipsis
        // stands alone.
        int c = int(std::upper_bound(cum_.begin(), cum_.end(), room) - cum_.begin());
        r->FIdxPaintTo = r->FIdxFrom + c - 1;
        r->FSX = c > 0 ? cum_[c - 1] : 0;
        r->FAddEllipsis = true;
        x_ = LineWidth();
        return;
    }
    // The current piece: cum_ holds its measured prefix.
    long long room = (long long)W_ - x_ - st->FEllipsisWidth;
    int c = int(std::upper_bound(cum_.begin(), cum_.end(), room) - cum_.begin());
    if (c > 0) {
        Commit(st, from, to, cum_[c - 1], from + c - 1, true);
    } else if (!line_.empty()) {
        // Not one character of the current piece fits, so the ellipsis goes to the piece before it
        // and the current one gets no drawer.
        line_.back()->FAddEllipsis = true;
        x_ = LineWidth();
    } else {
        Commit(st, from, to, 0, from - 1, true);  // the ellipsis alone
    }
}

void TLayouter::FinishLine(bool paragraphEnd) {
    if (line_.empty()) return;
    // A is the height needed above the common baseline and D the depth below it, each the largest
    // over the line's pieces. A raised piece adds to A: ascent 12 with offset -4 needs 16. A
    // lowered piece adds its offset to D.
    int A = 0, D = 0;
    double T = 0, B = 0;
    for (THTDrawer* d : line_) {
        const TStyleObj* st = StyleAt(d->FIdxFrom);
        int desc = st->FTM.Descent + st->FTM.ExternalLeading + std::max(0, st->FSubSupYOff);
        if (st->FImgMode != imNone) {
            // In this mode the image may reach down into the descent, so it asks for less height
            // above the baseline; otherwise it stands on the baseline with its full height.
            A = std::max(A, st->FImgICOMode ? d->FSY - desc : d->FSY);
        } else {
            A = std::max(A, st->FTM.Ascent - std::min(0, st->FSubSupYOff));
        }
        D = std::max(D, desc);
        T = std::max(T, st->FMarginTop);
        B = std::max(B, st->FMarginBottom);
    }
    // Taken after trailing spaces were trimmed, so they do not shift right-aligned or centred
    // text. In a 100-pixel rectangle, a 60-pixel line starts at 40 or 20.
    const int lw = LineWidth();
    int hstart = 0;
    if (t_.FHAlign == zu::afRight)
        hstart = W_ - lw;
    else if (t_.FHAlign == zu::afCenter)
        hstart = (W_ - lw) / 2;

    // Block alignment: pieces that begin with white space (not the first, not spaces trailing at
    // the end of the line) share the free room.
    std::vector<bool> stretch(line_.size(), false);
    int gap = 0;
    if (t_.FHAlign == zu::afBlock && !paragraphEnd) {
        // Steps back over wholly white pieces at the end, since room given to them would leave the
        // visible text short of the right edge.
        size_t lastVisible = line_.size();
        while (lastVisible > 0) {
            THTDrawer* d = line_[lastVisible - 1];
            bool allWhite = true;
            for (int k = d->FIdxFrom; k <= d->FIdxTo && allWhite; ++k)
                allWhite = IsWhite(text_[k]) || IsSeparator(text_[k]);
            if (!allWhite) break;
            --lastVisible;
        }
        int count = 0;
        for (size_t k = 1; k < lastVisible; ++k)
            if (IsWhite(text_[line_[k]->FIdxFrom])) stretch[k] = true, ++count;
        // Whole pixels only: 10 free pixels over 3 places give 3 each, and the last one stays
        // unused. An overfull line gets no gap.
        if (count > 0) gap = std::max(0, (W_ - lw) / count);
    }

    // Neighbouring margins merge: a bottom margin of 10 followed by a top margin of 6 separates
    // the lines by 10, not 16. At the very top, the line's own margin is left out.
    if (y_ > 0) y_ += std::max(prevBottom_, T);
    y_ += pendingGap_;
    pendingGap_ = 0;
    const int yTop = RoundHalfEven(y_);
    int extra = 0;
    for (size_t k = 0; k < line_.size(); ++k) {
        THTDrawer* d = line_[k];
        const TStyleObj* st = StyleAt(d->FIdxFrom);
        // The shift accumulates, because a piece must also move by the gaps opened before it; with
        // a gap of 3 the second stretched piece moves by 6.
        if (stretch[k]) extra += gap;
        int left = t_.FRect.left + hstart + d->FLineX + extra;
        int offset = st->FSubSupYOff;
        // With A 12, D 4 and an image 10 high, the centred mode starts 3 below the line's top and
        // the other mode 2 below, so that its bottom meets the baseline.
        if (st->FImgMode != imNone) offset = st->FImgICOMode ? (A + D - d->FSY) / 2 : A - d->FSY;
        int top = t_.FRect.top + yTop + offset;
        // The height is the whole line's, not the piece's own, and the width leaves out the
        // ellipsis; FilterVisible makes up for the latter.
        d->FRect = {left, top, left + d->FSX, top + A + D};
        d->FBaseLineY =
            t_.FRect.top + yTop + A + st->FSubSupYOff + RoundHalfEven(st->FBaseLineFntOff);
    }
    if (!firstLineDone_) {
        firstLineDone_ = true;
        t_.FFirstLineMaxAsc = A;
        t_.FFirstLineMaxDescEL = D;
    }
    y_ += A + D;
    prevBottom_ = B;
    maxWidth_ = std::max(maxWidth_, lw);
    // The gap is 18/23 of the line height, so a 23-pixel line gives 18 and a 16-pixel line gives
    // 13. It is held over until another line follows, so text ending in a separator does not
    // become taller.
    if (paragraphEnd && text_[line_.back()->FIdxTo] == kParagraphSeparator)
        pendingGap_ = RoundHalfEven((A + D) * 18.0 / 23.0);
}

void TLayouter::Run() {
    const bool deleteLastSpace = t_.FDeleteLastSpaceOnLine;
    const auto& actions = t_.FBreakActionArr;
    int pos = 0;
    StartLine(0);
    while (pos < n_) {
        // The height changes as a line is finished, so this stops between lines. The needed
        // rectangle then covers just the lines laid out so far.
        if (t_.FOptimizeForSingleDraw && y_ > H_) break;
        const TStyleObj* st = StyleAt(pos);
        if (!st->FX.listItemStart) x_ = std::max(x_, st->FListDataOdsazeniSize);
        const int runEnd = pos + t_.FStyleLenIdxArr[pos];  // exclusive
        const int paraLast = ParagraphLast(pos);
        const bool reachesParagraphEnd = runEnd > paraLast;
        const int pieceEnd = std::min(runEnd, paraLast + 1);  // exclusive
        // For "ab" and a separator, the piece covers 3 characters but 2 are measured. A separator
        // alone measures nothing, yet still gets a drawer, which gives an empty line its height.
        const int measEnd =
            reachesParagraphEnd && IsSeparator(text_[paraLast]) ? paraLast : pieceEnd;

        if (lineEllipsis_) {  // the rest of a line that ends in "…" is not shown
            pos = pieceEnd;
            if (reachesParagraphEnd) {
                FinishLine(true);
                StartLine(pos);
            }
            continue;
        }

        const bool wrap = t_.FWordWrap;
        const bool ellipsis = t_.FTextEllipsis == zu::teEnd;
        const long long room = (long long)W_ - x_;
        cum_.clear();
        // Measuring may stop once the room is exceeded, because the line will be broken or cut
        // there. Without wrapping or ellipsis the line runs on, and its full width is needed.
        Measure(st, pos, measEnd, wrap || ellipsis ? room : LLONG_MAX);
        const bool full = cum_.size() == size_t(measEnd - pos);
        int to = pieceEnd - 1;
        bool lineEnds = reachesParagraphEnd;
        bool paragraphEnd = reachesParagraphEnd;
        bool wrapped = false;

        if (wrap && (!full || (!cum_.empty() && cum_.back() > room))) {
            int c = int(std::upper_bound(cum_.begin(), cum_.end(), room) - cum_.begin());
            int s = pos + c - 1;
            int brk = -1;
            // A space or line separator just past the edge may still end this line, since neither
            // adds to its width once trimmed or skipped. Without this test, a word that fits
            // exactly would move to the next line.
            if (s + 1 < n_ &&
                ((text_[s + 1] == u' ' && deleteLastSpace) || text_[s + 1] == kLineSeparator)) {
                brk = s + 1;
            } else {
                // The search goes back to the start of the line, through earlier pieces too,
                // because a word may change style midway.
                for (int k = s; k >= lineStart_; --k)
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
            // The break lies in a piece already committed, so the line is cut there and the text
            // after it is laid out again. As brk is not before the line's start, the next line
            // begins further on and the loop ends.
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
            // An overlong word may stop at the end of its style run without a break there; the
            // line then stays open and the next piece continues it.
            lineEnds = paragraphEnd || BreakAllowed(actions[to]);
            wrapped = lineEnds && !paragraphEnd;
        }

        int last = std::min(to, measEnd - 1);
        // The first measurement may have stopped early, while an overlong word can reach further,
        // so the widths are extended up to the chosen end.
        if (last >= pos) Measure(st, pos, last + 1, LLONG_MAX);
        int width = last >= pos ? cum_[last - pos] : 0;
        if (ellipsis && (long long)x_ + width > W_) {
            ApplyEllipsis(st, pos, to);
        } else {
            int lineX = st->FX.listItemStart ? 0 : x_;
            THTDrawer* d = Commit(st, pos, to, width, to, false);
            // The piece fits, but an ellipsis after it would not: in 100 pixels, an end at 95
            // leaves no room for one 12 wide. The first such piece is kept for ApplyEllipsis to
            // cut if more text overflows.
            if (ellipsis && !remembered_ && (long long)lineX + width + st->FEllipsisWidth > W_)
                remembered_ = d;
        }
        pos = to + 1;
        if (lineEnds) {
            // Trimming applies to wrapped lines; spaces before a paragraph's end keep their width.
            if (wrapped && deleteLastSpace) TrimTrailingSpaces();
            FinishLine(paragraphEnd);
            StartLine(pos);
        }
    }
    FinishLine(true);
    t_.FNeededRect = {t_.FRect.left, t_.FRect.top, t_.FRect.left + maxWidth_ + 1,
                      t_.FRect.top + RoundHalfEven(y_)};
}

void THTMLTextString::Layout() {
    if (!FPrepared) {
        Prepare(false);
        return;
    }
    // Clearing the main list destroys the drawers, so the lists of bare pointers have to be
    // emptied along with it.
    FMainRectList.clear();
    FLeftRectList.clear();
    FRightRectList.clear();
    FTopRectList.clear();
    FBottomRectList.clear();
    FFilteredRectList.clear();
    FNeededRect = {};
    FFirstLineMaxAsc = FFirstLineMaxDescEL = 0;
    TLayouter(*this).Run();

    for (auto& d : FMainRectList) {
        FLeftRectList.push_back(d.get());
        FRightRectList.push_back(d.get());
        FTopRectList.push_back(d.get());
        FBottomRectList.push_back(d.get());
    }
    // FilterVisible searches these lists by bisection, which needs each one ordered by the edge it
    // tests.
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
