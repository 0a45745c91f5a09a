#pragma once
// What the card cycle did, for tests: the window's status line, tray icon and hint as they stand,
// and every number typed, balloon shown and sound played.

#include <string>
#include <vector>

#include "app/uCardCycle.h"

namespace cycletest {

class Recorder : public app::TCardCycleOutput {
public:
    std::u16string Status, Hint;
    int Icon = -1;
    bool DeviceSounds = true;
    bool MayType = true;
    std::vector<std::u16string> Typed, Balloons;
    int Sounds = 0;

    void SetStatus(const std::u16string& AMarkup) override { Status = AMarkup; }
    void SetTrayIconIndex(int AIndex) override { Icon = AIndex; }
    void SetTrayHint(const std::u16string& AHint) override { Hint = AHint; }
    void SetDeviceSounds(bool AActive) override { DeviceSounds = AActive; }
    bool MayTypeIntoForeground() override { return MayType; }
    void TypeChipId(const std::u16string& AChipId, bool) override { Typed.push_back(AChipId); }
    void ShowCardBalloon(const std::u16string& AText, bool) override { Balloons.push_back(AText); }
    void PlayNewCardSound() override { ++Sounds; }
};

}  // namespace cycletest
