#include "app/uCardCycle.h"

#include "app/uHlavni.h"

namespace app {

namespace {

// The states in which the status line holds plain text, which the tray hint repeats.
void ShowPlainState(TCardCycleOutput& AOutput, const char16_t* AText, int AIconIndex) {
    AOutput.SetStatus(AText);
    AOutput.SetTrayIconIndex(AIconIndex);
    AOutput.SetTrayHint(AText);
}

// After an empty read: whether the card layer reported a failure, rather than finding the reader
// empty, the card not ready or no number on it (which leave LastError empty or "card removed").
bool ReadFailed(const card::TCardReader& AReader) {
    return !AReader.LastError().empty() && AReader.LastError() != card::TextCardRemoved;
}

}  // namespace

void RunCardCycle(card::TCardReader& AReader, const TNastaveni& ASettings,
                  std::u16string& ALastChipID, TCardCycleOutput& AOutput) {
    if (AReader.CardReader().empty()) {
        ALastChipID.clear();
        ShowPlainState(AOutput, TextSelectReader, 0);
        AOutput.SetDeviceSounds(true);
        return;
    }
    // An unplugged reader keeps the last number: plugged in again with the same card, it is not
    // typed twice.
    if (!AReader.GetCardReaderOnline()) {
        ShowPlainState(AOutput, TextReaderNotAttached, 0);
        AOutput.SetDeviceSounds(true);
        return;
    }
    AOutput.SetDeviceSounds(ASettings.PrehratZvuk ? !ASettings.NeprehravatSystemoveZvuky : true);

    const std::u16string id = AReader.ReadChipId(u"", card::TChipIdFormat::cfUdefined);
    if (id.empty()) {
        // Only a reader seen empty (or a card without a number) forgets the last number. A read
        // that failed (the service restarting, another program holding the card, a lost
        // frame) says nothing about the card: forgetting it there would type a card that still
        // lies on the reader a second time at the next good read.
        if (!ReadFailed(AReader)) ALastChipID.clear();
        ShowPlainState(AOutput, TextLayCard, 1);
        return;
    }
    if (id == ALastChipID) return;  // the card still lies there

    const bool liftedTooEarly = id == TextHoldCardLonger;
    if (liftedTooEarly) {
        AOutput.SetStatus(FormatText(TextCardLiftedStatus, id));
        AOutput.SetTrayIconIndex(1);
    } else {
        ALastChipID = id;
        AOutput.SetStatus(FormatText(TextCardStatus, id));
        if (AOutput.MayTypeIntoForeground()) AOutput.TypeChipId(id, ASettings.AddCRLF);
        AOutput.SetTrayIconIndex(2);
    }
    if (ASettings.Bublina) {
        const std::u16string text = liftedTooEarly ? id : FormatText(TextCardBalloon, id);
        AOutput.ShowCardBalloon(text, liftedTooEarly);
        if (!liftedTooEarly) AOutput.SetTrayHint(text);
    }
    if (ASettings.PrehratZvuk && !liftedTooEarly) AOutput.PlayNewCardSound();
}

}  // namespace app
