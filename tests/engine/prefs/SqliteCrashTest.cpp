// A process killed in the middle of a burst of writes: every write that had returned is in the
// file, and the file opens cleanly.
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "support/TempDir.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/LogCapture.h"

namespace gm {
namespace {

std::string BurstKey(int round, int32_t i) { return fmt::format("burst{}_{:06}", round, i); }

// Starts a child that writes round's keys 1, 2, 3, ... and reports each one once SetInt has
// returned; kills it with SIGKILL after `acksBeforeKill` reports. Returns every reported value.
std::vector<int32_t> WriteUntilKilled(const std::string& path, int round, int acksBeforeKill) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (child == 0) {
        close(fds[0]);
        auto store = SqlitePreferenceStore::Open(path);
        for (int32_t i = 1; i < 1000000; ++i) {
            store->SetInt(BurstKey(round, i), i);
            store->SetInt("last", i);
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
        }
        _exit(0);  // no destructors, no test framework teardown in the child
    }
    close(fds[1]);
    std::vector<int32_t> acked;
    int32_t value = 0;
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        acked.push_back(value);
        if (static_cast<int>(acked.size()) == acksBeforeKill) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before it was killed";
    return acked;  // includes reports still in the pipe when the kill landed
}

TEST(SqlitePreferenceStoreCrash, EveryReturnedWriteSurvivesSigkill) {
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    std::vector<std::vector<int32_t>> rounds;
    // Kills at different points of the burst; each reopen recovers from the -wal the kill left behind.
    for (int round = 0; round < 5; ++round) {
        rounds.push_back(WriteUntilKilled(path, round, 150 + 97 * round));
        ASSERT_FALSE(rounds.back().empty());

        test::LogCapture log;
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().second;
        for (int r = 0; r <= round; ++r)
            for (int32_t i : rounds[r]) ASSERT_EQ(store->GetInt(BurstKey(r, i), -1), i) << "round " << r << " write " << i;
        EXPECT_GE(store->GetInt("last", -1), rounds.back().back());
    }
    EXPECT_TRUE(dir.Matching("prefs.db.corrupt-").empty());
}

TEST(SqlitePreferenceStoreCrash, StoppingAfterTheKthCommitKeepsWholeTransactionsOnly) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqlitePreferenceStore::Open(path);
        store->StopAfterCommits(2);
        store->SetInt("a", 1);  // commit 1
        {
            PrefsTransaction save(store);
            store->SetInt("b", 2);
            store->SetInt("c", 3);
            save.Commit();  // commit 2: the process ends here
        }
        store->SetInt("d", 4);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), SqlitePreferenceStore::kStoppedExitCode);
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetInt("b", 0), 2);
    EXPECT_EQ(store->GetInt("c", 0), 3);
    EXPECT_FALSE(store->HasKey("d"));
}

} // namespace
} // namespace gm
