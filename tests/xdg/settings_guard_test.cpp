// The settings guard keeps its walk of the applications folders between
// lookups: a later lookup must still see what changed in them since.
#include "platform/xdg/settings_guard.h"

#include "platform/xdg/settings_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class KeptWalkTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/quillora-guard-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        for (const char* dir : {"config", "data/applications/vendor", "outside"})
            fs::create_directories(base_ / dir);
        folders_.configDirs = {(base_ / "config").string()};
        folders_.dataDirs = {(base_ / "data").string()};
        ASSERT_TRUE(std::ofstream(base_ / "data/applications/app.desktop")
                    << "[Desktop Entry]\nType=Application\nName=App\nExec=true %u\n");
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(base_, error);
    }
    bool readable() const { return quillora::xdg::settingsAreReadable(folders_); }

    fs::path base_;
    quillora::xdg::SettingsFolders folders_;
};

// An entry that would block the lookup, made in a folder of a kept walk
// (the top one, then one below it) after a lookup: the next lookup refuses
// the settings.
TEST_F(KeptWalkTest, AnEntryMadeAfterAWalkIsSeen) {
    for (const char* folder : {"data/applications", "data/applications/vendor"}) {
        const fs::path stuck = base_ / folder / "stuck.desktop";
        ASSERT_TRUE(readable()) << folder;
        ASSERT_TRUE(readable()) << folder;
        ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0) << std::strerror(errno);
        EXPECT_FALSE(readable()) << folder;
        ASSERT_TRUE(fs::remove(stuck));
    }
}

// A linked entry's target lies outside the walked folders, which do not
// change when it does.
TEST_F(KeptWalkTest, ALinkedEntryIsLookedAtAgain) {
    const fs::path target = base_ / "outside/app.desktop";
    ASSERT_TRUE(std::ofstream(target) << "[Desktop Entry]\n");
    fs::create_symlink(target, base_ / "data/applications/linked.desktop");
    ASSERT_TRUE(readable());
    ASSERT_TRUE(readable());
    ASSERT_TRUE(fs::remove(target));
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0) << std::strerror(errno);
    EXPECT_FALSE(readable());
}

// A folder changed within the tick of the kernel's file clock in which the
// walk went through it keeps the times the walk saw, so no walk is kept
// while a folder's times are as new as its start. Here the times are set an
// hour ahead, newer than any start, and the change the folders' times do
// not show is a desktop entry grown past any real one (a folder's times do
// not change with its files' sizes): the next lookup walks again and sees it.
TEST_F(KeptWalkTest, AWalkNoOlderThanItsFoldersIsMadeAgain) {
    const fs::path vendor = base_ / "data/applications/vendor";
    const fs::path grown = vendor / "grown.desktop";
    ASSERT_TRUE(std::ofstream(grown) << "[Desktop Entry]\n");
    timespec ahead{};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &ahead), 0);
    ahead.tv_sec += 3600;
    const timespec times[2] = {ahead, ahead};
    ASSERT_EQ(::utimensat(AT_FDCWD, vendor.c_str(), times, 0), 0) << std::strerror(errno);
    ASSERT_TRUE(readable());
    fs::resize_file(grown, quillora::xdg::largestSettingsFile + 1);
    EXPECT_FALSE(readable());
}

} // namespace
