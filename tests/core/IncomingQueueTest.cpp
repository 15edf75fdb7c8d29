/*
 * Tests the path from the MIDI thread to the GUI side. MidiInbox takes raw deliveries, hands over
 * only complete SysEx messages, pushes them to its IncomingQueue, and calls its wake callback once
 * per delivery that handed something over. IncomingQueue keeps arrival order, is bounded by
 * kMaxWaiting, and drops the oldest message of the unit's family when full. takeOverflow reports a
 * drop once. push returns true only when the queue was empty, which tells the caller the GUI side
 * needs waking. The threaded tests pair a producer with a polling or condition-variable consumer
 * and check order message by message.
 */
#include "device/IncomingQueue.h"
#include "device/MidiInbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace vela;

TEST(IncomingQueue, KeepsArrivalOrderAcrossThreads)
{
    IncomingQueue queue;
    // Each index is split into two 7-bit bytes, low part first, so the 5000 indexes all fit in the
    // 14 bits available.
    constexpr int kMessages = 5000;
    std::thread producer([&] {
        for (int i = 0; i < kMessages; ++i) {
            // Order is the point here, not the bound: wait rather than overflow.
            while (queue.size() >= IncomingQueue::kMaxWaiting)
                std::this_thread::yield();
            // For i = 300 the bytes are 300 & 0x7F = 44 and 300 >> 7 = 2.
            queue.push({0xF0, static_cast<std::uint8_t>(i & 0x7F), static_cast<std::uint8_t>(i >> 7), 0xF7});
        }
    });
    int next = 0;
    while (next < kMessages) {
        if (auto message = queue.pop()) {
            // Rebuilds the index from the two bytes: 44 | 2 << 7 = 300, which must equal the next
            // expected number.
            ASSERT_EQ((*message)[1] | ((*message)[2] << 7), next);
            ++next;
        }
    }
    producer.join();
    EXPECT_TRUE(queue.empty());
    // The producer waited for room, so nothing was dropped.
    EXPECT_FALSE(queue.takeOverflow());
}

TEST(IncomingQueue, PushSaysWhenTheGuiSideNeedsWaking)
{
    IncomingQueue queue;
    // The first push finds the queue empty and asks for a wake; the second finds a message waiting
    // and does not.
    EXPECT_TRUE(queue.push({0xF0, 0xF7}));
    EXPECT_FALSE(queue.push({0xF0, 0xF7}));
    queue.pop();
    queue.pop();
    // After both pops the queue is empty again, so the next push asks for a wake.
    EXPECT_TRUE(queue.push({0xF0, 0xF7}));
}

TEST(IncomingQueue, OnlyMessagesEndingInF7AreComplete)
{
    // An empty message, a clock byte, an active-sensing byte, a note-on and an unfinished SysEx
    // start: none of them ends in F7.
    const std::vector<std::vector<std::uint8_t>> dropped = {{}, {0xF8}, {0xFE}, {0x90, 0x3C, 0x64}, {0xF0, 0x08, 0x45}};
    for (const auto& m : dropped)
        EXPECT_FALSE(isCompleteSysEx(m.data(), m.size()));
    // A piece without the leading F0 still counts as complete, so the check rests on the final F7.
    const std::vector<std::uint8_t> closingPiece = {0x01, 0x02, 0xF7};
    EXPECT_TRUE(isCompleteSysEx(closingPiece.data(), closingPiece.size()));
}

TEST(MidiInbox, HandsCompleteMessagesOverInOrderAndWakesOncePerBatch)
{
    // The MIDI thread pushes a stream with clock and active-sensing bytes
    // between dumps; the GUI side drains whenever it is woken.
    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;
    // The callback runs on the MIDI thread; it counts and signals under the mutex that the GUI
    // loop waits on.
    MidiInbox inbox([&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++wakes;
        woken.notify_one();
    });

    constexpr int kDumps = 2000;
    std::thread midiThread([&] {
        for (int i = 0; i < kDumps; ++i) {
            // Each round sends a clock byte, a whole dump, active sensing and an unfinished start;
            // only the dump should reach the queue.
            inbox.receive({0xF8});
            inbox.receive(presetDump(i % 32, Preset::initial()));
            inbox.receive({0xFE});
            inbox.receive({0xF0, 0x08, 0x45}); // the first piece of a split message
        }
    });

    int applied = 0;
    while (applied < kDumps) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // The 10 ms timeout bounds the cost of a wake that lands between draining and waiting,
            // so the loop cannot hang.
            woken.wait_for(lock, std::chrono::milliseconds(10));
        }
        while (auto message = inbox.queue().pop()) {
            ASSERT_EQ(message->size(), kDumpLength);
            // The slot byte must follow 0, 1, 2 and so on modulo 32, which checks both order and
            // that no dump was lost.
            ASSERT_EQ((*message)[kDumpSlotOffset], applied % 32) << "out of order";
            ++applied;
        }
    }
    midiThread.join();
    EXPECT_TRUE(inbox.queue().empty());
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_GE(wakes, 1);
    // A wake happens only when a push finds the queue empty, so there can be at most one per dump.
    EXPECT_LE(wakes, kDumps);
}

