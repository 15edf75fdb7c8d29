// Bytes pushed through RtMidi's real JACK input by a raw client, one JACK
// event each, the way an interface or a merger can deliver them: nothing
// foreign ever lands in a preset, and the user hears of what was spoilt.
#include "GuiTest.h"

#include "../rig/RawJackClient.h"
#include "SimUnit.h"
#include "app/Texts.h"
#include "ui/Ids.h"

#include <wx/button.h>

#include <unistd.h>

using gui::dialogs;
using vela::SysExMessage;
using Events = std::vector<std::vector<std::uint8_t>>;

namespace {

SysExMessage Dump(int slot)
{
    return vela::presetDump(slot, vela::sim::factoryBank().record(slot));
}

std::vector<std::uint8_t> Part(const SysExMessage& message, std::size_t from, std::size_t to)
{
    return {message.begin() + static_cast<std::ptrdiff_t>(from), message.begin() + static_cast<std::ptrdiff_t>(to)};
}

class HostileInputTest : public gui::WindowTest {
protected:
    void SetUp() override
    {
        gui::WindowTest::SetUp();
        ASSERT_TRUE(gui::JackAvailable());
        m_raw = std::make_unique<rig::RawJackClient>("Raw" + std::to_string(getpid()));
        MakeWindow();
        ASSERT_TRUE(probe().ChoosePorts(m_raw->name() + ":out", m_raw->name() + ":in"));
        // The raw client answers the handshake by hand.
        probe().Click(ID_CONNECT);
        Push({vela::versionReply("1.00")});
        ASSERT_TRUE(gui::WaitFor("the link", [&] { return probe().connected(); }));
    }
    void TearDown() override
    {
        gui::WindowTest::TearDown();
        m_raw.reset();
    }
    void Push(const Events& events)
    {
        m_raw->Send(events);
        ASSERT_TRUE(gui::WaitFor("the raw client to write its events", [&] { return m_raw->idle(); }));
        gui::Pump(100); // a period or two for JACK, then the hand-over
    }
    std::unique_ptr<rig::RawJackClient> m_raw;
};

} // namespace

TEST_F(HostileInputTest, NothingForeignLandsInAPreset)
{
    const SysExMessage zero = Dump(0);
    const SysExMessage one = Dump(1);
    struct Case {
        const char* what;
        Events events;
        int presets;         // held afterwards
        SysExMessage stored; // the dump whose record slot 0 must hold
        std::vector<wxString> boxes;
    };
    const Case cases[] = {
        {"a dump cut short, then a whole one", {Part(zero, 0, 40), one}, 1, one, {}},
        {"an unterminated foreign start, then a dump", {{0xF0, 0x00, 0x21}, one}, 1, one, {}},
        {"clock and active sensing inside a dump",
         {Part(zero, 0, 30), {0xF8}, {0xFE}, Part(zero, 30, 70)},
         1,
         zero,
         {}},
        {"a note inside a dump",
         {Part(zero, 0, 30), {0x90, 0x40, 0x7F}, Part(zero, 30, 70)},
         0,
         {},
         {vela::text::kInvalidData}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!probe().connected()) {
            probe().Click(ID_CONNECT);
            Push({vela::versionReply("1.00")});
            ASSERT_TRUE(gui::WaitFor("the link again", [&] { return probe().connected(); }));
        }
        // Each case starts on an empty bank: a reply while connected empties it.
        Push({vela::versionReply("1.00")});
        ASSERT_EQ(probe().bank().count(), 0);
        for (const wxString& box : c.boxes)
            dialogs().Expect(box);

        Push(c.events);

        ASSERT_TRUE(gui::WaitFor("the expected boxes", [] { return !dialogs().pending(); }));
        ASSERT_EQ(probe().bank().count(), c.presets);
        if (c.presets > 0) {
            EXPECT_EQ(vela::presetDump(0, probe().bank().record(0)),
                      vela::presetDump(0, vela::recognise(c.stored).record));
        }
        for (const vela::Preset& record : probe().bank().records())
            for (std::uint8_t byte : record.bytes)
                ASSERT_LT(byte, 0x80) << "a status byte inside a stored record";
        dialogs().VerifyAndReset();
    }
}
