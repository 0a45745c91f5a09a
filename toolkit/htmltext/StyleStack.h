#pragma once
// The style stack of the markup parser: one item per open tag that changes the style; the current
// style is the record that the items produce when applied from the bottom up. Each item caches
// the record as it stood after it, so that after a change only the items from the lowest changed
// one upward are applied again.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/htmltext/HtmlTypes.h"
#include "toolkit/htmltext/StringObjectList.h"

namespace htmltext {

struct TStyleInfoRec {
    std::u16string FontName;
    int FontHeight = 0;
    platform::Color FontColor = platform::clBlack;
    platform::FontStyles FontStyle = 0;
    int ListLevel = 0;
    int ListCharNum = 0;  // a bullet's character code, or minus the current number
    double ListCharNumRelFontSize = 1;
    int SubSupYOffs = 0;
    int FontBaseHeight = 0;
    std::u16string URLStr;
    char16_t CharToAdd = 0;
    double MarginTopQEM = 0;
    double MarginBottomEM = 0;
    uint8_t ImgListIndex = 1;
    bool Strike = false;
};

// The attributes of a tag: names lower-cased, in order of appearance.
class TTagParams {
public:
    void Clear() { FItems.clear(); }
    void Add(std::u16string name, std::u16string value) {
        FItems.emplace_back(std::move(name), std::move(value));
    }
    // The first attribute of that name, or nullptr.
    const std::u16string* Value(std::u16string_view name) const {
        for (const auto& [n, v] : FItems)
            if (n == name) return &v;
        return nullptr;
    }
    size_t Count() const { return FItems.size(); }

private:
    std::vector<std::pair<std::u16string, std::u16string>> FItems;
};

class TStyleStack;

class TStyleStackItem {
public:
    explicit TStyleStackItem(TStyleStack* owner) : FOwner(owner) {}
    virtual ~TStyleStackItem() = default;
    virtual void UpdateStyle(platform::Color anchorColor, TStyleInfoRec& rec) = 0;
    virtual bool TopMarginWasUsed(bool doInvalidate);
    virtual bool GoToNextItemNumber() { return false; }

