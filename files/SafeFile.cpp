#include "files/SafeFile.h"

#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vela {
namespace {

std::FILE* openFile(const std::filesystem::path& path, bool append)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), append ? L"ab" : L"wb");
#else
    return std::fopen(path.c_str(), append ? "ab" : "wb");
#endif
}

bool flushToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

} // namespace

bool writeFileSafely(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size)
{
    std::error_code error;
    // A target that exists must be writable as it stands: replacing it by a
    // rename would otherwise overwrite a read-only or locked file.
    if (std::filesystem::exists(target, error)) {
        if (!std::filesystem::is_regular_file(target, error))
            return false;
        std::FILE* probe = openFile(target, true);
        if (!probe)
            return false;
        std::fclose(probe);
    }

    std::filesystem::path temporary = target;
    temporary += ".part";
    std::FILE* file = openFile(temporary, false);
    if (!file)
        return false;

    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    written = flushToDisk(file) && written;
    written = std::fclose(file) == 0 && written;
    if (written) {
        std::filesystem::rename(temporary, target, error);
        written = !error;
    }
    if (!written)
        std::filesystem::remove(temporary, error);
    return written;
}

} // namespace vela
