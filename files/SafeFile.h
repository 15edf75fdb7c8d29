#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vela {

// Writes a whole file or nothing: the bytes go to a new temporary file beside
// the target (".<name>.<random>", created exclusively, so no other file is
// ever overwritten), which replaces the target only once every byte is
// written and flushed to disk. A symbolic link is written through: the link
// stays and the file at the end of its chain gets the bytes. A replaced file
// keeps its permission bits; a new one gets the usual mode (0666 less the
// umask). A failure (full disk, size limit, read-only folder or target, a
// folder or device in its place, a loop of links) leaves any existing file as
// it was, removes the temporary file and returns false.
bool writeFileSafely(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size);
inline bool writeFileSafely(const std::filesystem::path& target, const std::string& text)
{
    return writeFileSafely(target, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace vela
