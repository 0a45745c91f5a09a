// The tray's image list as the main window fills it: the three pictures at their indexes, and
// no more pixels behind them than they need.

#include <gtest/gtest.h>

#include "app/uHlavni.h"
#include "toolkit/base/ZuImageList.h"

TEST(TrayPictures, TheListHoldsTheThreePicturesAndNothingMore) {
    zu::TZuImageList list(nullptr, 16, 16);
    list.LoadFromBitmap(app::TrayPictures());
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetImage(i), app::TrayPicture(i)) << i;
    // 3 KB; the three added one by one would start a 4000-pixel row (250 KB).
    EXPECT_EQ(list.Sheet().Width() * list.Sheet().Height(), 3 * 16 * 16);
}
