// Files by path are regular files or refused at once: nothing the game opens can hold it up.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/RegularFile.h"
#include "support/TempDir.h"

namespace gm {
namespace {

TEST(RegularFile, AnythingButARegularFileIsRefusedWithoutWaiting) {
    test::TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = dir.Write("file.json", "{}");
    struct Case {
        std::string path;
        int flags;
        const char* error;  // empty when it opens
    } cases[] = {
        {file, O_RDONLY, ""},
        {dir.File("new.json"), O_WRONLY | O_CREAT | O_TRUNC, ""},
        {fifo, O_RDONLY, "not a regular file (a FIFO)"},
        {fifo, O_WRONLY | O_CREAT | O_TRUNC, "not a regular file (a FIFO)"},  // no reader: ENXIO at once
        {dir.Path().string(), O_RDONLY, "not a regular file (a folder)"},
        {"/dev/zero", O_RDONLY, "not a regular file (a character device)"},
        {dir.File("missing"), O_RDONLY, "No such file"},
    };
    for (const Case& c : cases) {
        std::string error;
        const int fd = RegularFile::Open(c.path, c.flags, error);
        if (fd >= 0) {
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << c.path << ": handed back in blocking mode";
            ::close(fd);
        }
        EXPECT_EQ(fd >= 0, *c.error == 0) << c.path << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    }

    // A FIFO with a reader at the other end opens for writing, and is still refused.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_LT(RegularFile::Open(fifo, O_WRONLY, error), 0);
    EXPECT_EQ(error, "not a regular file (a FIFO)");
    ::close(reader);

    // For a file a library opens itself: nothing there is fine, a FIFO is not.
    error.clear();
    EXPECT_TRUE(RegularFile::CheckIfPresent(dir.File("missing"), error));
    EXPECT_TRUE(RegularFile::CheckIfPresent(file, error));
    EXPECT_FALSE(RegularFile::CheckIfPresent(fifo, error));
    EXPECT_EQ(error, "not a regular file (a FIFO)");

    std::string text;
    EXPECT_TRUE(RegularFile::Read(file, 2, text, error));
    EXPECT_EQ(text, "{}");
    EXPECT_FALSE(RegularFile::Read(file, 1, text, error));
    EXPECT_EQ(error, "larger than 1 bytes");
}

} // namespace
} // namespace gm
