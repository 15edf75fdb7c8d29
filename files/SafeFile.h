#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vela {

// Writes a whole file or nothing: the bytes go to a temporary file beside the
// target, which replaces the target only once every byte is written and
// flushed to disk. A failure (full disk, size limit, read-only folder or
// target) leaves any existing file as it was and returns false.
bool writeFileSafely(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size);
inline bool writeFileSafely(const std::filesystem::path& target, const std::string& text)
{
    return writeFileSafely(target, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace vela
