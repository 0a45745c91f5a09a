/*
 * Holds the parts of the message box that need no window: the button table, the button texts and
 * the arithmetic for the dialog's width and button row. The table and the texts are linked only by
 * position, so index i has to mean the same button in both.
 */
#include "toolkit/controls/ZuMsgDlg.h"

namespace zu {

// The order differs from TMsgDlgBtn: mbNo has the value 1 but stands in row 2. Go from a row to
// its button through Kind, not through the index.
const std::array<TMsgDlgButtonRow, MsgDlgButtonCount>& MsgDlgButtonTable() {
    static const std::array<TMsgDlgButtonRow, MsgDlgButtonCount> table = {{
        {mbYes, mrYes, 96},
        {mbOK, mrOk, 96},
        {mbNo, mrNo, 95},
        {mbRetry, mrRetry, 357},
        {mbIgnore, mrIgnore, 358},
        {mbAll, mrAll, 178},
        {mbNoToAll, mrNoToAll, 179},
        {mbYesToAll, mrYesToAll, 178},
        {mbAbort, mrAbort, 39},
        {mbCancel, mrCancel, 95},
    }};
    return table;
}

std::u16string TTexty::DefaultText(int index) {
    static const char16_t* const defaults[MsgDlgButtonCount] = {
        u"Ano", u"Ok",      u"Ne",       u"Znovu", u"Ignorovat",
        u"Vše", u"Ne všem", u"Ano všem", u"Zpět",  u"Zrušit"};
    return index >= 0 && index < MsgDlgButtonCount ? defaults[index] : u"????";
}

// Starts from the defaults, so Stored is false for each text until one is changed.
TTexty::TTexty() {
    for (int i = 0; i < MsgDlgButtonCount; ++i) FTexts[static_cast<size_t>(i)] = DefaultText(i);
}

std::u16string TTexty::Text(int index) const {
    return index >= 0 && index < MsgDlgButtonCount ? FTexts[static_cast<size_t>(index)] : u"????";
}

// An index out of range or an unchanged text returns before OnChange is raised.
void TTexty::SetText(int index, const std::u16string& value) {
    if (index < 0 || index >= MsgDlgButtonCount || FTexts[static_cast<size_t>(index)] == value)
        return;
    FTexts[static_cast<size_t>(index)] = value;
    if (OnChange) OnChange(nullptr);
}

// Only the texts are copied; the destination keeps its own OnChange, which is raised even when the
// texts were equal.
void TTexty::AssignTo(TTexty& destination) const {
    destination.FTexts = FTexts;
    if (destination.OnChange) destination.OnChange(nullptr);
}

bool HasHtmlTags(const std::u16string& text) {
    const size_t open = text.find(u'<');
    const size_t close = text.find(u'>');
    return open != std::u16string::npos && close != std::u16string::npos && open < close;
}

TMsgDlgWidth MsgDlgWidth(int labelLeft, int labelWidth, const TMsgDlgMetrics& m) {
    TMsgDlgWidth result;
    // With a margin of 20, a label at 70 and a screen of 1000, a label of 900 makes 990, past the
    // limit of 800: the client width becomes 780 and the label wraps at 690. A label of 300 gives
    // 390, and WrapWidth stays 0.
    if (static_cast<double>(m.Margin + labelLeft + labelWidth) >= 0.8 * m.ScreenWidth) {
        result.ClientWidth = static_cast<int>(m.ScreenWidth * 0.8) - m.Margin;
        result.WrapWidth = result.ClientWidth - labelLeft - m.Margin;
    } else {
        result.ClientWidth = m.Margin + labelLeft + labelWidth;
    }
    return result;
}

TMsgDlgRow MsgDlgButtonRow(int clientWidth, int count, const TMsgDlgMetrics& m) {
    const int w = m.ButtonWidth;
    // Three buttons of 90 with margins of 20 need 350, so a client width of 300 grows to 350 and
    // the row starts at 20. At 500 the row is centred: 250 - 155 = 95.
    if (clientWidth < m.Margin * (count + 1) + count * w)
        return {count * (m.Margin + w) + m.Margin, m.Margin};
    return {clientWidth, clientWidth / 2 - (count * (m.Margin + w) - m.Margin) / 2};
}

}  // namespace zu