    TStyleStack* FOwner;
    bool FTopMarginWasUsed = false;
    int FLastMarginBottomIdx = -2;
    void* FListHolder = nullptr;  // its item in the stack's list
    bool FTempIsOK = false;
    TStyleInfoRec FTempStyleInfoRec;

protected:
    void InvalidateFromHere();
};

class TStyleStackItemInitialState : public TStyleStackItem {
public:
    TStyleStackItemInitialState(TStyleStack* owner, std::u16string name, int height,
                                platform::Color color, platform::FontStyles style, int baseHeight)
        : TStyleStackItem(owner),
          FInitFontName(std::move(name)),
          FInitFontHeight(height),
          FInitFontColor(color),
          FInitFontStyle(style),
          FInitBaseHeight(baseHeight) {}
    void UpdateStyle(platform::Color anchorColor, TStyleInfoRec& rec) override;
    std::u16string FInitFontName;
    int FInitFontHeight;
    platform::Color FInitFontColor;
    platform::FontStyles FInitFontStyle;
    int FInitBaseHeight;
};

class TStyleStackItemTagXCONTEXTOFIMGLIST2X : public TStyleStackItem {
public:
    using TStyleStackItem::TStyleStackItem;
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override { rec.ImgListIndex = 2; }
};

class TStyleStackItemTagB : public TStyleStackItem {
public:
    using TStyleStackItem::TStyleStackItem;
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override {
        rec.FontStyle |= platform::fsBold;
    }
};
class TStyleStackItemTagSTRONG : public TStyleStackItemTagB {
public:
    using TStyleStackItemTagB::TStyleStackItemTagB;
};

class TStyleStackItemTagI : public TStyleStackItem {
public:
    using TStyleStackItem::TStyleStackItem;
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override {
        rec.FontStyle |= platform::fsItalic;
    }
};
class TStyleStackItemTagEM : public TStyleStackItemTagI {
public:
    using TStyleStackItemTagI::TStyleStackItemTagI;
};

class TStyleStackItemTagU : public TStyleStackItem {
public:
    using TStyleStackItem::TStyleStackItem;
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override {
        rec.FontStyle |= platform::fsUnderline;
    }
};

class TStyleStackItemTagStrike : public TStyleStackItem {
public:
    using TStyleStackItem::TStyleStackItem;
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override { rec.Strike = true; }
};

// P, H1..H6, UL and OL: blocks with margins, which take part in the margin bookkeeping.
class TStyleStackItemBlock : public TStyleStackItem {
public:
    using TStyleStackItem::TStyleStackItem;
    bool TopMarginWasUsed(bool doInvalidate) override;

protected:
    void ApplyMargins(TStyleInfoRec& rec, double top, double bottom);
};

class TStyleStackItemTagP : public TStyleStackItemBlock {
public:
    using TStyleStackItemBlock::TStyleStackItemBlock;
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override { ApplyMargins(rec, 1, 1); }
};

class TStyleStackItemTagH16 : public TStyleStackItemBlock {
public:
    TStyleStackItemTagH16(TStyleStack* owner, int level)
        : TStyleStackItemBlock(owner), FLevel(level) {}
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override;
    int FLevel;
};

class TStyleStackItemTagUL : public TStyleStackItemBlock {
public:
    using TStyleStackItemBlock::TStyleStackItemBlock;
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override;
};

class TStyleStackItemTagOL : public TStyleStackItemBlock {
public:
    TStyleStackItemTagOL(TStyleStack* owner, int start)
        : TStyleStackItemBlock(owner), FStartNumber(start) {}
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override;
    bool GoToNextItemNumber() override;
    int FStartNumber;
};

class TStyleStackItemTagSUB : public TStyleStackItem {
public:
    TStyleStackItemTagSUB(TStyleStack* owner, double add)
        : TStyleStackItem(owner), FSubSupYOffsAdd(add) {}
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override;
    double FSubSupYOffsAdd;
};
class TStyleStackItemTagSUP : public TStyleStackItemTagSUB {
public:
    using TStyleStackItemTagSUB::TStyleStackItemTagSUB;
};

class TStyleStackItemTagFONT : public TStyleStackItem {
public:
    TStyleStackItemTagFONT(TStyleStack* owner, const TTagParams& params);
    void UpdateStyle(platform::Color, TStyleInfoRec& rec) override;
    bool FHasColor = false;
    platform::Color FColor = platform::clBlack;
    bool FHasSize = false;
    int FFontSizeInfo = 0;
    bool FFontSizeInfoIsAbsolute = false;
};

class TStyleStackItemTagA : public TStyleStackItem {
public:
    TStyleStackItemTagA(TStyleStack* owner, std::u16string url)
        : TStyleStackItem(owner), FURLStr(std::move(url)) {}
    void UpdateStyle(platform::Color anchorColor, TStyleInfoRec& rec) override;
    std::u16string FURLStr;
};

class TStyleStack {
public:
    // Open items beyond this depth are not kept (their end tags are matched and ignored), so that
    // no text can make the re-application of items take more than linear time.
    static constexpr size_t kMaxDepth = 200;

    TStyleStack(std::u16string fontName, int fontHeight, platform::Color fontColor,
                platform::FontStyles fontStyle, int fontBaseHeight);

    // What a start tag needs of the parser before it is pushed: the current style object (for
    // its metrics) and whether the last emitted character counts as a space afterwards.
    void TestStartOfTag(std::u16string_view tagName, bool& styleNeeded, bool& wasSpace) const;
    void MakeStartOfTag(const TTagParams& params, std::u16string_view tagName,
                        const platform::TextMetrics* tm);
    void MakeEndOfTag(std::u16string_view tagName);
    void UpdateStyle(bool& styleChanged, platform::Color anchorColor, TStyleInfoRec& rec);
    void TopMarginWasUsed();
    bool GoToNextItemNumber();
    int LastMarginBottomIdx() const;
    void SetLastMarginBottomIdx(int idx);
    void ClearAddedStyles();
    void Clear();
    size_t Depth() const { return FObjList.Count(); }

    using TList = TStringObjectList<TStyleStackItem>;
    TList FObjList;

private:
    friend class TStyleStackItem;
    void Push(std::u16string_view name, std::unique_ptr<TStyleStackItem> item);

    std::u16string FLastFontName;
    int FLastFontHeight = 0;
    platform::Color FLastFontColor = platform::clBlack;
    platform::FontStyles FLastFontStyle = 0;
    double FMarginTopQEM = 0;
    double FMarginBottomEM = 0;
    int FLastSubSupYOffs = 0;
    uint8_t FImgListIndex = 1;
    std::u16string FLastURLStr;
    bool FStrike = false;
    int FFontBaseHeight = 0;
    bool FHasLast = false;
    // Open items by tag name (newest last), and end tags still to be ignored for items that were
    // not kept.
    std::unordered_map<std::u16string, std::vector<TList::Item*>> FByName;
    std::unordered_map<std::u16string, size_t> FIgnored;
};

}  // namespace htmltext