namespace {

// A message of the unit's family numbered n, and a foreign one.
SysExMessage familyMessage(int n)
{
    // The number n sits at bytes 4 and 5, low 7 bits first.
    return {0xF0, 0x08, 0x45, 0x1A, static_cast<std::uint8_t>(n & 0x7F), static_cast<std::uint8_t>(n >> 7), 0xF7};
}
SysExMessage foreignMessage(int n)
{
    // A foreign message keeps its number at bytes 3 and 4, one place earlier than a family
    // message.
    return {0xF0, 0x00, 0x21, static_cast<std::uint8_t>(n & 0x7F), static_cast<std::uint8_t>(n >> 7), 0xF7};
}

// One overflow scenario: its label for the trace, the kind of each message, how many are pushed,
// and which numbers must be lost.
struct OverflowCase {
    const char* what;
    // Kind of each message pushed, in order: 'u' the unit's family, 'x' foreign.
    std::function<char(int)> kindOf;
    int pushed;
    // Numbers of the messages expected to have been dropped.
    std::vector<int> dropped;
};

} // namespace

TEST(IncomingQueue, AFullQueueDropsTheOldestOfTheUnitsFamilyFirst)
{
    constexpr int kFull = static_cast<int>(IncomingQueue::kMaxWaiting);
    const OverflowCase cases[] = {
        {"all of the family", [](int) { return 'u'; }, kFull + 3, {0, 1, 2}},
        {"foreign ones first are kept", [](int n) { return n < 2 ? 'x' : 'u'; }, kFull + 2, {2, 3}},
        {"a foreign one among them is kept", [](int n) { return n == 1 ? 'x' : 'u'; }, kFull + 2, {0, 2}},
        {"no family waiting: the oldest of any kind", [](int) { return 'x'; }, kFull + 2, {0, 1}},
        {"the newest is never the one dropped", [](int n) { return n < kFull ? 'x' : 'u'; }, kFull + 1, {0}},
        {"exactly full: nothing dropped", [](int) { return 'u'; }, kFull, {}},
    };
    for (const OverflowCase& c : cases) {
        SCOPED_TRACE(c.what);
        IncomingQueue queue;
        for (int n = 0; n < c.pushed; ++n)
            queue.push(c.kindOf(n) == 'u' ? familyMessage(n) : foreignMessage(n));
        // The size never exceeds the bound, whatever was pushed.
        EXPECT_EQ(queue.size(), std::min<std::size_t>(static_cast<std::size_t>(c.pushed), IncomingQueue::kMaxWaiting));
        EXPECT_EQ(queue.takeOverflow(), !c.dropped.empty());

        // Expected is every pushed number not dropped, in ascending order, since what is kept
        // stays in arrival order.
        std::vector<int> expected;
        for (int n = 0; n < c.pushed; ++n)
            if (std::find(c.dropped.begin(), c.dropped.end(), n) == c.dropped.end())
                expected.push_back(n);
        std::vector<int> kept;
        while (auto message = queue.pop()) {
            const bool family = isOfTheUnitsFamily(*message);
            // Reads the number at offset 4 for family messages and offset 3 for foreign ones,
            // matching the two builders above.
            const std::size_t at = family ? 4 : 3;
            kept.push_back((*message)[at] | ((*message)[at + 1] << 7));
        }
        EXPECT_EQ(kept, expected);
    }
}

