#pragma once

#include "model/Preset.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The unit's System Exclusive message family: F0 08 45, a command byte, the
// command's data, F7. No checksum, no length field, no 7-bit packing: every
// data byte carries one value as it is.
namespace vela {

using SysExMessage = std::vector<std::uint8_t>;

namespace sysex {
constexpr std::uint8_t kStart = 0xF0;
constexpr std::uint8_t kEnd = 0xF7;
constexpr std::uint8_t kManufacturer = 0x08;
constexpr std::uint8_t kDevice = 0x45;

// Offsets shared by every message of the family.
constexpr std::size_t kManufacturerOffset = 1;
constexpr std::size_t kDeviceOffset = 2;
constexpr std::size_t kCommandOffset = 3;
constexpr std::size_t kDataOffset = 4;
} // namespace sysex

enum class Command : std::uint8_t {
    PresetDump = 0x1A,
    EffectSelect = 0x1C,
    ParameterChange = 0x1D,
    SettingChange = 0x1E,
    LinkControl = 0x1F,
    Version = 0x2A, // VersionRequest from the editor, VersionReply from the unit
    PresetRequest = 0x2B,
    BankRequest = 0x2C,
    PresetSelect = 0x2F,
};

// PresetDump: header, slot number, the 64-byte record, F7.
constexpr std::size_t kDumpSlotOffset = 4;
constexpr std::size_t kDumpRecordOffset = 5;
constexpr std::size_t kDumpLength = kDumpRecordOffset + Preset::kLength + 1; // 70

// VersionReply: header, 16 version characters, F7.
constexpr std::size_t kVersionTextLength = 16;
constexpr std::size_t kVersionReplyLength = sysex::kDataOffset + kVersionTextLength + 1; // 21

// LinkControl: header, state, F7.
constexpr std::size_t kLinkControlLength = 6;
constexpr std::uint8_t kLinkOpen = 1;
constexpr std::uint8_t kLinkClosed = 0;

// The live parameter numbers of ParameterChange.
enum class Parameter : std::uint8_t { Bypass = 0, Overdrive, Gain, Level, Param1, Param2, Param3 };
constexpr int kParameterCount = 7;

// The record field each live parameter changes. The switches are numbered
// the other way round from the record: bypass first live, overdrive first in
// the record.
std::size_t recordOffsetOf(Parameter parameter);

// Parameter 3 of a speed-switch effect is a position (0 SLOW, 1 STOP, 2 FAST)
// in the record and travels live as position x 63.
constexpr int kSpeedSwitchStep = 63;
constexpr int kSpeedSwitchLastPosition = 2;
bool isSpeedSwitchPosition(int effect, int position);
// The value ParameterChange carries for a control's position, and the record
// value a unit stores for a received one. `effect` is the effect the value
// belongs to; any number outside the catalogue makes parameter 3 plain.
int liveValueOf(Parameter parameter, int position, int effect);
int recordValueOf(Parameter parameter, int liveValue, int effect);

// Builders for every message the editor (or a unit) sends.
SysExMessage presetDump(int slot, const Preset& record);
SysExMessage effectSelect(int effect);
SysExMessage parameterChange(Parameter parameter, int value);
SysExMessage settingChange(int setting, int optionIndex);
SysExMessage linkControl(std::uint8_t state);
SysExMessage versionRequest();
SysExMessage versionReply(const std::string& version);
SysExMessage presetRequest(int slot);
SysExMessage bankRequest();
SysExMessage presetSelect(int slot);

// What a complete incoming message means to the editor.
struct Incoming {
    enum class Kind {
        Foreign,    // not of the family (or too short to tell): "Invalid data"
        Malformed,  // the family's header, but shorter than its command reads
        LinkClosed, // LinkControl state 0
        VersionReply,
        PresetDump,
        Ignored, // the family's header, a command the editor does not act on
    };
    Kind kind = Kind::Ignored;
    int slot = 0;        // PresetDump: byte 4, unchecked
    Preset record;       // PresetDump: bytes 5 to 68, unchanged
    std::string version; // VersionReply: up to the first zero byte
};

// Reads a message without ever reading past its end. Byte 0 is not examined.
Incoming recognise(const std::uint8_t* bytes, std::size_t length);
inline Incoming recognise(const SysExMessage& message)
{
    return recognise(message.data(), message.size());
}
inline bool isLinkClosed(const SysExMessage& message)
{
    return recognise(message).kind == Incoming::Kind::LinkClosed;
}

// What a message of the family asks of a unit: the unit's side of the
// protocol (the simulated unit reads what the editor sends with it).
struct Request {
    enum class Kind {
        None, // not of the family, too short for its command, or unknown
        LinkControl,
        VersionRequest,
        PresetRequest,
        BankRequest,
        PresetDump,
        PresetSelect,
        EffectSelect,
        ParameterChange,
        SettingChange,
    };
    Kind kind = Kind::None;
    int number = 0; // link state, slot, effect, parameter or setting number
    int value = 0;  // ParameterChange value or SettingChange option index
    Preset record;  // PresetDump
};
Request readRequest(const std::uint8_t* bytes, std::size_t length);
inline Request readRequest(const SysExMessage& message)
{
    return readRequest(message.data(), message.size());
}

// True when every byte between the first and the last is a MIDI data byte
// (0..127): anything else would cut the System Exclusive message on the wire.
bool carriesOnlyDataBytes(const std::uint8_t* bytes, std::size_t length);

} // namespace vela
