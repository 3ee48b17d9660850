// The disk under the saved data fills while the bot plays, and is freed again later in the same run:
// play goes on from what the store keeps in memory, and once there is room the progress reaches the
// file. The data folder is a small tmpfs of the test's own, which takes root to mount (CI runs as
// root); where mounting is refused the test says so and is skipped.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FullDiskE2E : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(disk_);
        fs::create_directories(keep_);
        // Room, once the filler is gone, for SQLite's write-ahead log, which grows to about 4 MiB
        // (a thousand pages) before it is checkpointed: a 4 MiB disk filled again on its own.
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=16m,mode=0700") != 0)
            GTEST_SKIP() << "mounting a tmpfs at " << disk_ << " was refused (" << std::strerror(errno)
                         << "): this test fills a small disk of its own and needs root, as CI has";
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_ && ::umount2(disk_.c_str(), MNT_DETACH) != 0)
            ADD_FAILURE() << "cannot unmount " << disk_ << ": " << std::strerror(errno);
    }

    // Fills the disk with one file until the disk refuses more.
    bool Fill() {
        const int fd = ::open((disk_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::vector<char> block(64 * 1024, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void Free() { fs::remove(disk_ + "/filler"); }

    // The highest N of the copies the game keeps at the first load of map N: where play has got to.
    int MapReached() const {
        int reached = -1;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(keep_, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("map-") && name.ends_with(".db")) reached = std::max(reached, std::stoi(name.substr(4)));
        }
        return reached;
    }

    e2e::TempDir dir_;
    const std::string disk_ = dir_.File("disk");
    const std::string keep_ = dir_.File("maps");
    bool mounted_ = false;
};

// The game this process started, once it runs; 0 when there is none.
pid_t Child(long parentThread) {
    std::ifstream children("/proc/self/task/" + std::to_string(parentThread) + "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
}

TEST_F(FullDiskE2E, PlayGoesOnAndTheProgressReachesTheFileOnceThereIsRoomAgain) {
    const long testThread = ::syscall(SYS_gettid);
    std::atomic<int> filledAt{-1}, freedAt{-1};
    std::atomic<bool> runEnded{false};
    // Each step holds the game (SIGSTOP) while the disk changes under it, so how far it got is known.
    std::thread disk([&] {
        const auto until = [&](auto done) {
            while (!done()) {
                if (runEnded) return false;
                std::this_thread::sleep_for(1ms);
            }
            return true;
        };
        pid_t game = 0;
        if (!until([&] { return (game = Child(testThread)) > 0; })) return;
        if (!until([&] { return MapReached() >= 3; })) return;
        ::kill(game, SIGSTOP);
        if (Fill()) filledAt = MapReached();
        ::kill(game, SIGCONT);
        if (filledAt < 0) return;
        if (!until([&] { return MapReached() >= filledAt + 3; })) return;
        ::kill(game, SIGSTOP);
        Free();
        freedAt = MapReached();
        ::kill(game, SIGCONT);
    });
    const auto run = RunGunman({"--headless", "--bot", "--until-map", "14", "--seed", "43", "--data-dir", disk_,
                                "--report", dir_.File("r.json"), "--keep-saved-data-per-map", keep_});
    runEnded = true;
    disk.join();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(filledAt, 3) << "the disk was never filled";
    ASSERT_GT(freedAt, filledAt) << "the run ended before the disk was freed";

    const auto report = nlohmann::json::parse(e2e::ReadFile(dir_.File("r.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["map"], 14);
    std::set<int> wonUnsaved;
    for (const auto& level : report["levels"])
        if (level.value("saved", true) == false && level["result"] == "won") wonUnsaved.insert(level["map"].get<int>());
    EXPECT_GE(wonUnsaved.size(), 2u) << "while the disk was full the wins moved play on to the next maps";
    EXPECT_FALSE(report["levels"].back().contains("saved"));

    EXPECT_EQ(RunGunman({"--data-dir", disk_, "prefs", "get", "STAGE_DATA_"}).out, "14\n");
    const std::string log = run.out + run.err;
    const auto count = [&](const std::string& text) {
        int n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("the run's changes are kept in memory"), 1) << "said once";
    EXPECT_EQ(count("can be written again; the changes kept in memory are saved"), 1);
    EXPECT_EQ(count("Cannot roll back"), 0);
}

} // namespace
