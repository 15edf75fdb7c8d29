/*
 * Tests splitIncoming, which cuts a delivered byte buffer into system-exclusive messages for the
 * GUI. The helpers build preset dumps with distinct records, join and cut byte vectors, and insert
 * other bytes at chosen offsets. A parameterised table then maps each delivery to the exact list
 * of messages expected. The cases show the rules: real-time bytes are dropped anywhere, a start
 * with no end is discarded when a new F0 arrives, and a message with any other status byte inside,
 * or one longer than kMaxMessageLength, shrinks to a lone F7. A leading closing piece of data
 * bytes is passed on, and a randomised test checks these properties over mixed deliveries.
 */
#include "device/IncomingSplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

using namespace vela;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The same slot always yields byte-identical messages, so expected and handed-over lists can be
// compared with == throughout.
Bytes dump(int slot)
{
    Preset record = Preset::initial();
    record[0] = static_cast<std::uint8_t>(slot + 1); // tells the slots' records apart
    return presetDump(slot, record);
}

// Concatenates the parts in order; an empty list gives an empty vector.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Precondition: count <= bytes.size(), since nothing is checked; callers use counts such as 40 or
// 33 on dumps of 70 bytes.
Bytes head(const Bytes& bytes, std::size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

// Precondition: from <= bytes.size(); tail(dump(2), 40) is the last 30 bytes, a closing piece that
// ends in F7 and has no F0.
Bytes tail(const Bytes& bytes, std::size_t from)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

// A dump with `inserted` between its first `at` bytes and the rest.
Bytes dumpWith(int slot, std::size_t at, const Bytes& inserted)
{
    // With at = 1 the inserted bytes follow the F0 directly; with at = kDumpLength - 1 they sit
    // just before the final F7.
    const Bytes whole = dump(slot);
    return join({head(whole, at), inserted, tail(whole, at)});
}

// What a message with foreign bytes inside, or an overlong one, is reduced to.
const Bytes kLoneEnd = {sysex::kEnd};

// A message of the family with data bytes up to `length` in all.
Bytes withLength(std::size_t length)
{
    // Keeps the dump's F0 and header, drops its F7, then pads with 0x33 (or truncates) to length -
    // 1 bytes and appends F7 again. The total size is then exactly `length`, so
    // withLength(kMaxMessageLength) is the longest message that is handed over whole.
    Bytes message = dump(0);
    message.pop_back();
    message.resize(length - 1, 0x33);
    message.push_back(sysex::kEnd);
    return message;
}

// The same with a clock byte after every data byte.
Bytes withClockInside(std::size_t length)
{
    const Bytes plain = withLength(length);
    // The first byte (F0) is copied alone; every later byte, the final F7 included, is followed by
    // F8. The result has 2 * length - 1 bytes and strips back to withLength(length).
    Bytes clocked = {plain.front()};
    for (std::size_t i = 1; i < plain.size(); ++i)
        clocked.insert(clocked.end(), {plain[i], 0xF8});
    return clocked;
}

// `what` names the instance through PrintTo and the name generator; `handedOver` lists the
// expected messages in order.
struct SplitCase {
    const char* what;
    Bytes delivered;
    std::vector<Bytes> handedOver;
};
// gtest calls this to print a failing parameter, so the report shows the case name rather than its
// bytes.
inline void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.what;
}

} // namespace

class SplitIncoming : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitIncoming, HandsOverOnlyWhatTheGuiMaySee)
{
    const SplitCase& c = GetParam();
    // The whole vector is compared, so both the number and the order of the messages handed over
    // must match.
    EXPECT_EQ(splitIncoming(c.delivered.data(), c.delivered.size()), c.handedOver);
}

