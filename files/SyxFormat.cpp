/*
 * Turns presets into .syx bytes and reads .syx files back. presetFile and bankFile build a file
 * from presetDump messages, one per slot. bankSlices cuts a bank file's bytes back into 70-byte
 * messages. readSyxFile reads a path and passes the bytes and the file's size to classifySyx,
 * which decides the status; only the two accepted statuses keep the bytes.
 */
#include "files/SyxFormat.h"

#include <fstream>
#include <system_error>

namespace vela {

std::vector<std::uint8_t> presetFile(int slot, const Preset& record)
{
    return presetDump(slot, record);
}

std::vector<std::uint8_t> bankFile(const PresetBank& bank)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kBankFileLength);
    for (int slot = 0; slot < PresetBank::kSlots; ++slot) {
        const SysExMessage dump = presetDump(slot, bank.record(slot));
        bytes.insert(bytes.end(), dump.begin(), dump.end());
    }
    return bytes;
}

std::vector<SysExMessage> bankSlices(const std::vector<std::uint8_t>& bankFileBytes)
{
    std::vector<SysExMessage> slices;
    // Only whole 70-byte pieces are cut. With 2240 bytes, at runs 0, 70, … 2170 and gives 32
    // slices. A tail shorter than 70 is left out, and fewer than 70 bytes give no slice at all.
    for (std::size_t at = 0; at + kPresetFileLength <= bankFileBytes.size(); at += kPresetFileLength) {
        const auto slice = bankFileBytes.begin() + static_cast<std::ptrdiff_t>(at);
        slices.emplace_back(slice, slice + static_cast<std::ptrdiff_t>(kPresetFileLength));
    }
    return slices;
}

SyxFile::Status classifySyx(const std::uint8_t* bytes, std::size_t available, std::uintmax_t fileSize)
{
    using Status = SyxFile::Status;
    // A 70-byte file whose first byte is not the start byte ends as NotSysEx, not WrongFormat,
    // because this check runs first.
    if (fileSize == 0 || available == 0 || bytes[0] != sysex::kStart)
        return Status::NotSysEx;
    if (fileSize == kPresetFileLength) {
        // available is tested before any header offset is read, so a buffer shorter than the size
        // it claims gives WrongFormat.
        const bool isDump = available >= kPresetFileLength &&
                            bytes[sysex::kManufacturerOffset] == sysex::kManufacturer &&
                            bytes[sysex::kDeviceOffset] == sysex::kDevice &&
                            bytes[sysex::kCommandOffset] == static_cast<std::uint8_t>(Command::PresetDump);
        return isDump ? Status::SinglePreset : Status::WrongFormat;
    }
    if (fileSize == kBankFileLength && available >= kBankFileLength)
        return Status::Bank;
    return Status::NotValid;
}

SyxFile readSyxFile(const std::filesystem::path& path)
{
    SyxFile file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return file; // CannotOpen

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return file;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in)
        return file;

    const auto fileSize = static_cast<std::uintmax_t>(size);
    const bool acceptable = fileSize == kPresetFileLength || fileSize == kBankFileLength;
    // Only the two accepted sizes are read in full. Any other non-zero size reads one byte, enough
    // for classifySyx to tell NotSysEx from NotValid. For example, a 100-byte file that starts
    // with the start byte reads 1 byte and ends as NotValid.
    const std::size_t wanted = acceptable ? static_cast<std::size_t>(fileSize) : (fileSize > 0 ? 1 : 0);

    file.bytes.resize(wanted);
    in.read(reinterpret_cast<char*>(file.bytes.data()), static_cast<std::streamsize>(wanted));
    if (static_cast<std::size_t>(in.gcount()) != wanted) {
        file.status = SyxFile::Status::ShortRead;
        file.bytes.clear();
        return file;
    }
    file.status = classifySyx(file.bytes.data(), file.bytes.size(), fileSize);
    // Every refused status, like ShortRead above and CannotOpen's default, leaves bytes empty.
    if (file.status != SyxFile::Status::SinglePreset && file.status != SyxFile::Status::Bank)
        file.bytes.clear();
    return file;
}

} // namespace vela
