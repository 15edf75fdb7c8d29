#include "device/IncomingQueue.h"
#include "device/MidiInbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace vela;

TEST(IncomingQueue, KeepsArrivalOrderAcrossThreads)
{
    IncomingQueue queue;
    constexpr int kMessages = 5000;
    std::thread producer([&] {
        for (int i = 0; i < kMessages; ++i)
            queue.push({0xF0, static_cast<std::uint8_t>(i & 0x7F), static_cast<std::uint8_t>(i >> 7), 0xF7});
    });
    int next = 0;
    while (next < kMessages) {
        if (auto message = queue.pop()) {
            ASSERT_EQ((*message)[1] | ((*message)[2] << 7), next);
            ++next;
        }
    }
    producer.join();
    EXPECT_TRUE(queue.empty());
}

TEST(IncomingQueue, PushSaysWhenTheGuiSideNeedsWaking)
{
    IncomingQueue queue;
    EXPECT_TRUE(queue.push({0xF0, 0xF7}));
    EXPECT_FALSE(queue.push({0xF0, 0xF7}));
    queue.pop();
    queue.pop();
    EXPECT_TRUE(queue.push({0xF0, 0xF7}));
}

TEST(IncomingQueue, OnlyMessagesEndingInF7AreComplete)
{
    const std::vector<std::vector<std::uint8_t>> dropped = {{}, {0xF8}, {0xFE}, {0x90, 0x3C, 0x64}, {0xF0, 0x08, 0x45}};
    for (const auto& m : dropped)
        EXPECT_FALSE(isCompleteSysEx(m.data(), m.size()));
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
    MidiInbox inbox([&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++wakes;
        woken.notify_one();
    });

    constexpr int kDumps = 2000;
    std::thread midiThread([&] {
        for (int i = 0; i < kDumps; ++i) {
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
            woken.wait_for(lock, std::chrono::milliseconds(10));
        }
        while (auto message = inbox.queue().pop()) {
            ASSERT_EQ(message->size(), kDumpLength);
            ASSERT_EQ((*message)[kDumpSlotOffset], applied % 32) << "out of order";
            ++applied;
        }
    }
    midiThread.join();
    EXPECT_TRUE(inbox.queue().empty());
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_GE(wakes, 1);
    EXPECT_LE(wakes, kDumps);
}
