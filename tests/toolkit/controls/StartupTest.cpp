// The toolkit's unit start-up: the core and the shared image lists from the resource folder beside
// the program, and their end.
#include "toolkit/controls/ZuStartup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"

using namespace zu;
namespace fs = std::filesystem;

namespace {

// The resource folder beside this test program, filled with the project's sheets for one test.
class ResourceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(ToolkitResourceFolder());
        ASSERT_FALSE(fs::exists(folder_)) << folder_;
        fs::create_directories(folder_);
    }
    void TearDown() override {
        ToolkitShutdown();
        fs::remove_all(folder_);
    }
    void Copy(const char* name) {
        fs::copy_file(fs::path(VUZEDO_ASSETS_DIR) / "resources" / name, folder_ / name);
    }
    fs::path folder_;
};

}  // namespace

TEST_F(ResourceFolder, StartupFillsTheSharedListsAndShutdownFreesThem) {
    for (const char* name : {"i16", "i24", "i64"}) Copy(name);
    ToolkitStartup();
    const struct {
        TCoreImageListType type;
        int size;
    } lists[] = {{ilt16, 16}, {ilt24, 24}, {ilt64, 64}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.size);
        ASSERT_EQ(GetCore().GetDPIpxForImageListType(l.type), l.size);  // 96 DPI natively
        const TZuImageList* list = SharedImageList(l.type, false);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Width(), l.size);
        EXPECT_GT(list->Count(), 418);  // the highest index the main window uses
    }
    // Only once: files that appear later are not read again.
    fs::remove(folder_ / "i16");
    ToolkitStartup();
    EXPECT_NE(SharedImageList(ilt16, false), nullptr);

    ToolkitShutdown();
    for (const auto& l : lists) EXPECT_EQ(SharedImageList(l.type, false), nullptr);
    // A start-up after the end starts afresh, now without the 16-pixel file.
    ToolkitStartup();
    EXPECT_EQ(SharedImageList(ilt16, false), nullptr);
    EXPECT_NE(SharedImageList(ilt24, false), nullptr);
}

TEST_F(ResourceFolder, OddOrMissingFilesNeverFailTheStartup) {
    std::ofstream(folder_ / "i16", std::ios::binary) << "garbage";
    Copy("i24");
    fs::resize_file(folder_ / "i24", fs::file_size(folder_ / "i24") / 2);  // truncated
    ASSERT_NO_THROW(ToolkitStartup());
    for (TCoreImageListType t : {ilt16, ilt24, ilt64})
        EXPECT_EQ(SharedImageList(t, false), nullptr);
    EXPECT_NO_THROW(GetCore().GetDPIpix(16));
}