TEST(IncomingQueue, AnOverflowIsReportedOnceUntilTheNextOne)
{
    IncomingQueue queue;
    EXPECT_FALSE(queue.takeOverflow());
    for (std::size_t n = 0; n < IncomingQueue::kMaxWaiting + 10; ++n)
        queue.push(familyMessage(static_cast<int>(n)));
    EXPECT_TRUE(queue.takeOverflow());
    // takeOverflow reads the flag and clears it.
    EXPECT_FALSE(queue.takeOverflow());

    // Draining does not report again; a later overflow does.
    queue.pop();
    // One pop freed one place, so this push fits and nothing is dropped; the next push overflows
    // again.
    queue.push(familyMessage(1));
    EXPECT_FALSE(queue.takeOverflow());
    queue.push(familyMessage(2));
    EXPECT_TRUE(queue.takeOverflow());

    // Clearing the queue keeps an overflow not yet taken.
    queue.push(familyMessage(3));
    // clear empties the messages but keeps the overflow flag until it is taken.
    queue.clear();
    EXPECT_TRUE(queue.takeOverflow());
}

TEST(IncomingQueue, PopUpToTakesABoundedSliceInArrivalOrder)
{
    IncomingQueue queue;
    for (int n = 0; n < 5; ++n)
        queue.push(familyMessage(n));
    // popUpTo takes at most the given count from the front, leaving the rest in order.
    const auto first = queue.popUpTo(3);
    ASSERT_EQ(first.size(), 3u);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(first[static_cast<std::size_t>(n)], familyMessage(n));
    const auto rest = queue.popUpTo(3);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0], familyMessage(3));
    EXPECT_EQ(rest[1], familyMessage(4));
    EXPECT_TRUE(queue.popUpTo(3).empty());
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.push(familyMessage(5))) << "an emptied queue needs waking again";
}

