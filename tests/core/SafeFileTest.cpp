/*
 * Tests writeFileSafely, which writes a byte buffer to a path and reports success as a bool. On
 * POSIX the tests make writes fail on purpose through a lowered file-size limit, a read-only
 * folder, or a folder, FIFO or link loop in the target's place. They then check that the old file,
 * its neighbours and the folder listing are as they were. Other cases check that symbolic links
 * are written through and kept, that a replaced file keeps its mode and that a new file gets 0666
 * less the umask. FileSizeLimit and Umask change process-wide settings for one scope and restore
 * them in their destructors.
 */
#include "files/SafeFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vela;

namespace {

// 70 and 2240 bytes; the 1000-byte limit used below lies between them, so the old file fits and
// the new one is cut off partway.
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
        // std::signal returns the previous handler, which is kept for the destructor to put back.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered and the hard limit stays as saved, so the destructor is
        // allowed to raise it again.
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
    // An effective user ID of 0 bypasses folder write permission, so as root the read-only case
    // could not make a write fail.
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
    // After a successful write no .part file remains beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bank.syx.part"));
}

#ifndef _WIN32
TEST(SafeFile, AWriteCutShortLeavesTheOldFileIntact)
{
    TempDir dir;
    const auto path = dir.path() / "bank.syx";
    TempDir::write(path, kOld);
    {
        // The limit lives only in this block, so the read below runs with the normal limit
        // restored.
        FileSizeLimit limit(1000);
        // kNew is 2240 bytes against a 1000-byte limit, so the write must fail.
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
    // Read and search only: existing files can still be read, but no entry can be created, renamed
    // or removed in the folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(writeFileSafely(path, kNew.data(), kNew.size()));
    // Write permission comes back before the check, so the folder is writable again when the test
    // ends.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(TempDir::read(path), kOld);
}
#endif

TEST(SafeFile, AFolderInPlaceOfTheFileIsRefused)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "taken.syx");
    EXPECT_FALSE(writeFileSafely(dir.path() / "taken.syx", kNew.data(), kNew.size()));
    // The refused write must not remove or replace the folder.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.syx"));
}

TEST(SafeFile, AMissingFolderIsRefused)
{
    TempDir dir;
    // Two levels are missing, and the write must fail rather than create them.
    EXPECT_FALSE(writeFileSafely(dir.path() / "no" / "such" / "bank.syx", kNew.data(), kNew.size()));
}

