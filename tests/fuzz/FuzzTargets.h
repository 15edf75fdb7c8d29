#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz targets' bodies: libFuzzer drives them in the fuzz build, and the
// replay test runs every committed seed and past finding through them.
namespace vela::fuzz {
int FuzzMessages(const std::uint8_t* data, std::size_t size);
int FuzzSyxFile(const std::uint8_t* data, std::size_t size);
int FuzzConfig(const std::uint8_t* data, std::size_t size);
} // namespace vela::fuzz
