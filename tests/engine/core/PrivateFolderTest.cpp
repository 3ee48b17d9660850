// The game's folders are the player's alone: made 0700, and one found open to others narrowed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/PrivateFolder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace gm {
namespace {

// The mask keeps the permission, set-id and sticky bits and drops the file type, so a folder whose
// st_mode is 041777 comes back as 01777.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(PrivateFolder, IsMadeOrNarrowedTo0700) {
    test::TempDir dir;
    struct Case {
        const char* name;
        mode_t before;  // 0: missing
        mode_t after;
        bool logged;
    } cases[] = {
        {"missing/with/parents", 0, 0700, false},
        {"wide", 0777, 0700, true},
        {"readable", 0755, 0700, true},
        {"private", 0700, 0700, false},
        {"shared", 01777, 01777, true},  // sticky, as /tmp: left as it is
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        if (c.before) {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            // mkdir's mode is cut by the umask, chmod's is not: under umask 022 a wide folder made
            // by mkdir alone would be 0755, not 0777.
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        }
        // Made after the set-up and anew for each row, so the count below covers this row's
        // Ensure.
        test::LogCapture log;
        std::string error;
        EXPECT_TRUE(PrivateFolder::Ensure(path, error)) << c.name << ": " << error;
        EXPECT_EQ(ModeOf(path), c.after) << c.name;
        EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.name;
        // EXPECT_EQ lets the test go on after a failure, so the list is checked again before its
        // first line is read.
        if (c.logged && !log.Lines().empty()) {
            EXPECT_NE(log.Lines()[0].second.find(path), std::string::npos) << c.name;
        }
    }
    const std::string file = dir.Write("file", "x");
    std::string error;
    // A plain file in the folder's place is an error, and so is a path that would need that file
    // as a parent.
    EXPECT_FALSE(PrivateFolder::Ensure(file, error));
    EXPECT_EQ(error, "not a folder");
    EXPECT_FALSE(PrivateFolder::Ensure(file + "/below", error));
}

} // namespace
} // namespace gm
