#include "files/SafeFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace vela;

namespace {

const std::vector<std::uint8_t> kOld(70, 0x11);
const std::vector<std::uint8_t> kNew(2240, 0x22);

// A file-size limit and folder permissions are the POSIX means these tests
// use to make a write fail; Windows has neither in this form.
#ifndef _WIN32
// Lowers the process's file-size limit for one test. Without SIGXFSZ being
// ignored the kernel would end the process instead of failing the write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

bool runningAsRoot()
{
    return geteuid() == 0;
}
#endif

} // namespace

TEST(SafeFile, WritesANewFileAndReplacesAnOldOne)
{
    TempDir dir;
    const auto path = dir.path() / "bank.syx";
    ASSERT_TRUE(writeFileSafely(path, kOld.data(), kOld.size()));
    EXPECT_EQ(TempDir::read(path), kOld);
    ASSERT_TRUE(writeFileSafely(path, kNew.data(), kNew.size()));
    EXPECT_EQ(TempDir::read(path), kNew);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bank.syx.part"));
}

#ifndef _WIN32
TEST(SafeFile, AWriteCutShortLeavesTheOldFileIntact)
{
    TempDir dir;
    const auto path = dir.path() / "bank.syx";
    TempDir::write(path, kOld);
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(writeFileSafely(path, kNew.data(), kNew.size()));
    }
    EXPECT_EQ(TempDir::read(path), kOld);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bank.syx.part"));
}

TEST(SafeFile, AReadOnlyFolderIsRefused)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const auto path = dir.path() / "bank.syx";
    TempDir::write(path, kOld);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(writeFileSafely(path, kNew.data(), kNew.size()));
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(TempDir::read(path), kOld);
}
#endif

TEST(SafeFile, AFolderInPlaceOfTheFileIsRefused)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "taken.syx");
    EXPECT_FALSE(writeFileSafely(dir.path() / "taken.syx", kNew.data(), kNew.size()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.syx"));
}

TEST(SafeFile, AMissingFolderIsRefused)
{
    TempDir dir;
    EXPECT_FALSE(writeFileSafely(dir.path() / "no" / "such" / "bank.syx", kNew.data(), kNew.size()));
}
