/*
 * Tests the message builders and readers. It checks each builder's exact bytes, the round trip of
 * a preset dump through recognise, the version reply, and how recognise classifies short, foreign
 * and unknown messages from heap buffers of exact size. It also covers the unit-side parser
 * readRequest, the mapping of live parameters to record fields, and hex text conversion. Every
 * message of the family shown starts F0 08 45, then a command byte and its arguments, and ends
 * with F7.
 */
#include "device/Messages.h"
#include "device/Hex.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

struct BuildCase {
    const char* what;
    SysExMessage built;
    SysExMessage expected;
};

} // namespace

TEST(Messages, BuildersProduceTheUnitsBytes)
{
    // Command bytes: 1C effect select, 1D parameter change (index, value), 1E setting change
    // (index, value), 1F link control, 2A version request, 2B preset request, 2C bank request and
    // 2F preset select. The speed-switch step is 63: position 1 gives 3F and position 2 gives 7E.
    const BuildCase cases[] = {
        {"EffectSelect 16", effectSelect(16), {0xF0, 0x08, 0x45, 0x1C, 0x10, 0xF7}},
        {"bypass on", parameterChange(Parameter::Bypass, 1), {0xF0, 0x08, 0x45, 0x1D, 0x00, 0x01, 0xF7}},
        {"overdrive on", parameterChange(Parameter::Overdrive, 1), {0xF0, 0x08, 0x45, 0x1D, 0x01, 0x01, 0xF7}},
        {"param 3 STOP",
         parameterChange(Parameter::Param3, 1 * kSpeedSwitchStep),
         {0xF0, 0x08, 0x45, 0x1D, 0x06, 0x3F, 0xF7}},
        {"param 3 FAST",
         parameterChange(Parameter::Param3, 2 * kSpeedSwitchStep),
         {0xF0, 0x08, 0x45, 0x1D, 0x06, 0x7E, 0xF7}},
        {"SettingChange", settingChange(14, 3), {0xF0, 0x08, 0x45, 0x1E, 0x0E, 0x03, 0xF7}},
        {"LinkControl open", linkControl(kLinkOpen), {0xF0, 0x08, 0x45, 0x1F, 0x01, 0xF7}},
        {"LinkControl closed", linkControl(kLinkClosed), {0xF0, 0x08, 0x45, 0x1F, 0x00, 0xF7}},
        {"VersionRequest", versionRequest(), {0xF0, 0x08, 0x45, 0x2A, 0xF7}},
        {"PresetRequest 31", presetRequest(31), {0xF0, 0x08, 0x45, 0x2B, 0x1F, 0xF7}},
        {"BankRequest", bankRequest(), {0xF0, 0x08, 0x45, 0x2C, 0xF7}},
        {"PresetSelect 3", presetSelect(3), {0xF0, 0x08, 0x45, 0x2F, 0x03, 0xF7}},
    };
    for (const BuildCase& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.what;
}

TEST(Messages, PresetDumpCarriesTheRecordUnchanged)
{
    Preset record;
    // Filling the record with 1, 2, 3, ... makes any shift or reordering of its bytes show.
    for (std::size_t i = 0; i < Preset::kLength; ++i)
        record[i] = static_cast<std::uint8_t>(i + 1);

    const SysExMessage dump = presetDump(7, record);

    // 70 bytes: a 5-byte header (F0 08 45 1A slot), the record, then F7 at index 69.
    ASSERT_EQ(dump.size(), 70u);
    EXPECT_EQ(SysExMessage(dump.begin(), dump.begin() + 5), (SysExMessage{0xF0, 0x08, 0x45, 0x1A, 0x07}));
    EXPECT_TRUE(std::equal(record.bytes.begin(), record.bytes.end(), dump.begin() + 5));
    EXPECT_EQ(dump[69], 0xF7);

    // recognise must give back the same slot and record.
    const Incoming back = recognise(dump);
    EXPECT_EQ(back.kind, Incoming::Kind::PresetDump);
    EXPECT_EQ(back.slot, 7);
    EXPECT_EQ(back.record, record);
}

TEST(Messages, VersionReplyIsReadUpToAZeroByte)
{
    SysExMessage reply = versionReply("1.00");
    // The reply has a fixed size: a 4-byte header, a 16-byte version field padded with zero bytes,
    // then F7. A 16-character version fills the field with no zero, and is read whole.
    ASSERT_EQ(reply.size(), 21u);
    const Incoming full = recognise(reply);
    EXPECT_EQ(full.kind, Incoming::Kind::VersionReply);
    EXPECT_EQ(full.version, "1.00");

    const Incoming sixteen = recognise(versionReply("VELA FW 2.31 rev"));
    EXPECT_EQ(sixteen.version, "VELA FW 2.31 rev");
}

struct RecogniseCase {
    const char* what;
    SysExMessage message;
    Incoming::Kind kind;
};
inline void PrintTo(const RecogniseCase& c, std::ostream* out)
{
    *out << c.what;
}

class Recognise : public ::testing::TestWithParam<RecogniseCase> {};

TEST_P(Recognise, ClassifiesWithoutReadingPastTheEnd)
{
    const RecogniseCase& c = GetParam();
    // A copy on the heap of exactly the message's size lets AddressSanitizer
    // catch any read past its end.
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[c.message.size() ? c.message.size() : 1]);
    std::copy(c.message.begin(), c.message.end(), exact.get());
    // The length passed is the message's own, 0 for an empty one, not the size allocated.
    EXPECT_EQ(recognise(exact.get(), c.message.size()).kind, c.kind);
}

