/*
 * Builds the SysEx messages the editor sends to the unit and reads both directions back. Every
 * builder goes through withHeader, which lays out start byte, manufacturer, device, command, data
 * and end byte; a preset dump and a version reply then insert their payload just before the end
 * byte. recognise sorts a received message into the kind LinkRules acts on, and readRequest
 * decodes an outgoing one so the window can note what the unit now holds. carriesOnlyDataBytes is
 * the check made before anything is sent, and the value functions convert between panel positions
 * and what a preset record stores.
 */
#include "device/Messages.h"

#include "model/Catalogue.h"

#include <algorithm>
#include <array>

namespace vela {
namespace {

// The reserve counts the header up to the data offset, the data and the end byte; callers that add
// more insert it before the last byte, so the end byte always stays last.
SysExMessage withHeader(Command command, std::initializer_list<std::uint8_t> data)
{
    SysExMessage message;
    message.reserve(sysex::kDataOffset + data.size() + 1);
    message.push_back(sysex::kStart);
    message.push_back(sysex::kManufacturer);
    message.push_back(sysex::kDevice);
    message.push_back(static_cast<std::uint8_t>(command));
    for (std::uint8_t byte : data)
        message.push_back(byte);
    message.push_back(sysex::kEnd);
    return message;
}

// Keeps only the low eight bits and does not clamp; a message holding a byte above 127 is refused
// later by carriesOnlyDataBytes when it is sent.
std::uint8_t byteOf(int value)
{
    return static_cast<std::uint8_t>(value);
}

} // namespace

// The table follows the order of Parameter, and at() throws std::out_of_range for any value past
// kParameterCount.
std::size_t recordOffsetOf(Parameter parameter)
{
    static constexpr std::array<std::size_t, kParameterCount> kField = {
        Preset::kBypass, Preset::kOverdrive, Preset::kGain,   Preset::kLevel,
        Preset::kParam1, Preset::kParam2,    Preset::kParam3,
    };
    return kField.at(static_cast<std::size_t>(parameter));
}

// True only for a catalogued effect with a speed switch and a position from 0 to
// kSpeedSwitchLastPosition.
bool isSpeedSwitchPosition(int effect, int position)
{
    return EffectCatalogue::contains(effect) && EffectCatalogue::hasSpeedSwitch(effect) && position >= 0 &&
           position <= kSpeedSwitchLastPosition;
}

// Position p of a speed switch is sent as p * kSpeedSwitchStep; every other parameter or position
// goes through unchanged.
int liveValueOf(Parameter parameter, int position, int effect)
{
    if (parameter == Parameter::Param3 && isSpeedSwitchPosition(effect, position))
        return position * kSpeedSwitchStep;
    return position;
}

// The inverse of liveValueOf: integer division maps every live value within one step to the same
// position, and anything past the last step clamps to kSpeedSwitchLastPosition.
int recordValueOf(Parameter parameter, int liveValue, int effect)
{
    if (parameter == Parameter::Param3 && EffectCatalogue::contains(effect) && EffectCatalogue::hasSpeedSwitch(effect))
        return std::min(liveValue / kSpeedSwitchStep, kSpeedSwitchLastPosition);
    return liveValue;
}

SysExMessage presetDump(int slot, const Preset& record)
{
    SysExMessage message = withHeader(Command::PresetDump, {byteOf(slot)});
    // The slot byte is already part of the data, so the record follows it directly.
    message.insert(message.end() - 1, record.bytes.begin(), record.bytes.end());
    return message;
}

SysExMessage effectSelect(int effect)
{
    return withHeader(Command::EffectSelect, {byteOf(effect)});
}

SysExMessage parameterChange(Parameter parameter, int value)
{
    return withHeader(Command::ParameterChange, {static_cast<std::uint8_t>(parameter), byteOf(value)});
}

SysExMessage settingChange(int setting, int optionIndex)
{
    return withHeader(Command::SettingChange, {byteOf(setting), byteOf(optionIndex)});
}

SysExMessage linkControl(std::uint8_t state)
{
    return withHeader(Command::LinkControl, {state});
}

SysExMessage versionRequest()
{
    return withHeader(Command::Version, {});
}

SysExMessage versionReply(const std::string& version)
{
    SysExMessage message = withHeader(Command::Version, {});
    // The text is cut or padded with zero bytes to exactly kVersionTextLength, matching the fixed
    // field that recognise reads.
    std::string text = version.substr(0, kVersionTextLength);
    text.resize(kVersionTextLength, '\0');
    message.insert(message.end() - 1, text.begin(), text.end());
    return message;
}

SysExMessage presetRequest(int slot)
{
    return withHeader(Command::PresetRequest, {byteOf(slot)});
}

SysExMessage bankRequest()
{
    return withHeader(Command::BankRequest, {});
}

SysExMessage presetSelect(int slot)
{
    return withHeader(Command::PresetSelect, {byteOf(slot)});
}

Incoming recognise(const std::uint8_t* bytes, std::size_t length)
{
    Incoming result;
    using Kind = Incoming::Kind;

    // Every message of the family has at least its header and a command.
    if (length <= sysex::kCommandOffset || bytes[sysex::kManufacturerOffset] != sysex::kManufacturer ||
        bytes[sysex::kDeviceOffset] != sysex::kDevice) {
        // The start byte itself is not checked; a short message or another manufacturer or device
        // is Foreign.
        result.kind = Kind::Foreign;
        return result;
    }

    switch (static_cast<Command>(bytes[sysex::kCommandOffset])) {
    case Command::LinkControl:
        if (length < kLinkControlLength)
            result.kind = Kind::Malformed;
        else
            result.kind = bytes[sysex::kDataOffset] == kLinkClosed ? Kind::LinkClosed : Kind::Ignored;
        break;
    case Command::Version:
        if (length < kVersionReplyLength) {
            result.kind = Kind::Malformed;
        } else {
            const auto* text = bytes + sysex::kDataOffset;
            result.kind = Kind::VersionReply;
            // The version ends at the first zero byte, or fills the whole field when it holds
            // none.
            result.version.assign(text, std::find(text, text + kVersionTextLength, 0));
        }
        break;
    case Command::PresetDump:
        // Longer dumps are accepted; bytes past the record are never read.
        if (length < kDumpLength) {
            result.kind = Kind::Malformed;
        } else {
            result.kind = Kind::PresetDump;
            result.slot = bytes[kDumpSlotOffset];
            std::copy_n(bytes + kDumpRecordOffset, Preset::kLength, result.record.bytes.begin());
        }
        break;
    // A matching header with an unknown command is Ignored rather than Foreign, so it never closes
    // the link.
    default:
        result.kind = Kind::Ignored;
        break;
    }
    return result;
}

Request readRequest(const std::uint8_t* bytes, std::size_t length)
{
    using Kind = Request::Kind;
    Request request;
    if (length <= sysex::kCommandOffset || bytes[sysex::kManufacturerOffset] != sysex::kManufacturer ||
        bytes[sysex::kDeviceOffset] != sysex::kDevice)
        return request;

    // Each command with the length its layout needs: header, data, F7.
    struct Layout {
        Command command;
        Kind kind;
        std::size_t dataBytes;
    };
    // dataBytes counts what lies between command and end byte; the minimum length is then
    // kDataOffset + dataBytes + 1.
    static constexpr Layout kLayouts[] = {
        {Command::LinkControl, Kind::LinkControl, 1},
        {Command::Version, Kind::VersionRequest, 0},
        {Command::PresetRequest, Kind::PresetRequest, 1},
        {Command::BankRequest, Kind::BankRequest, 0},
        {Command::PresetDump, Kind::PresetDump, 1 + Preset::kLength},
        {Command::PresetSelect, Kind::PresetSelect, 1},
        {Command::EffectSelect, Kind::EffectSelect, 1},
        {Command::ParameterChange, Kind::ParameterChange, 2},
        {Command::SettingChange, Kind::SettingChange, 2},
    };
    const auto command = static_cast<Command>(bytes[sysex::kCommandOffset]);
    const auto layout = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                     [command](const Layout& l) { return l.command == command; });
    if (layout == std::end(kLayouts) || length < sysex::kDataOffset + layout->dataBytes + 1)
        return request;

    request.kind = layout->kind;
    // The first data byte is the slot, effect, parameter, setting or link state, depending on the
    // command.
    if (layout->dataBytes >= 1)
        request.number = bytes[sysex::kDataOffset];
    if (layout->kind == Kind::PresetDump)
        std::copy_n(bytes + kDumpRecordOffset, Preset::kLength, request.record.bytes.begin());
    else if (layout->dataBytes >= 2)
        request.value = bytes[sysex::kDataOffset + 1];
    return request;
}

bool carriesOnlyDataBytes(const std::uint8_t* bytes, std::size_t length)
{
    if (length < 2)
        return true;
    // Only the bytes between the first and the last are checked, so the start and end bytes, which
    // are above 127, pass.
    return std::all_of(bytes + 1, bytes + length - 1, [](std::uint8_t b) { return b < 0x80; });
}

} // namespace vela