// Instance names come from `what`, so each must be a unique identifier. In
// NoteOnInsideAnUnterminatedStartThenADump, the note is lost with the unterminated start and no
// lone F7 appears, unlike NoteOnBetweenTwoPiecesOfADump. In LongClosingPieceArrivesAsALoneEndByte,
// a closing piece over the length limit is cut down like a whole message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitIncoming,
    ::testing::Values(
        SplitCase{"WholeDump", dump(3), {dump(3)}},
        SplitCase{"ClockAndActiveSensingInsideADumpAreDropped", dumpWith(3, 20, {0xF8, 0xFE, 0xFA, 0xFF}), {dump(3)}},
        SplitCase{"ClockRightAfterTheStartByte", dumpWith(3, 1, {0xF8}), {dump(3)}},
        SplitCase{"ClockBeforeTheEndByte", dumpWith(3, kDumpLength - 1, {0xF8}), {dump(3)}},
        SplitCase{"ClockAfterTheEndByte", join({dump(3), {0xF8}}), {dump(3)}},
        SplitCase{"ClockBeforeTheStartByte", join({{0xF8}, dump(3)}), {dump(3)}},
        SplitCase{"UnterminatedStartThenADump", join({{0xF0, 0x00, 0x21}, dump(5)}), {dump(5)}},
        SplitCase{"FirstFortyBytesOfSlot0ThenSlot1", join({head(dump(0), 40), dump(1)}), {dump(1)}},
        SplitCase{"NoteOnBetweenTwoPiecesOfADump", dumpWith(3, 30, {0x90, 0x40, 0x7F}), {kLoneEnd}},
        SplitCase{"ProgramChangeInsideADump", dumpWith(3, 30, {0xC0, 0x05}), {kLoneEnd}},
        SplitCase{"SongPositionInsideADump", dumpWith(3, 30, {0xF2, 0x01, 0x02}), {kLoneEnd}},
        SplitCase{"TimeCodeInsideADump", dumpWith(3, 30, {0xF1, 0x10}), {kLoneEnd}},
        SplitCase{"TuneRequestRightBeforeTheEnd", dumpWith(3, kDumpLength - 1, {0xF6}), {kLoneEnd}},
        SplitCase{"StrayEndByteInsideADump", dumpWith(3, 30, {0xF7}), {kLoneEnd}},
        SplitCase{"UndefinedStatusInsideADump", dumpWith(3, 30, {0xF4}), {kLoneEnd}},
        SplitCase{
            "NoteOnInsideThenAWholeDump", join({dumpWith(3, 30, {0x90, 0x40, 0x7F}), dump(4)}), {kLoneEnd, dump(4)}},
        SplitCase{"NoteOnInsideAnUnterminatedStartThenADump",
                  join({head(dump(0), 30), {0x90, 0x40, 0x7F}, dump(1)}),
                  {dump(1)}},
        SplitCase{"ClosingPieceIsHandedOverUnchanged", {0x12, 0x34, 0xF7}, {{0x12, 0x34, 0xF7}}},
        SplitCase{"ClosingPieceOfADump", tail(dump(2), 40), {tail(dump(2), 40)}},
        SplitCase{"ClosingPieceWithClockInside", {0x12, 0xF8, 0x34, 0xF7}, {{0x12, 0x34, 0xF7}}},
        SplitCase{"ClosingPieceWithANoteInside", {0x12, 0x90, 0x40, 0x7F, 0xF7}, {kLoneEnd}},
        SplitCase{"ClosingPieceStartingWithAStatusByte", {0x90, 0x08, 0x45, 0x2F, 0x03, 0xF7}, {kLoneEnd}},
        SplitCase{"ClosingPieceThenAWholeDump", join({tail(dump(2), 40), dump(6)}), {tail(dump(2), 40), dump(6)}},
        SplitCase{"LoneEndByte", kLoneEnd, {kLoneEnd}}, SplitCase{"EmptyMessage", {0xF0, 0xF7}, {{0xF0, 0xF7}}},
        SplitCase{"TwoWholeMessages",
                  join({versionReply("VELA 1.0"), linkControl(kLinkClosed)}),
                  {versionReply("VELA 1.0"), linkControl(kLinkClosed)}},
        SplitCase{"WholeDumpThenAnUnterminatedStart", join({dump(7), {0xF0, 0x08, 0x45}}), {dump(7)}},
        SplitCase{"LongestMessageHandedOver", withLength(kMaxMessageLength), {withLength(kMaxMessageLength)}},
        SplitCase{"LongerMessageArrivesAsALoneEndByte", withLength(kMaxMessageLength + 1), {kLoneEnd}},
        SplitCase{
            "ClockDoesNotCountTowardsTheLength", withClockInside(kMaxMessageLength), {withLength(kMaxMessageLength)}},
        SplitCase{"LongClosingPieceArrivesAsALoneEndByte", tail(withLength(kMaxMessageLength + 2), 1), {kLoneEnd}},
        SplitCase{"UnterminatedStart", {0xF0, 0x08, 0x45}, {}}, SplitCase{"StartOnly", {0xF0}, {}},
        SplitCase{"NoteOn", {0x90, 0x40, 0x7F}, {}},
        SplitCase{"RunningStatusNotes", {0x90, 0x40, 0x7F, 0x41, 0x7F}, {}}, SplitCase{"Clock", {0xF8}, {}},
        SplitCase{"ActiveSensing", {0xFE}, {}}, SplitCase{"ClockOnly", {0xF8, 0xF8, 0xFE}, {}},
        SplitCase{"Nothing", {}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(IncomingSplitter, ALoneEndByteIsInvalidDataToTheWindow)
{
    // What a message with foreign bytes inside is reduced to must reach the
    // user as invalid data, never as one of the family's messages.
    EXPECT_EQ(recognise(kLoneEnd).kind, Incoming::Kind::Foreign);
}

TEST(IncomingSplitter, WhateverArrivesNoForeignByteReachesTheGui)
{
    // Random deliveries built from dumps, their pieces, notes, system common
    // and real-time bytes. Every message handed over is one of: a lone F7, a
    // message from F0 to F7 with only data bytes between, or (first only) a
    // closing piece of data bytes ending in F7.
    std::mt19937 random(12);
    // The parts mix whole dumps, an unterminated 33-byte head, a 17-byte closing piece, a note,
    // real-time bytes, a system common message, a stray F7 and F0, bare data bytes and a short
    // message. The fixed seed makes every run see the same 2000 deliveries, so a failure repeats.
    const std::vector<Bytes> parts = {dump(0),
                                      dump(1),
                                      head(dump(2), 33),
                                      tail(dump(3), 17),
                                      {0x90, 0x40, 0x7F},
                                      {0xF8},
                                      {0xFE},
                                      {0xF2, 0x00, 0x01},
                                      {0xF7},
                                      {0xF0},
                                      {0x01, 0x02},
                                      linkControl(kLinkClosed)};
    for (int round = 0; round < 2000; ++round) {
        Bytes delivered;
        // Each round joins 1 to 6 parts, chosen with replacement.
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            const Bytes& part = parts[random() % parts.size()];
            delivered.insert(delivered.end(), part.begin(), part.end());
        }
        const auto messages = splitIncoming(delivered.data(), delivered.size());
        // Every byte from F8 up is removed; splitting what remains must give exactly the same
        // messages.
        Bytes withoutRealTime;
        std::copy_if(delivered.begin(), delivered.end(), std::back_inserter(withoutRealTime),
                     [](std::uint8_t byte) { return byte < 0xF8; });
        ASSERT_EQ(splitIncoming(withoutRealTime.data(), withoutRealTime.size()), messages)
            << "real-time bytes changed what was handed over, round " << round;
        for (std::size_t m = 0; m < messages.size(); ++m) {
            const Bytes& message = messages[m];
            ASSERT_FALSE(message.empty());
            ASSERT_EQ(message.back(), sysex::kEnd);
            ASSERT_LE(message.size(), kMaxMessageLength);
            // A lone F7 needs no further check.
            if (message.size() == 1)
                continue;
            const bool startsWithF0 = message.front() == sysex::kStart;
            // Only the first message may lack F0, because a closing piece can only be the start of
            // a delivery.
            ASSERT_TRUE(startsWithF0 || m == 0) << "a closing piece after the first";
            // Every byte between the F0 (or the start of a closing piece) and the final F7 must be
            // a data byte below 0x80.
            for (std::size_t i = startsWithF0 ? 1 : 0; i + 1 < message.size(); ++i)
                ASSERT_LT(message[i], 0x80) << "round " << round << " message " << m << " byte " << i;
        }
    }
}

TEST(IncomingSplitter, AHugeUnterminatedStartCostsOnePass)
{
    // RtMidi's JACK input joins everything after an F0 without F7 until an
    // event ends in F7; what finally arrives may be enormous.
    Bytes delivered(32 * 1024 * 1024, 0x55);
    // One F0 followed by 32 MiB of data bytes and no F7. The F0 of dump(9) then discards all of
    // it, so only that dump is handed over.
    delivered[0] = sysex::kStart;
    const Bytes last = dump(9);
    delivered.insert(delivered.end(), last.begin(), last.end());
    EXPECT_EQ(splitIncoming(delivered.data(), delivered.size()), std::vector<Bytes>{last});

    // The same bytes ended by F7 are one foreign message, reported in one byte.
    delivered.resize(delivered.size() - last.size());
    // The same 32 MiB, now ended by F7, is far over kMaxMessageLength, so it comes out as a lone
    // F7.
    delivered.push_back(sysex::kEnd);
    EXPECT_EQ(splitIncoming(delivered.data(), delivered.size()), std::vector<Bytes>{kLoneEnd});
}

TEST(IncomingSplitter, EachMessageIsHandedOverAsItIsFound)
{
    // The unterminated F0 01 is discarded when the F0 of dump(6) arrives, so three messages
    // remain.
    const Bytes delivered = join({tail(dump(2), 40), {0xF0, 0x01}, dump(6), linkControl(kLinkClosed)});
    std::vector<Bytes> seen;
    // The callback form passes each message on in the order it is found, instead of returning a
    // vector.
    splitIncoming(delivered.data(), delivered.size(), [&](SysExMessage&& message) { seen.push_back(message); });
    EXPECT_EQ(seen, (std::vector<Bytes>{tail(dump(2), 40), dump(6), linkControl(kLinkClosed)}));
}