TEST(IncomingQueue, StaysBoundedUnderAFloodAcrossThreads)
{
    // The MIDI thread floods faster than the GUI side drains; memory must not
    // follow, arrival order must hold among what is kept, and the GUI side
    // learns that messages were lost. The GUI side starts only once the flood
    // has passed the bound, so an overflow is certain.
    IncomingQueue queue;
    // Five times the bound, so the flood is sure to outrun the bound.
    constexpr int kMessages = 5 * static_cast<int>(IncomingQueue::kMaxWaiting);
    std::atomic<int> pushed{0};
    std::thread producer([&] {
        for (int n = 0; n < kMessages; ++n) {
            queue.push(familyMessage(n));
            ++pushed;
        }
    });
    // More than kMaxWaiting pushes with no pops yet means at least one drop has already happened.
    while (pushed <= static_cast<int>(IncomingQueue::kMaxWaiting))
        std::this_thread::yield();
    int last = -1;
    std::size_t largest = 0;
    bool overflowSeen = false;
    while (pushed < kMessages || !queue.empty()) {
        // Samples the size before each slice; the largest seen must stay within the bound.
        largest = std::max(largest, queue.size());
        for (const auto& message : queue.popUpTo(64)) {
            const int n = message[4] | (message[5] << 7);
            // Drops leave gaps in the numbers but never reorder them, so each number must exceed
            // the last.
            ASSERT_GT(n, last) << "out of order";
            last = n;
        }
        // ORs the result into the flag, since a report taken in any round clears it for the rounds
        // after.
        overflowSeen = queue.takeOverflow() || overflowSeen;
        // The pause slows the consumer so the producer keeps outrunning it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    producer.join();
    EXPECT_TRUE(overflowSeen);
    EXPECT_FALSE(queue.takeOverflow()) << "reported once";
    EXPECT_LE(largest, IncomingQueue::kMaxWaiting);
    // The newest message is never dropped, so the final number seen must be the last one pushed.
    EXPECT_EQ(last, kMessages - 1) << "the newest message is always kept";
}

TEST(MidiInbox, AJoinedDeliveryHandsOverOnlyItsWholeDump)
{
    int wakes = 0;
    MidiInbox inbox([&] { ++wakes; });
    const SysExMessage slot0 = presetDump(0, Preset::initial());
    const SysExMessage slot1 = presetDump(1, Preset::initial());
    // The first 40 bytes of the slot-0 dump, a clock byte, then the whole slot-1 dump: only slot 1
    // is handed over, with one wake.
    std::vector<unsigned char> delivery(slot0.begin(), slot0.begin() + 40);
    delivery.push_back(0xF8);
    delivery.insert(delivery.end(), slot1.begin(), slot1.end());

    inbox.receive(delivery);
    EXPECT_EQ(wakes, 1);
    ASSERT_EQ(inbox.queue().size(), 1u);
    EXPECT_EQ(*inbox.queue().pop(), slot1);
}

TEST(MidiInbox, ADumpWithANoteInsideArrivesAsALoneEndByte)
{
    int wakes = 0;
    MidiInbox inbox([&] { ++wakes; });
    const SysExMessage dump = presetDump(4, Preset::initial());
    std::vector<unsigned char> delivery(dump.begin(), dump.begin() + 30);
    // A note-on in the middle of the dump; the expectations below show that only a lone F7 is
    // handed over, which recognise treats as Foreign.
    delivery.insert(delivery.end(), {0x90, 0x40, 0x7F});
    delivery.insert(delivery.end(), dump.begin() + 30, dump.end());

    inbox.receive(delivery);
    EXPECT_EQ(wakes, 1);
    ASSERT_EQ(inbox.queue().size(), 1u);
    const auto handedOver = inbox.queue().pop();
    EXPECT_EQ(*handedOver, SysExMessage{0xF7});
    EXPECT_EQ(recognise(*handedOver).kind, Incoming::Kind::Foreign);
}

TEST(MidiInbox, ADeliveryOfSeveralMessagesWakesOnce)
{
    int wakes = 0;
    MidiInbox inbox([&] { ++wakes; });
    const SysExMessage dump = presetDump(2, Preset::initial());
    // The closing piece 01 02 F7 counts as one message, as isCompleteSysEx allows; with two dumps
    // that makes three messages and one wake.
    std::vector<unsigned char> delivery = {0x01, 0x02, 0xF7};
    delivery.insert(delivery.end(), dump.begin(), dump.end());
    delivery.insert(delivery.end(), dump.begin(), dump.end());

    inbox.receive(delivery);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(inbox.queue().size(), 3u);
    // A note, a clock byte and an unfinished start hand nothing over, so no wake follows.
    inbox.receive({0x90, 0x40, 0x7F});
    inbox.receive({0xF8});
    inbox.receive({0xF0, 0x08, 0x45});
    EXPECT_EQ(wakes, 1) << "nothing handed over, nobody woken";
    EXPECT_EQ(inbox.queue().size(), 3u);
}

TEST(MidiInbox, JoinedAndSpoiledDeliveriesAcrossThreads)
{
    // RtMidi's JACK input as it behaves under foreign traffic: each delivery
    // carries a cut-short start and clock bytes before a whole dump, and every
    // fifth one a note inside the dump. The GUI side sees, in order, either
    // the dump or a lone F7, nothing else.
    std::mutex mutex;
    std::condition_variable woken;
    MidiInbox inbox([&] {
        std::lock_guard<std::mutex> lock(mutex);
        woken.notify_one();
    });
    constexpr int kDeliveries = 2000;
    auto isSpoiled = [](int i) { return i % 5 == 4; };
    std::thread midiThread([&] {
        for (int i = 0; i < kDeliveries; ++i) {
            const SysExMessage dump = presetDump(i % 32, Preset::initial());
            // Each delivery has a cut-short start, a clock byte, then a dump split after 20 bytes
            // by either active sensing (FE) or, on spoiled rounds, a note-on (90).
            std::vector<unsigned char> delivery = {0xF0, 0x00, 0x21, 0xF8};
            delivery.insert(delivery.end(), dump.begin(), dump.begin() + 20);
            delivery.push_back(isSpoiled(i) ? 0x90 : 0xFE);
            delivery.insert(delivery.end(), dump.begin() + 20, dump.end());
            inbox.receive(delivery);
        }
    });
    int applied = 0;
    while (applied < kDeliveries) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            woken.wait_for(lock, std::chrono::milliseconds(10));
        }
        while (auto message = inbox.queue().pop()) {
            // Each delivery yields exactly one message, so applied also counts deliveries and
            // picks which result to expect.
            if (isSpoiled(applied)) {
                ASSERT_EQ(*message, SysExMessage{0xF7}) << applied;
            } else {
                ASSERT_EQ(*message, presetDump(applied % 32, Preset::initial())) << applied;
            }
            ++applied;
        }
    }
    midiThread.join();
    EXPECT_TRUE(inbox.queue().empty());
    // Asserts that no message was dropped for lack of room.
    EXPECT_FALSE(inbox.queue().takeOverflow());
}