using K = Incoming::Kind;
// recognise does not look at byte 0, so the splitter must have checked it. A link open from the
// unit, an echoed effect select and an unknown command are Ignored. A right header with too few
// bytes for its command is Malformed, while a header with no command byte is Foreign.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recognise,
    ::testing::Values(RecogniseCase{"LinkClosed", {0xF0, 0x08, 0x45, 0x1F, 0x00, 0xF7}, K::LinkClosed},
                      RecogniseCase{"LinkOpenFromUnit", {0xF0, 0x08, 0x45, 0x1F, 0x01, 0xF7}, K::Ignored},
                      RecogniseCase{"UnknownCommand", {0xF0, 0x08, 0x45, 0x30, 0xF7}, K::Ignored},
                      RecogniseCase{"EchoedEffectSelect", {0xF0, 0x08, 0x45, 0x1C, 0x03, 0xF7}, K::Ignored},
                      RecogniseCase{"Universal", {0xF0, 0x7E, 0x7F, 0x06, 0x02, 0xF7}, K::Foreign},
                      RecogniseCase{"OtherMaker", {0xF0, 0x7D, 0x01, 0x02, 0xF7}, K::Foreign},
                      RecogniseCase{"RightMakerWrongDevice", {0xF0, 0x08, 0x46, 0x1A, 0xF7}, K::Foreign},
                      RecogniseCase{"ByteZeroNotExamined", {0x00, 0x08, 0x45, 0x1F, 0x00, 0xF7}, K::LinkClosed},
                      RecogniseCase{"ClosingPieceOfSplitMessage", {0x12, 0x34, 0xF7}, K::Foreign},
                      RecogniseCase{"LoneF7", {0xF7}, K::Foreign},
                      RecogniseCase{"HeaderWithoutCommand", {0xF0, 0x08, 0x45}, K::Foreign},
                      RecogniseCase{"ShortLinkControl", {0xF0, 0x08, 0x45, 0x1F, 0xF7}, K::Malformed},
                      RecogniseCase{"ShortVersionReply", {0xF0, 0x08, 0x45, 0x2A, 0xF7}, K::Malformed},
                      RecogniseCase{"ShortDump", {0xF0, 0x08, 0x45, 0x1A, 0x01, 0x41, 0xF7}, K::Malformed}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Messages, DumpOneByteShortIsMalformedAndLongerIsReadAsADump)
{
    SysExMessage dump = presetDump(2, Preset::initial());
    // The last record byte and the F7 are dropped and F7 added back, giving 69 bytes.
    SysExMessage shorter(dump.begin(), dump.end() - 2);
    shorter.push_back(0xF7);
    EXPECT_EQ(recognise(shorter).kind, K::Malformed);

    SysExMessage longer = dump;
    // A byte inserted before the F7 still reads as a dump, so recognise checks a minimum length
    // rather than an exact one.
    longer.insert(longer.end() - 1, 0x00);
    EXPECT_EQ(recognise(longer).kind, K::PresetDump);
}

