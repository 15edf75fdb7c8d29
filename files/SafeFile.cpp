#include "files/SafeFile.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vela {
namespace {

namespace fs = std::filesystem;

// Linux gives up on a path after 40 links (MAXSYMLINKS); a longer chain is
// taken for a loop.
constexpr int kMaxLinkHops = 40;
// Random characters in a temporary name: 62^8 names, so a taken one is only
// ever met when another program uses the same scheme.
constexpr int kSuffixLength = 8;
// Taken names tried before giving up, so a folder full of them cannot hang us.
constexpr int kNameAttempts = 100;
// A write of more than this is split; Windows' _write takes an unsigned int.
constexpr std::size_t kMaxChunk = 1 << 30;

// The file a write to `target` replaces: the end of its chain of symbolic
// links, so the links stay links and their target gets the bytes. Nothing
// when the chain loops or cannot be followed.
std::optional<fs::path> finalTarget(const fs::path& target)
{
    fs::path path = target;
    for (int hops = 0;; ++hops) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (status.type() == fs::file_type::not_found)
            return path;
        if (error)
            return std::nullopt;
        if (!fs::is_symlink(status))
            return path;
        if (hops == kMaxLinkHops)
            return std::nullopt;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

fs::path::string_type randomSuffix()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    fs::path::string_type suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += static_cast<fs::path::value_type>(kLetters[pick(engine)]);
    return suffix;
}

// ".<name>.<random>" beside the target: a rename within one folder replaces
// the target in one step, and the leading dot keeps it out of file lists.
fs::path temporaryName(const fs::path& target)
{
    fs::path::string_type name;
    name += static_cast<fs::path::value_type>('.');
    name += target.filename().native();
    name += static_cast<fs::path::value_type>('.');
    name += randomSuffix();
    return target.parent_path() / name;
}

#ifdef _WIN32

int createExclusive(const fs::path& path)
{
    int file = -1;
    const errno_t failure =
        _wsopen_s(&file, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (failure != 0) {
        errno = failure; // the caller tells a taken name from other failures
        return -1;
    }
    return file;
}

bool writeAll(int file, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const auto chunk = static_cast<unsigned int>(std::min(size, kMaxChunk));
        const int written = _write(file, data, chunk);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool finishAndClose(int file, bool written)
{
    written = written && _commit(file) == 0;
    return _close(file) == 0 && written;
}

bool replaceTarget(const fs::path& temporary, const fs::path& target)
{
    std::error_code error;
    fs::rename(temporary, target, error);
    return !error;
}

bool removeFile(const fs::path& path)
{
    std::error_code error;
    return fs::remove(path, error);
}

// A target that exists must be a file writable as it stands: replacing it
// by a rename would otherwise overwrite a read-only or locked file.
bool existingTargetAllowsWriting(const fs::path& target, bool& exists)
{
    std::error_code error;
    exists = fs::exists(target, error);
    if (error)
        return false;
    if (!exists)
        return true;
    if (!fs::is_regular_file(target, error))
        return false;
    int probe = -1;
    if (_wsopen_s(&probe, target.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY, _SH_DENYNO, 0) != 0)
        return false;
    _close(probe);
    return true;
}

bool keepMode(int, const fs::path&)
{
    return true; // the read-only attribute is all there is, and it was checked
}

void syncFolder(const fs::path&) {}

#else

int createExclusive(const fs::path& path)
{
    // 0666 less the umask, as any new file gets; an existing target's mode is
    // set later.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool writeAll(int file, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, data, std::min(size, kMaxChunk));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool finishAndClose(int file, bool written)
{
    written = written && ::fsync(file) == 0;
    return ::close(file) == 0 && written;
}

bool replaceTarget(const fs::path& temporary, const fs::path& target)
{
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

bool removeFile(const fs::path& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool existingTargetAllowsWriting(const fs::path& target, bool& exists)
{
    struct stat status {};
    exists = ::stat(target.c_str(), &status) == 0;
    if (!exists)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode))
        return false;
    const int probe = ::open(target.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

// The replacement keeps the old file's permission bits and, where allowed,
// its owner and group.
bool keepMode(int file, const fs::path& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0)
        return false;
    if (::fchown(file, status.st_uid, status.st_gid) != 0) {
        // Only root may give a file away; the bytes matter more than the owner.
    }
    return ::fchmod(file, status.st_mode & 07777) == 0;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const fs::path& folder)
{
    const int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

#endif

} // namespace

bool writeFileSafely(const fs::path& requested, const std::uint8_t* data, std::size_t size)
{
    const std::optional<fs::path> target = finalTarget(requested);
    if (!target)
        return false;
    bool exists = false;
    if (!existingTargetAllowsWriting(*target, exists))
        return false;

    fs::path temporary;
    int file = -1;
    for (int attempt = 0; attempt < kNameAttempts && file < 0; ++attempt) {
        temporary = temporaryName(*target);
        file = createExclusive(temporary);
        if (file < 0 && errno != EEXIST)
            return false;
    }
    if (file < 0)
        return false;

    bool written = writeAll(file, data, size);
    if (written && exists)
        written = keepMode(file, *target);
    written = finishAndClose(file, written);
    if (written)
        written = replaceTarget(temporary, *target);
    if (!written) {
        removeFile(temporary);
        return false;
    }
    syncFolder(target->parent_path());
    return true;
}

} // namespace vela
