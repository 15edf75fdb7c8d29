#pragma once

#include "device/Messages.h"
#include "model/PresetBank.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// .syx files hold nothing but the unit's own PresetDump messages, byte for
// byte as they travel on the cable: one for a single preset, the 32 of a bank
// back to back. The size alone tells the two apart.
namespace vela {

constexpr std::size_t kPresetFileLength = 70;                                   // one PresetDump
constexpr std::size_t kBankFileLength = PresetBank::kSlots * kPresetFileLength; // 2240

std::vector<std::uint8_t> presetFile(int slot, const Preset& record);
// The dumps of slots 0 to 31, each with its own slot number.
std::vector<std::uint8_t> bankFile(const PresetBank& bank);

// The 32 dumps of a bank file, each a message of its own, in file order and
// unchecked: what each one is, is for the recogniser to say.
std::vector<SysExMessage> bankSlices(const std::vector<std::uint8_t>& bankFileBytes);

struct SyxFile {
    enum class Status {
        SinglePreset,
        Bank,
        CannotOpen,  // missing, unreadable, or not a regular file
        ShortRead,   // fewer bytes came than the file's size promised
        NotSysEx,    // empty, or the first byte is not F0
        WrongFormat, // 70 bytes that are not a PresetDump of this unit
        NotValid,    // neither 70 nor 2240 bytes
    };
    Status status = Status::CannotOpen;
    std::vector<std::uint8_t> bytes; // the whole file when accepted
};

// The checks of an import, in their order: first byte, then size, then header.
SyxFile::Status classifySyx(const std::uint8_t* bytes, std::size_t available, std::uintmax_t fileSize);

// Reads and classifies a file. Only 70 or 2240 bytes are ever accepted, so a
// file of any other size is refused after reading its first byte.
SyxFile readSyxFile(const std::filesystem::path& path);

} // namespace vela
