// Any file content: classified with the import's checks, and when accepted
// cut into dumps that are recognised as the import hands them on.
#include "device/Messages.h"
#include "files/SyxFormat.h"
#include "model/PresetBank.h"

#include "FuzzTargets.h"

#include <cstdlib>
#include <vector>

namespace vela::fuzz {

int FuzzSyxFile(const std::uint8_t* data, std::size_t size)
{
    // Exact copies at three lengths the reader may hand over: the whole file,
    // its first byte only, nothing.
    const std::vector<std::uint8_t> whole(data, data + size);
    const auto status = vela::classifySyx(whole.data(), whole.size(), whole.size());
    const std::vector<std::uint8_t> first(data, data + (size > 0 ? 1 : 0));
    const auto statusFromFirst = vela::classifySyx(first.data(), first.size(), size);

    using Status = vela::SyxFile::Status;
    const bool accepted = status == Status::SinglePreset || status == Status::Bank;
    if (accepted && size != vela::kPresetFileLength && size != vela::kBankFileLength)
        std::abort();
    // Refusals that need no more than the first byte agree with the whole file.
    if ((status == Status::NotSysEx || status == Status::NotValid) && status != statusFromFirst &&
        size != vela::kPresetFileLength && size != vela::kBankFileLength)
        std::abort();

    if (status == Status::Bank) {
        vela::PresetBank bank;
        for (std::size_t at = 0; at < size; at += vela::kPresetFileLength) {
            const std::vector<std::uint8_t> slice(data + at, data + at + vela::kPresetFileLength);
            const vela::Incoming incoming = vela::recognise(slice.data(), slice.size());
            if (incoming.kind == vela::Incoming::Kind::PresetDump)
                bank.store(incoming.slot, incoming.record);
        }
        const std::vector<std::uint8_t> written = vela::bankFile(bank);
        if (written.size() != vela::kBankFileLength)
            std::abort();
    }
    return 0;
}

} // namespace vela::fuzz

#ifdef VELA_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return vela::fuzz::FuzzSyxFile(data, size);
}
#endif
