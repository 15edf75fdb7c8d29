// What the unit, the link and the MIDI system can do wrong: the editor stays
// up, says what happened, keeps its bank, and connects again afterwards.
#include "GuiTest.h"

#include "SimUnit.h"
#include "ui/Ids.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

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
        return gui::WaitFor(
            "the link and the expected presets",
            [&] { return probe().connected() && probe().bank().count() == expectedCount; }, 10000);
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

// While a bank arrives the panel waits for the last dump or a pause in the
// dumps; when they stop short of a bank, the panel comes to show the last one.
TEST_F(FaultTest, ABankThatStopsHalfWayLeavesItsLastDumpOnScreen)
{
    StartWith({"--dumps", "12", "--dump-spacing", "30"});
    ASSERT_TRUE(Connect(12));
    // The name field shows the name without the blanks that pad it.
    const wxString lastName = wxString::FromUTF8(vela::sim::factoryBank().record(11).shownName()).Trim();
    ASSERT_NE(lastName, wxString::FromUTF8(vela::sim::factoryBank().record(10).shownName()).Trim());
    EXPECT_TRUE(gui::WaitFor(
        "the panel showing the twelfth dump",
        [&] { return probe().list()->GetSelection() == 11 && probe().name()->GetValue() == lastName; }, 2000))
        << "on screen: line " << probe().list()->GetSelection() << ", name " << probe().name()->GetValue();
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

TEST_F(FaultTest, NothingChangesUnderAnOpenQuestion)
{
    StartWith();
    ASSERT_TRUE(Connect());
    const std::size_t before = m_unit->received().size();
    // A second unit's reply (or a late one) comes while the user is asked:
    // it waits, and Yes uploads the bank the user was asked about.
    dialogs().Expect("Upload all 32 presets and overwrite the existing ones?", wxID_YES, [&] {
        probe().Receive(vela::versionReply("2.00"));
        gui::Pump(50);
        EXPECT_EQ(probe().bank().count(), 32) << "applied under the question";
    });
    probe().Click(ID_UPLOAD_BANK);

    // The last dumps may still be on their way over JACK.
    EXPECT_TRUE(m_unit->WaitForReceived(before + 32));
    std::vector<vela::SysExMessage> dumps;
    const auto all = m_unit->receivedMessages();
    for (std::size_t i = before; i < all.size(); ++i)
        if (vela::readRequest(all[i]).kind == vela::Request::Kind::PresetDump)
            dumps.push_back(all[i]);
    ASSERT_EQ(dumps.size(), 32u);
    for (int slot = 0; slot < 32; ++slot)
        EXPECT_EQ(dumps[static_cast<std::size_t>(slot)], vela::presetDump(slot, vela::sim::factoryBank().record(slot)));
    // Then the reply is applied: the bank comes again.
    EXPECT_TRUE(gui::WaitFor("the bank asked for by the held reply", [&] { return probe().bank().count() == 32; }));
}

TEST_F(FaultTest, TheUnitsGoodbyeStopsAnUpload)
{
    StartWith({"--close-after-stored", "5"});
    ASSERT_TRUE(Connect());
    dialogs().ExpectYes("Upload all 32 presets and overwrite the existing ones?");
    dialogs().Expect("MIDI Connection has been broken");
    probe().Click(ID_UPLOAD_BANK);
    ASSERT_TRUE(gui::WaitFor(
        "the goodbye", [] { return !dialogs().pending(); }, 8000));
    EXPECT_FALSE(probe().connected());
    int dumps = 0;
    for (const auto& message : m_unit->receivedMessages())
        dumps += vela::readRequest(message).kind == vela::Request::Kind::PresetDump;
    // The goodbye takes a JACK period or two to come back: a few more dumps,
    // not the remaining two dozen.
    EXPECT_GE(dumps, 5);
    EXPECT_LT(dumps, 12);
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
}

namespace {
// Dump number i for slot 0, told apart by its name.
vela::SysExMessage Numbered(int i)
{
    vela::Preset record = vela::sim::factoryBank().record(0);
    const std::string name = "N" + std::to_string(i);
    for (std::size_t c = 0; c < vela::Preset::kNameLength; ++c)
        record[vela::Preset::kName + c] = static_cast<std::uint8_t>(c < name.size() ? name[c] : ' ');
    return vela::presetDump(0, record);
}
} // namespace

TEST_F(FaultTest, ABurstLetsAClickThrough)
{
    StartWith();
    ASSERT_TRUE(Connect());
    constexpr int kBurst = 3000;
    for (int i = 0; i < kBurst; ++i)
        probe().Receive(Numbered(i));
    // The click comes after the whole burst: it is handled after a slice,
    // not after three thousand dumps.
    wxQueueEvent(probe().button(ID_DISCONNECT), new wxCommandEvent(wxEVT_BUTTON, ID_DISCONNECT));
    ASSERT_TRUE(gui::WaitFor(
        "DISCONNECT", [&] { return !probe().connected(); }, 10000));
    const std::string last = probe().bank().record(0).shownName();
    EXPECT_NE(last, vela::Preset(vela::recognise(Numbered(kBurst - 1)).record).shownName())
        << "the whole burst was applied before the click";
    EXPECT_EQ(probe().waitingMessages(), 0u) << "what waited belonged to the closed link";
}

TEST_F(FaultTest, MoreThanTheEditorCanTakeIsToldOnce)
{
    StartWith();
    ASSERT_TRUE(Connect());
    // Far more of the unit's messages than the hand-over holds, all waiting
    // at once; the newest are kept.
    const vela::SysExMessage chatter = vela::linkControl(vela::kLinkOpen); // ignored by the editor
    dialogs().Expect("The VELA sent more than the editor can take at once.\nSome of its messages were dropped.");
    for (int i = 0; i < 5000; ++i)
        probe().Receive(chatter);
    probe().Receive(Numbered(1));
    ASSERT_TRUE(gui::WaitFor(
        "the box", [] { return !dialogs().pending(); }, 10000));
    ASSERT_TRUE(gui::WaitFor(
        "the newest dump", [&] { return probe().bank().record(0).shownName() == "N1          "; }, 10000));

    for (int i = 0; i < 5000; ++i)
        probe().Receive(chatter);
    probe().Receive(Numbered(2));
    ASSERT_TRUE(gui::WaitFor(
        "the newest dump again", [&] { return probe().bank().record(0).shownName() == "N2          "; }, 10000));
    EXPECT_EQ(dialogs().shown().size(), 1u) << "once a link";
}