TEST(Messages, OnlyDataBytesMayStandBetweenStartAndEnd)
{
    Preset record = Preset::initial();
    // Each bad byte has bit 7 set, which makes it a status byte inside the message, whether it
    // sits in the name or in the effect field.
    EXPECT_TRUE(carriesOnlyDataBytes(presetDump(0, record).data(), kDumpLength));
    record[3] = 0xE9; // an accented letter typed into a name
    EXPECT_FALSE(carriesOnlyDataBytes(presetDump(0, record).data(), kDumpLength));
    record[3] = 'x';
    record[Preset::kEffect] = 0xC8;
    EXPECT_FALSE(carriesOnlyDataBytes(presetDump(0, record).data(), kDumpLength));
}

TEST(Messages, AUnitReadsWhatTheEditorSends)
{
    using Kind = Request::Kind;
    struct Case {
        SysExMessage message;
        Kind kind;
        int number;
        int value;
    };
    // `number` carries the link state, the slot, the effect, the parameter index (Param3 is 6) or
    // the setting index. Kind::None covers a parameter change without a value, a dump with one
    // data byte, another maker, an unknown command and a header cut off before F7.
    const Case cases[] = {
        {linkControl(kLinkOpen), Kind::LinkControl, 1, 0},
        {versionRequest(), Kind::VersionRequest, 0, 0},
        {presetRequest(17), Kind::PresetRequest, 17, 0},
        {bankRequest(), Kind::BankRequest, 0, 0},
        {presetSelect(3), Kind::PresetSelect, 3, 0},
        {effectSelect(16), Kind::EffectSelect, 16, 0},
        {parameterChange(Parameter::Param3, 126), Kind::ParameterChange, 6, 126},
        {settingChange(14, 3), Kind::SettingChange, 14, 3},
        {presetDump(9, Preset::initial()), Kind::PresetDump, 9, 0},
        // Cut short, foreign, or a command a unit does not take.
        {{0xF0, 0x08, 0x45, 0x1D, 0x02, 0xF7}, Kind::None, 0, 0},
        {{0xF0, 0x08, 0x45, 0x1A, 0x00, 0xF7}, Kind::None, 0, 0},
        {{0xF0, 0x7D, 0x45, 0x2C, 0xF7}, Kind::None, 0, 0},
        {{0xF0, 0x08, 0x45, 0x30, 0xF7}, Kind::None, 0, 0},
        {{0xF0, 0x08}, Kind::None, 0, 0},
    };
    for (const Case& c : cases) {
        // An exact heap copy, so that a read past the end shows.
        const SysExMessage copy(c.message.begin(), c.message.end());
        const Request request = readRequest(copy);
        EXPECT_EQ(request.kind, c.kind) << toHex(c.message);
        EXPECT_EQ(request.number, c.number) << toHex(c.message);
        EXPECT_EQ(request.value, c.value) << toHex(c.message);
    }
    // For a dump, the record is read out as well as the slot.
    EXPECT_EQ(readRequest(presetDump(9, Preset::initial())).record, Preset::initial());
}

TEST(Messages, LiveParametersAndTheRecordFieldsTheyChange)
{
    const std::size_t expected[] = {Preset::kBypass, Preset::kOverdrive, Preset::kGain,  Preset::kLevel,
                                    Preset::kParam1, Preset::kParam2,    Preset::kParam3};
    // The Parameter values 0 to 6 map, in order, to these record offsets.
    for (int p = 0; p < kParameterCount; ++p)
        EXPECT_EQ(recordOffsetOf(static_cast<Parameter>(p)), expected[p]) << p;

    // Parameter 3 there and back: positions of a speed switch, values else.
    for (int position = 0; position <= kSpeedSwitchLastPosition; ++position)
        EXPECT_EQ(recordValueOf(Parameter::Param3, liveValueOf(Parameter::Param3, position, 5), 5), position);
    EXPECT_EQ(liveValueOf(Parameter::Param3, 100, 12), 100);
    EXPECT_EQ(recordValueOf(Parameter::Param3, 100, 12), 100);
    EXPECT_EQ(liveValueOf(Parameter::Gain, 2, 5), 2) << "only parameter 3 is a switch";
}

// toHex writes uppercase pairs separated by spaces; fromHex stops at the first token it cannot
// read and keeps the bytes before it.
TEST(Messages, HexTextRoundTrips)
{
    const SysExMessage bytes = presetDump(31, Preset::initial());
    EXPECT_EQ(fromHex(toHex(bytes)), bytes);
    EXPECT_EQ(toHex({0xF0, 0x0A, 0xF7}), "F0 0A F7");
    EXPECT_EQ(fromHex("F0 zz F7"), (SysExMessage{0xF0}));
}
