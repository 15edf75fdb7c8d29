// What the unit, the link and the MIDI system can do wrong: the editor stays
// up, says what happened, keeps its bank, and connects again afterwards.
#include "GuiTest.h"

#include "SimUnit.h"
#include "ui/Ids.h"

#include <wx/button.h>
#include <wx/listbox.h>

#include <chrono>
#include <thread>

using gui::dialogs;

namespace {

class FaultTest : public gui::WindowTest {
protected:
    void StartWith(std::vector<std::string> options = {}, const std::string& name = {})
    {
        ASSERT_TRUE(gui::JackAvailable());
        m_unit = std::make_unique<gui::SimulatedUnit>(std::move(options), name);
        if (!m_window)
            MakeWindow();
        EXPECT_TRUE(probe().ChoosePorts(m_unit->name() + " Out:port", m_unit->name() + " In:port"));
    }
    bool Connect(int expectedCount = 32)
    {
        probe().Click(ID_CONNECT);
        return gui::WaitFor("the link and the expected presets",
                            [&] { return probe().connected() && probe().bank().count() == expectedCount; });
    }
    void TearDown() override
    {
        gui::WindowTest::TearDown();
        m_unit.reset();
    }
    std::unique_ptr<gui::SimulatedUnit> m_unit;
};

} // namespace

TEST_F(FaultTest, AFloodOfClockAndActiveSensingHidesNoDump)
{
    // 3000 one-byte messages a second: all a DIN cable can carry.
    StartWith({"--flood", "3000"});
    ASSERT_TRUE(Connect());
    gui::Pump(500);
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(FaultTest, TheUnitKilledMidUploadLeavesTheEditorReadyToReconnect)
{
    StartWith();
    ASSERT_TRUE(Connect());
    const auto bank = probe().bank().records();
    const std::string name = m_unit->name();

    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        m_unit->Kill();
    });
    dialogs().ExpectYes("Upload all 32 presets and overwrite the existing ones?");
    probe().Click(ID_UPLOAD_BANK);
    killer.join();
    // JACK says nothing when the other end of a connection goes away, so
    // the upload runs to its end; nothing of the bank is lost.
    EXPECT_EQ(probe().bank().records(), bank);
    EXPECT_EQ(probe().status(), "Upload Bank done.");

    // The unit comes back under the same name: DISCONNECT and CONNECT find it.
    m_unit.reset();
    m_unit = std::make_unique<gui::SimulatedUnit>(std::vector<std::string>{}, name);
    dialogs().clearShown();
    probe().Click(ID_DISCONNECT);
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(dialogs().shown().empty()) << "reconnecting raised a message";
}

TEST_F(FaultTest, TheUnitQuittingClosesTheLinkAndItCanComeBack)
{
    StartWith();
    ASSERT_TRUE(Connect());
    const std::string name = m_unit->name();
    dialogs().Expect("MIDI Connection has been broken");
    m_unit->Stop(); // says goodbye with LinkControl 0 as it quits
    ASSERT_TRUE(gui::WaitFor("the expected message boxes", [] { return !dialogs().pending(); }));
    EXPECT_FALSE(probe().connected());
    EXPECT_EQ(probe().bank().count(), 32);

    m_unit.reset();
    m_unit = std::make_unique<gui::SimulatedUnit>(std::vector<std::string>{"--dumps", "32"}, name);
    ASSERT_TRUE(Connect());
}

TEST_F(FaultTest, APartialBankLeavesWhatArrivedAndConnectingAgainCompletesIt)
{
    StartWith({"--dumps", "12"});
    ASSERT_TRUE(Connect(12));
    gui::Pump(300);
    EXPECT_EQ(probe().bank().count(), 12);
    EXPECT_FALSE(probe().button(ID_UPLOAD_BANK)->IsEnabled());
    const std::string name = m_unit->name();
    probe().Click(ID_DISCONNECT);
    m_unit.reset();
    m_unit = std::make_unique<gui::SimulatedUnit>(std::vector<std::string>{}, name);
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(probe().button(ID_UPLOAD_BANK)->IsEnabled());
}

TEST_F(FaultTest, TheJackServerStoppingWhileConnectedHurtsNothing)
{
    gui::PrivateJackServer server;
    StartWith();
    ASSERT_TRUE(Connect());
    const auto bank = probe().bank().records();

    server.Kill();
    gui::Pump(300);
    // Edits and transfers into a dead server neither crash nor hang.
    probe().SetSliderByUser(ID_GAIN, 5);
    probe().SelectLine(4);
    probe().Click(ID_DISCONNECT);
    EXPECT_FALSE(probe().connected());
    EXPECT_EQ(probe().bank().records(), bank);
    m_unit->Kill();
}

TEST_F(FaultTest, ALongMessageSplitInTransitArrivesWhole)
{
    // The unit sends every dump in two pieces. RtMidi's JACK input puts the
    // pieces of a System Exclusive message together again before the
    // callback sees them, so the bank arrives intact.
    StartWith({"--split"});
    ASSERT_TRUE(Connect());
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
}

TEST_F(FaultTest, PiecesThatReachTheCallbackAloneNeverBecomeAPreset)
{
    // Where a back end hands the pieces over one by one: the first has no
    // F7 and is dropped; the closing piece starts with record bytes, not the
    // unit's header, and is "Invalid data".
    MakeWindow();
    const vela::SysExMessage dump = vela::presetDump(0, vela::sim::factoryBank().record(0));
    dialogs().Expect("Invalid data");
    probe().Receive(vela::SysExMessage(dump.begin(), dump.begin() + 35));
    probe().Receive(vela::SysExMessage(dump.begin() + 35, dump.end()));
    ASSERT_TRUE(gui::WaitFor("the expected message boxes", [] { return !dialogs().pending(); }));
    EXPECT_EQ(probe().bank().count(), 0);
}

TEST_F(FaultTest, ASettingsFileThatCannotBeWrittenWarnsAndConnectsAllTheSame)
{
    StartWith();
    m_window->SetConfigPath(wxString((folder() / "missing" / "Config.ini").string()));
    dialogs().Expect("Warning! Couldn't save the configuration file.");
    ASSERT_TRUE(Connect());
}