namespace {

// Every entry of a folder with its bytes, links as links: what a write must
// leave alone beside its target.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    // directory_iterator does not descend, so only the folder's own entries are listed and a
    // subfolder shows as the word folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Links are checked first, so a link is recorded by its stored target text and never read
        // through.
        if (entry.is_symlink())
            contents[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            contents[name] = "folder";
        else {
            const auto bytes = TempDir::read(entry.path());
            contents[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return contents;
}

std::string text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::filesystem::perms permissionsOf(const std::filesystem::path& path)
{
    // perms::mask drops everything but the permission bits, so the result compares directly with
    // plain modes such as 0644.
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

#ifndef _WIN32
// Sets the process's umask for one test.
class Umask {
public:
    // ::umask sets the new mask and returns the previous one, which the destructor puts back.
    explicit Umask(mode_t mask) : m_saved(::umask(mask)) {}
    ~Umask() { ::umask(m_saved); }

private:
    mode_t m_saved;
};
#endif

} // namespace

TEST(SafeFile, OtherFilesBesideTheTargetAreLeftAlone)
{
    // Names an earlier scheme or another program might use for its own
    // temporary files: none of them may be overwritten or removed.
    TempDir dir;
    const auto path = dir.path() / "precious.syx";
    TempDir::write(path, kOld);
    const std::vector<std::string> neighbours = {"precious.syx.part", ".precious.syx.part", ".precious.syx.000000",
                                                 "precious.syx~", ".precious.syx.swp"};
    // Each neighbour gets its own content, so an overwrite or a swap among them would show in the
    // comparison.
    for (const std::string& name : neighbours)
        TempDir::write(dir.path() / name, "unrelated " + name);
    // The snapshot is taken before the write; afterwards only the target's bytes may differ.
    auto expected = folderContents(dir.path());
    expected["precious.syx"] = text(kNew);

    ASSERT_TRUE(writeFileSafely(path, kNew.data(), kNew.size()));
    EXPECT_EQ(folderContents(dir.path()), expected);
}

// Size limits, links, modes and devices are POSIX matters.
#ifndef _WIN32
TEST(SafeFile, NoTemporaryFileIsLeftBehind)
{
    struct Case {
        const char* what;
        bool targetExists;
        rlim_t sizeLimit; // RLIM_INFINITY for none
        bool succeeds;
    };
    // With a limit of 0 not a single byte can be written, so the write fails at its first byte.
    const Case cases[] = {
        {"new file written", false, RLIM_INFINITY, true},
        {"old file replaced", true, RLIM_INFINITY, true},
        {"new file cut short", false, 1000, false},
        {"old file kept after a write cut short", true, 1000, false},
        {"nothing fits", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto path = dir.path() / "bank.syx";
        if (c.targetExists)
            TempDir::write(path, kOld);
        // For failing cases expected stays the snapshot: the folder must end exactly as it began,
        // with no added entry.
        auto expected = folderContents(dir.path());
        if (c.succeeds)
            expected["bank.syx"] = text(kNew);
        bool written = false;
        {
            // optional sets a limit only for the limited cases and drops it at the end of the
            // block, before the folder is read back.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit != RLIM_INFINITY)
                limit.emplace(c.sizeLimit);
            written = writeFileSafely(path, kNew.data(), kNew.size());
        }
        EXPECT_EQ(written, c.succeeds);
        EXPECT_EQ(folderContents(dir.path()), expected);
    }
}

TEST(SafeFile, ALinkStaysALinkAndItsTargetGetsTheBytes)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Builds the links in `dir`; returns the path written to and the file
        // that must receive the bytes.
        std::function<std::pair<fs::path, fs::path>(const fs::path&)> build;
    };
    const Case cases[] = {
        {"a link beside its target",
         [](const fs::path& dir) {
             TempDir::write(dir / "real.syx", kOld);
             fs::create_symlink("real.syx", dir / "link.syx");
             return std::pair(dir / "link.syx", dir / "real.syx");
         }},
        {"a chain of two links",
         [](const fs::path& dir) {
             TempDir::write(dir / "real.syx", kOld);
             fs::create_symlink("real.syx", dir / "first.syx");
             fs::create_symlink("first.syx", dir / "second.syx");
             return std::pair(dir / "second.syx", dir / "real.syx");
         }},
        {"a relative link into another folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "store");
             TempDir::write(dir / "store" / "real.syx", kOld);
             fs::create_symlink(fs::path("store") / "real.syx", dir / "link.syx");
             return std::pair(dir / "link.syx", dir / "store" / "real.syx");
         }},
        {"an absolute link",
         [](const fs::path& dir) {
             TempDir::write(dir / "real.syx", kOld);
             fs::create_symlink(dir / "real.syx", dir / "link.syx");
             return std::pair(dir / "link.syx", dir / "real.syx");
         }},
        {"a relative link in a subfolder pointing up",
         [](const fs::path& dir) {
             fs::create_directory(dir / "store");
             TempDir::write(dir / "store" / "real.syx", kOld);
             fs::create_directory(dir / "links");
             fs::create_symlink(fs::path("..") / "store" / "real.syx", dir / "links" / "link.syx");
             return std::pair(dir / "links" / "link.syx", dir / "store" / "real.syx");
         }},
        {"a link to a file not there yet",
         [](const fs::path& dir) {
             // A dangling link: the write must create new.syx where the link points and keep the
             // link itself.
             fs::create_symlink("new.syx", dir / "link.syx");
             return std::pair(dir / "link.syx", dir / "new.syx");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto [written, target] = c.build(dir.path());
        // The link's own text, kept so the test can check that the write leaves it unchanged.
        const fs::path link = fs::read_symlink(written);

        ASSERT_TRUE(writeFileSafely(written, kNew.data(), kNew.size()));
        EXPECT_TRUE(fs::is_symlink(written));
        EXPECT_EQ(fs::read_symlink(written), link);
        EXPECT_EQ(TempDir::read(target), kNew);
        // No entry anywhere under the folder, subfolders included, may have a name starting with a
        // dot after the write.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();
    }
}

TEST(SafeFile, ALoopOfLinksIsRefused)
{
    TempDir dir;
    std::filesystem::create_symlink("b.syx", dir.path() / "a.syx");
    std::filesystem::create_symlink("a.syx", dir.path() / "b.syx");
    const auto before = folderContents(dir.path());
    // a.syx and b.syx point at each other, so the path never reaches a file; the write must fail
    // with every entry unchanged.
    EXPECT_FALSE(writeFileSafely(dir.path() / "a.syx", kNew.data(), kNew.size()));
    EXPECT_EQ(folderContents(dir.path()), before);
}

TEST(SafeFile, AReplacedFileKeepsItsMode)
{
    using std::filesystem::perms;
    // Under umask 022 a new file would get 0644, which differs from 0640, 0600 and 0755; 0677
    // would become 0655 if the mask were applied to it. A match with each mode therefore shows
    // that the old mode is carried over.
    const perms modes[] = {
        perms::owner_read | perms::owner_write | perms::group_read,                                         // 0640
        perms::owner_read | perms::owner_write,                                                             // 0600
        perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec, // 0755
        perms::owner_read | perms::owner_write | perms::group_all | perms::others_all,                      // 0677
    };
    for (const perms mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        TempDir dir;
        const auto path = dir.path() / "bank.syx";
        TempDir::write(path, kOld);
        std::filesystem::permissions(path, mode);
        Umask umask(022); // must not take bits away from the kept mode
        ASSERT_TRUE(writeFileSafely(path, kNew.data(), kNew.size()));
        EXPECT_EQ(permissionsOf(path), mode);
        EXPECT_EQ(TempDir::read(path), kNew);
    }
}

TEST(SafeFile, ANewFileGetsTheUsualModeLessTheUmask)
{
    struct Case {
        mode_t umask;
        int mode;
    };
    // Each mode is 0666 with the mask bits cleared, for example 0666 & ~022 = 0644 and 0666 & ~077
    // = 0600.
    const Case cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.umask);
        TempDir dir;
        const auto path = dir.path() / "bank.syx";
        {
            Umask umask(c.umask);
            ASSERT_TRUE(writeFileSafely(path, kNew.data(), kNew.size()));
        }
        EXPECT_EQ(static_cast<int>(permissionsOf(path)), c.mode);
    }
}

TEST(SafeFile, ADeviceInPlaceOfTheFileIsRefused)
{
    TempDir dir;
    const auto fifo = dir.path() / "bank.syx";
    // mkfifo returns 0 on success, leaving a FIFO where the regular file would go.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(writeFileSafely(fifo, kNew.data(), kNew.size()));
    // The FIFO must remain in place, not be replaced by a regular file.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}
#endif
