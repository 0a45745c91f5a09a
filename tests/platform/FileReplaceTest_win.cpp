// Replacing a file that another program has open, as a virus scanner or a backup does for a moment.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"
#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"
#include "platform/ScopedWin.h"

using namespace platform;

namespace {

using FileReplaceTest = TempFolderTest;

// Opened for reading as such programs do: others may read, nobody may delete or replace it.
ScopedFile HoldOpen(const std::u16string& path) {
    return ScopedFile(CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

}  // namespace

TEST_F(FileReplaceTest, ReplaceWaitsWhileAnotherHoldsTheTargetOpen) {
    const std::u16string target = Path(u"nastaveni.ini"), source = Path(u"nastaveni.ini.tmp");
    WriteFileBytes(target, {'o', 'l', 'd'});
    WriteFileBytes(source, {'n', 'e', 'w'});
    ScopedFile held = HoldOpen(target);
    ASSERT_TRUE(held.Valid());
    // Let go once the first refused replace has surely been tried; the patience given is far
    // longer than any loaded machine needs for that.
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.Reset();
    });
    EXPECT_NO_THROW(MoveFileOver(source, target, std::chrono::seconds(60)));
    holder.join();
    EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_FALSE(FileSize(source).has_value());
}

TEST_F(FileReplaceTest, ReplaceHeldBeyondItsPatienceFailsAndKeepsBothFiles) {
    const std::u16string target = Path(u"nastaveni.ini"), source = Path(u"nastaveni.ini.tmp");
    WriteFileBytes(target, {'o', 'l', 'd'});
    WriteFileBytes(source, {'n', 'e', 'w'});
    const ScopedFile held = HoldOpen(target);
    ASSERT_TRUE(held.Valid());
    EXPECT_THROW(MoveFileOver(source, target, std::chrono::milliseconds(100)), EInOutError);
    EXPECT_EQ(ReadFileBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(ReadFileBytes(source), (std::vector<uint8_t>{'n', 'e', 'w'}));
}
