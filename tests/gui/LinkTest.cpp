// The whole program against the simulated unit over a real JACK MIDI link:
// the handshake, incoming messages, transfers and what goes wrong on a link.
#include "../rig/FileBytes.h"
#include "../rig/JackXruns.h"
#include "device/Hex.h"
#include "GuiTest.h"

#include "SimUnit.h"
#include "files/FileChooserUi.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <chrono>
#include <fstream>
#include <thread>

using gui::dialogs;
using vela::SysExMessage;

namespace {

const char* const kTimeOut = "MIDI connection failed!\n\nPlease make sure that the VELA is turned on and connected.\n"
                             "Check your cables and select the proper MIDI ports.";
const char* const kBankNotFull =
    "Preset memory is empty or not fully loaded.\nPlease connect to the VELA or load a bank.";

const SysExMessage kLinkOpen = {0xF0, 0x08, 0x45, 0x1F, 0x01, 0xF7};
const SysExMessage kLinkClosed = {0xF0, 0x08, 0x45, 0x1F, 0x00, 0xF7};
const SysExMessage kVersionRequest = {0xF0, 0x08, 0x45, 0x2A, 0xF7};
const SysExMessage kBankRequest = {0xF0, 0x08, 0x45, 0x2C, 0xF7};

// Counts exact byte-for-byte matches, so a message is counted only when it equals `wanted` whole;
// two connects against a full bank, for example, should give 2 for kBankRequest.
int CountOf(const std::vector<SysExMessage>& messages, const SysExMessage& wanted)
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), wanted));
}

// The fixture owns one simulated unit per test; the unit is created by StartWith and lives in
// m_unit until TearDown or until a test replaces it.
class LinkTest : public gui::WindowTest {
protected:
    // Starts the unit, then the window, so the window finds the unit's ports.
    void StartWith(std::vector<std::string> options = {})
    {
        // A fatal assertion here returns from StartWith only, not from the test; a caller that
        // must stop on it wraps the call as the xrun test does with ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(gui::JackAvailable());
        // The options go to the unit's process, e.g. {"--silent"} or {"--reply-delay", "850"}; an
        // empty list gives a unit that answers and sends its whole bank.
        m_unit = std::make_unique<gui::SimulatedUnit>(std::move(options));
        MakeWindow();
        // The ports cross over: the unit's "Out" port is the window's input and its "In" port the
        // window's output, which is why Config.ini later shows OUTPUT= with " In:port".
        EXPECT_TRUE(probe().ChoosePorts(m_unit->name() + " Out:port", m_unit->name() + " In:port"));
    }

    // `xruns`, when given, is told in a failure: a message JACK dropped in
    // an xrun is the transport's loss, not the editor's.
    void ConnectAndLoad(int expectedCount = 32, const rig::JackXruns* xruns = nullptr)
    {
        // Connect runs the handshake; the wait below then needs both the link and exactly
        // expectedCount presets, e.g. 20 with "--dumps 20" or 0 with "--dumps 0".
        probe().Click(ID_CONNECT);
        // A download takes well under a second; the bound leaves room for a
        // sanitizer build on a busy machine.
        ASSERT_TRUE(gui::WaitFor(
            "the link and the expected presets",
            [&] { return probe().connected() && probe().bank().count() == expectedCount; }, 10000))
            << "connected " << probe().connected() << ", presets " << probe().bank().count() << "; the unit received "
            << m_unit->received().size() << " and sent " << m_unit->sentCount() << " messages"
            << (xruns ? "; JACK xruns so far: " + std::to_string(xruns->count()) : std::string());
        // After the count is reached, a short pump gives any surplus message the chance to arrive,
        // so tests that compare counts right after see it.
        gui::Pump(30); // nothing more may come
    }

    // The window is destroyed before the unit's process is released, so the window closes its
    // ports while the unit's ports still exist.
    void TearDown() override
    {
        gui::WindowTest::TearDown();
        m_unit.reset();
    }

    // Valid only after StartWith or a test's own assignment to m_unit.
    gui::SimulatedUnit& unit() { return *m_unit; }
    std::unique_ptr<gui::SimulatedUnit> m_unit;
};

} // namespace

TEST_F(LinkTest, ConnectSendsTheHandshakeWithItsPauseAndRemembersThePorts)
{
    // A silent unit never answers, so the only messages it receives are the two the window sends
    // before waiting for a reply.
    StartWith({"--silent"});
    probe().Click(ID_CONNECT);
    // The button is disabled at once by the click, before any reply could arrive.
    EXPECT_FALSE(probe().button(ID_CONNECT)->IsEnabled());
    ASSERT_TRUE(unit().WaitForReceived(2));

    // Written before the ports were opened, with the names of the chosen ports.
    std::ifstream config(folder() / "Config.ini");
    // Only the first three lines of Config.ini are read: the section header, then the output and
    // the input port.
    std::string header, output, input;
    std::getline(config, header);
    std::getline(config, output);
    std::getline(config, input);
    EXPECT_EQ(header, "[MIDI PORTS]");
    EXPECT_EQ(output, "OUTPUT=" + unit().name() + " In:port");
    EXPECT_EQ(input, "INPUT=" + unit().name() + " Out:port");

    // The box is expected only now; it comes at the time-out, well after the two handshake
    // messages were checked.
    dialogs().Expect(kTimeOut);
    ASSERT_TRUE(gui::WaitFor(
        "the expected message boxes", [] { return !dialogs().pending(); }, 3000));
    const auto received = unit().received();
    ASSERT_EQ(received.size(), 2u) << "nothing but the handshake until the unit answers";
    EXPECT_EQ(received[0].bytes, kLinkOpen);
    EXPECT_EQ(received[1].bytes, kVersionRequest);
    // 20 ms apart when sent (sent together they would share a JACK period).
    EXPECT_GE(received[1].ms - received[0].ms, 20.0 - gui::JackPeriodMs());
}

TEST_F(LinkTest, ASilentUnitTimesOutAndConnectCanBePressedAgain)
{
    StartWith({"--silent"});
    const auto start = std::chrono::steady_clock::now();
    probe().Click(ID_CONNECT);
    // 800 ms is shorter than the time-out, so the window must still be waiting with its timer
    // running.
    gui::Pump(800);
    EXPECT_FALSE(probe().button(ID_CONNECT)->IsEnabled()) << "still waiting for the reply";
    EXPECT_TRUE(probe().timerRunning());

    dialogs().Expect(kTimeOut);
    ASSERT_TRUE(gui::WaitFor(
        "the expected message boxes", [] { return !dialogs().pending(); }, 3000));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The time-out comes no sooner than 1100 ms after the click; a reply at 850 ms still connects
    // and one at 1400 ms does not.
    EXPECT_GE(waited, std::chrono::milliseconds(1100));
    EXPECT_FALSE(probe().timerRunning());
    EXPECT_FALSE(probe().connected());
    EXPECT_FALSE(probe().inputOpen());
    EXPECT_EQ(probe().status(), "Disconnected");
    EXPECT_TRUE(probe().button(ID_CONNECT)->IsEnabled());
    EXPECT_FALSE(probe().button(ID_DISCONNECT)->IsEnabled());
}

TEST_F(LinkTest, AReplyBeforeTheEleventhTickStillConnects)
{
    StartWith({"--reply-delay", "850"});
    ConnectAndLoad();
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(LinkTest, AReplyAfterTheEleventhTickIsTooLate)
{
    StartWith({"--reply-delay", "1400"});
    dialogs().Expect(kTimeOut);
    probe().Click(ID_CONNECT);
    ASSERT_TRUE(gui::WaitFor(
        "the expected message boxes", [] { return !dialogs().pending(); }, 3000));
    // Pumping past the unit's 1400 ms reply lets the late reply arrive; it must neither connect
    // nor fill the bank.
    gui::Pump(600);
    EXPECT_FALSE(probe().connected());
    EXPECT_EQ(probe().bank().count(), 0);
}

TEST_F(LinkTest, ConnectDownloadsTheWholeBank)
{
    StartWith();
    ConnectAndLoad();

    const vela::PresetBank factory = vela::sim::factoryBank();
    ASSERT_EQ(probe().list()->GetCount(), 32u);
    for (int slot = 0; slot < 32; ++slot) {
        EXPECT_EQ(probe().bank().record(slot), factory.record(slot)) << "slot " << slot;
        EXPECT_EQ(probe().list()->GetString(slot), wxString(factory.listLine(slot))) << "line " << slot;
    }
    // The last dump received is slot 31, so the list selects it and the name field and status bar
    // show that preset.
    EXPECT_EQ(probe().list()->GetSelection(), 31);
    EXPECT_EQ(probe().name()->GetValue(), "Church Pipe");
    EXPECT_EQ(probe().status(), "Received preset n. 31: Church Pipe ");
    EXPECT_EQ(probe().connectionLabel(), "Connected to VELA - Version: 1.00");
    for (int id : {ID_DISCONNECT, ID_DOWNLOAD_BANK, ID_DOWNLOAD_PRESET, ID_UPLOAD_BANK, ID_WRITE_PRESET})
        EXPECT_TRUE(probe().button(id)->IsEnabled()) << id;
    EXPECT_FALSE(probe().button(ID_CONNECT)->IsEnabled());

    const auto sent = unit().receivedMessages();
    // Three messages in all: the link opening, the version request, and one bank request sent
    // after the reply.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], kBankRequest);
}

TEST_F(LinkTest, DumpsInDescendingOrderLeaveSixteenPresets)
{
    // The unit sends its dumps from the last slot down; only the first 16 slots end up stored.
    StartWith({"--descending"});
    probe().Click(ID_CONNECT);
    ASSERT_TRUE(gui::WaitFor("the link", [&] { return probe().connected(); }));
    // The extra pump lets all dumps arrive before the count is read, so a later dump cannot raise
    // it afterwards.
    gui::Pump(400);
    const vela::PresetBank factory = vela::sim::factoryBank();
    ASSERT_EQ(probe().bank().count(), 16);
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(probe().bank().record(slot), factory.record(slot)) << "slot " << slot;
    // Upload Bank needs all 32 presets, so it stays disabled with 16.
    EXPECT_FALSE(probe().button(ID_UPLOAD_BANK)->IsEnabled());
}

TEST_F(LinkTest, DisconnectSaysGoodbyeAndKeepsTheBank)
{
    StartWith();
    ConnectAndLoad();
    probe().Click(ID_DISCONNECT);
    // Four messages: the three of the connect plus the goodbye sent by Disconnect.
    ASSERT_TRUE(unit().WaitForReceived(4));
    EXPECT_EQ(unit().receivedMessages().back(), kLinkClosed);
    EXPECT_EQ(probe().bank().count(), 32);
    EXPECT_EQ(probe().list()->GetCount(), 32u);
    EXPECT_EQ(probe().name()->GetValue(), "Church Pipe");
    EXPECT_TRUE(probe().connectionLabel().empty());
    EXPECT_EQ(probe().status(), "Disconnected");
    EXPECT_TRUE(probe().button(ID_CONNECT)->IsEnabled());
    for (int id : {ID_DISCONNECT, ID_DOWNLOAD_BANK, ID_DOWNLOAD_PRESET, ID_UPLOAD_BANK})
        EXPECT_FALSE(probe().button(id)->IsEnabled()) << id;
    // Write Preset stays usable without a link; it then only stores into the editor's bank.
    EXPECT_TRUE(probe().button(ID_WRITE_PRESET)->IsEnabled());
}

TEST_F(LinkTest, TheUnitClosingTheLinkIsReportedAndAnswered)
{
    // The unit closes the link itself after sending 5 dumps; the window reports it, answers with
    // kLinkClosed, and keeps the 5 presets it got.
    StartWith({"--close-after", "5"});
    dialogs().Expect("MIDI Connection has been broken");
    probe().Click(ID_CONNECT);
    ASSERT_TRUE(gui::WaitFor("the expected message boxes", [] { return !dialogs().pending(); }));
    ASSERT_TRUE(unit().WaitForReceived(4));
    EXPECT_EQ(unit().receivedMessages().back(), kLinkClosed);
    EXPECT_FALSE(probe().connected());
    EXPECT_EQ(probe().bank().count(), 5);
    EXPECT_EQ(probe().status(), "Disconnected");
}

TEST_F(LinkTest, AForeignMessageIsInvalidDataAndClosesWithoutGoodbye)
{
    // After 3 dumps the unit sends something the window does not recognise; the window reports it
    // and drops the link without sending kLinkClosed.
    StartWith({"--foreign-after", "3"});
    dialogs().Expect("Invalid data");
    probe().Click(ID_CONNECT);
    ASSERT_TRUE(gui::WaitFor("the expected message boxes", [] { return !dialogs().pending(); }));
    gui::Pump(300);
    EXPECT_FALSE(probe().connected());
    EXPECT_EQ(probe().bank().count(), 3);
    EXPECT_EQ(probe().status(), "Disconnected");
    EXPECT_EQ(CountOf(unit().receivedMessages(), kLinkClosed), 0);
}

TEST_F(LinkTest, ReconnectingDeliversEachMessageOnce)
{
    StartWith();
    ConnectAndLoad();
    probe().Click(ID_DISCONNECT);
    // The second connect reuses the same window and unit, so each connect adds three messages and
    // its own 32 dumps.
    ConnectAndLoad();
    gui::Pump(200);
    // A second registration of the input callback would apply the reply
    // twice, and each reply asks for the bank.
    EXPECT_EQ(CountOf(unit().receivedMessages(), kBankRequest), 2);
    EXPECT_EQ(probe().bank().count(), 32);
}

TEST_F(LinkTest, UploadSendsTheBankInSlotOrderPaced)
{
    StartWith();
    ConnectAndLoad();
    // Counted before the upload so the 32 dumps it sends can be found by index from here on.
    const std::size_t before = unit().received().size();
    // Slot 0 as it was before the upload is what the upload must send, even though the unit later
    // changes it.
    const vela::Preset firstBefore = probe().bank().record(0);

    // While the upload holds the GUI thread the status bar must still repaint,
    // and a message from the unit must wait until the upload is over.
    int paints = 0;
    bool bankTouchedDuringUpload = false;
    wxStatusBar* statusBar = m_window->GetStatusBar();
    // Each repaint of the status bar during the upload is counted and also checks whether slot 0
    // was changed while the upload was still running.
    const auto onPaint = [&](wxPaintEvent& event) {
        ++paints;
        bankTouchedDuringUpload |= probe().bank().record(0) != firstBefore;
        event.Skip();
    };
    statusBar->Bind(wxEVT_PAINT, onPaint, wxID_ANY, wxID_ANY, nullptr);
    // 32 dumps paced 150 ms apart take about 31 × 150 = 4650 ms, so a dump sent 1000 ms in arrives
    // while the upload holds the GUI thread.
    std::thread unitSpeaks([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        vela::Preset other = firstBefore;
        other[0] = 'Z';
        probe().Receive(vela::presetDump(0, other)); // the MIDI thread's real path
    });

    dialogs().ExpectYes("Upload all 32 presets and overwrite the existing ones?");
    probe().Click(ID_UPLOAD_BANK);
    // The click returns only when the upload has finished, so the thread has long sent its dump by
    // then.
    unitSpeaks.join();
    statusBar->Unbind(wxEVT_PAINT, onPaint);
    // Ten paints in about 4.6 s shows the status bar kept being drawn while the upload ran.
    EXPECT_GE(paints, 10) << "the status bar did not repaint during the upload";
    EXPECT_FALSE(bankTouchedDuringUpload) << "a message was applied in the middle of the upload";
    EXPECT_EQ(probe().status(), "Upload Bank done.");
    EXPECT_FALSE(probe().progress()->IsShown());
    EXPECT_TRUE(probe().button(ID_UPLOAD_BANK)->IsEnabled());

    // The 'Z' in slot 0 proves the dump that waited during the upload was applied once the upload
    // ended, not dropped.
    ASSERT_TRUE(gui::WaitFor("the waiting dump to be stored", [&] { return probe().bank().record(0)[0] == 'Z'; }))
        << "the waiting message was lost";
    ASSERT_TRUE(unit().WaitForReceived(before + 32)) << unit().received().size() - before << " dumps arrived";
    const auto received = unit().received();
    ASSERT_EQ(received.size(), before + 32);
    for (int slot = 0; slot < 32; ++slot) {
        const auto& logged = received[before + static_cast<std::size_t>(slot)];
        // Slot 0 now holds the unit's 'Z' record, so the sent dump is compared with the saved
        // copy; other slots are unchanged.
        const vela::Preset sent = slot == 0 ? firstBefore : probe().bank().record(slot);
        EXPECT_EQ(logged.bytes, vela::presetDump(slot, sent)) << "slot " << slot;
        if (slot > 0) {
            // Each dump at least 150 ms after the one before it, less one JACK period for delivery
            // on period boundaries.
            EXPECT_GE(logged.ms - received[before + static_cast<std::size_t>(slot) - 1].ms, 150.0 - gui::JackPeriodMs())
                << slot;
        }
    }
}

TEST_F(LinkTest, UploadRefusesAShortBankAndDoesNothingWhenDisconnected)
{
    // The unit sends only 20 dumps, so the bank is not full and Upload refuses with kBankNotFull.
    StartWith({"--dumps", "20"});
    ConnectAndLoad(20);
    dialogs().Expect(kBankNotFull);
    probe().Click(ID_UPLOAD_BANK);
    probe().Click(ID_DISCONNECT);
    // Any box here would be unexpected and fail the test through the dialog hook.
    probe().Click(ID_UPLOAD_BANK); // nothing at all without a link
}

TEST_F(LinkTest, WritePresetStoresThenAsksBeforeSending)
{
    StartWith();
    ConnectAndLoad();
    probe().SelectLine(3);
    // Changed as if by the user, so the window's own handler runs and the value goes into the
    // stored record.
    probe().SetSliderByUser(ID_GAIN, 99);
    probe().name()->ChangeValue("Hello");

    dialogs().ExpectNo("Write this preset into the VELA?");
    probe().Click(ID_WRITE_PRESET);
    EXPECT_EQ(probe().bank().record(3)[vela::Preset::kGain], 99);
    // Names are padded with spaces to 12 characters: "Hello" plus 7 spaces.
    EXPECT_EQ(probe().list()->GetString(3), "Hello       ");
    EXPECT_EQ(probe().status(), "Received preset n. 3: Hello       ");
    gui::Pump(50);
    // Taken after answering No, so the Yes case below can check that exactly one more message
    // arrives.
    const std::size_t afterNo = unit().received().size();

    dialogs().ExpectYes("Write this preset into the VELA?");
    probe().Click(ID_WRITE_PRESET);
    ASSERT_TRUE(unit().WaitForReceived(afterNo + 1));
    const SysExMessage dump = unit().receivedMessages().back();
    // The dump is 70 bytes; the test checks the slot at index 4, the name in bytes 5 to 16, the
    // gain at 19 and zeroes in 40 to 68.
    ASSERT_EQ(dump.size(), 70u);
    EXPECT_EQ(dump[4], 3);
    EXPECT_EQ(dump[19], 99);
    EXPECT_EQ(std::string(dump.begin() + 5, dump.begin() + 17), "Hello       ");
    for (std::size_t i = 40; i < 69; ++i)
        EXPECT_EQ(dump[i], 0) << "reserved byte " << i << " is rebuilt as 0";
    // The dump the unit got equals the one built from the stored record, so the editor and the
    // unit now hold the same preset.
    EXPECT_EQ(vela::presetDump(3, probe().bank().record(3)), dump);
}

TEST_F(LinkTest, WritePresetWithoutALinkOnlyStores)
{
    StartWith();
    ConnectAndLoad();
    probe().Click(ID_DISCONNECT);
    gui::Pump(50);
    const std::size_t before = unit().received().size();
    probe().SelectLine(7);
    probe().SetSliderByUser(ID_LEVEL, 12);
    // Without a link the write only stores, and the unit's received count must not grow.
    probe().Click(ID_WRITE_PRESET); // no question without a link
    EXPECT_EQ(probe().bank().record(7)[vela::Preset::kLevel], 12);
    gui::Pump(50);
    EXPECT_EQ(unit().received().size(), before);
}

TEST_F(LinkTest, DownloadQuestionsAndRefusals)
{
    // The unit sends no dumps, so the window connects with an empty bank and an empty list.
    StartWith({"--dumps", "0"});
    dialogs().Expect("Please connect to the VELA");
    // No link yet, so the handler refuses with a box even though the test clicks it directly.
    probe().Click(ID_DOWNLOAD_BANK); // disabled button, but the handler still refuses
    ConnectAndLoad(0);

    // The list is empty, so no line can be selected for a single download.
    dialogs().Expect("Please select a preset from the list.");
    probe().Click(ID_DOWNLOAD_PRESET);

    // Set by hand so the test can see the status being emptied before the question is asked.
    probe().window()->SetStatusText("something");
    dialogs().ExpectNo("Replace whole bank?");
    const std::size_t before = unit().received().size();
    probe().Click(ID_DOWNLOAD_BANK);
    EXPECT_EQ(probe().status(), "") << "emptied before the question";
    gui::Pump(50);
    // Answering No sends nothing.
    EXPECT_EQ(unit().received().size(), before);
}

TEST_F(LinkTest, DownloadPresetReplacesTheSelectedSlotFromTheUnit)
{
    StartWith();
    ConnectAndLoad();
    // An edit stored in the editor only (Write Preset answered No).
    probe().SelectLine(9);
    // ChangeValue sets the name without a change event; the click below stores it.
    probe().name()->ChangeValue("Changed");
    dialogs().ExpectNo("Write this preset into the VELA?");
    probe().Click(ID_WRITE_PRESET);
    ASSERT_EQ(probe().list()->GetString(9), "Changed     ");

    dialogs().ExpectYes("Overwrite selected preset?");
    probe().Click(ID_DOWNLOAD_PRESET);
    ASSERT_TRUE(
        gui::WaitFor("line 9 to be downloaded again", [&] { return probe().list()->GetString(9) != "Changed     "; }));
    EXPECT_EQ(probe().bank().record(9), vela::sim::factoryBank().record(9));
    EXPECT_EQ(probe().status(), "Received preset n. 9: Model 16 Amp");
    // The last message the unit received must be the request for this one preset.
    EXPECT_EQ(unit().receivedMessages().back(), (SysExMessage{0xF0, 0x08, 0x45, 0x2B, 0x09, 0xF7}));
    EXPECT_EQ(probe().bank().count(), 32);
}

TEST_F(LinkTest, DownloadBankAnsweredYesRefillsTheBank)
{
    StartWith();
    ConnectAndLoad();
    dialogs().ExpectYes("Replace whole bank?");
    probe().Click(ID_DOWNLOAD_BANK);
    // Read right after the click: the bank is emptied at once, before any dump from the new
    // request can arrive.
    EXPECT_LT(probe().bank().count(), 32) << "the bank is emptied first";
    ASSERT_TRUE(gui::WaitFor("a full bank", [&] { return probe().bank().count() == 32; }));
    // One bank request from the connect and one from this download.
    EXPECT_EQ(CountOf(unit().receivedMessages(), kBankRequest), 2);
}

TEST_F(LinkTest, ASendErrorIsReportedOnceAndStopsTheUpload)
{
    StartWith();
    ConnectAndLoad();
    const vela::PresetBank before = probe().bank();
    const std::size_t sentBefore = unit().received().size();

    dialogs().ExpectYes("Upload all 32 presets and overwrite the existing ones?");
    dialogs().Expect("Sending to the VELA failed, the MIDI connection has been closed.\n\nport gone");
    // RtMidi reports a vanished ALSA port through its error callback only.
    probe().ReportMidiError("port gone");
    probe().Click(ID_UPLOAD_BANK);

    EXPECT_FALSE(probe().connected());
    EXPECT_FALSE(probe().progress()->IsShown());
    EXPECT_EQ(probe().status(), "Disconnected");
    EXPECT_FALSE(probe().button(ID_UPLOAD_BANK)->IsEnabled());
    EXPECT_TRUE(probe().button(ID_CONNECT)->IsEnabled());
    // A failed upload leaves the editor's bank unchanged.
    EXPECT_EQ(probe().bank().records(), before.records());
    gui::Pump(300);
    // At most one dump may have left before the failure stopped the upload.
    EXPECT_LE(unit().received().size(), sentBefore + 1) << "the upload went on after the failure";
}

TEST_F(LinkTest, MessagesWaitWhileAnErrorBoxIsOnScreen)
{
    // No unit here: messages are handed to the window directly with Receive, the path the MIDI
    // thread takes.
    MakeWindow();
    vela::Preset record = vela::Preset::initial();
    // A foreign message followed by two dumps, all handed over at once. While
    // the first one's box is open, the toolkit runs events: the dumps must
    // wait, and the box's Disconnect then drops them with the closed link.
    int countWhileShown = -1;
    dialogs().Expect("Invalid data", wxID_OK, [&] {
        gui::Pump(100);
        countWhileShown = probe().bank().count();
    });
    // This message is not recognised, so it raises the "Invalid data" box while the two dumps
    // behind it are still waiting.
    probe().Receive({0xF0, 0x7D, 0x01, 0x02, 0xF7});
    probe().Receive(vela::presetDump(0, record));
    probe().Receive(vela::presetDump(1, record));
    ASSERT_TRUE(gui::WaitFor("the expected message boxes", [] { return !dialogs().pending(); }));
    gui::Pump(50);
    // Still zero while the box was open: the dumps waited and were dropped with the link the box
    // closed.
    EXPECT_EQ(countWhileShown, 0);
}

TEST_F(LinkTest, HandedOverMessagesAreAppliedInArrivalOrder)
{
    MakeWindow();
    for (int i = 0; i < 12; ++i) {
        vela::Preset record;
        const std::string name = "Order " + std::to_string(i);
        std::copy(name.begin(), name.end(), record.bytes.begin());
        // Each dump gets its own name, so the order of the list lines shows the order of
        // application.
        probe().Receive(vela::presetDump(40 + i, record)); // numbers past count append
    }
    // These four are not preset dumps; none may add a preset or raise a box.
    probe().Receive({0xF8});                         // clock
    probe().Receive({0xFE});                         // active sensing
    probe().Receive({0x90, 0x3C, 0x64});             // note on
    probe().Receive({0xF0, 0x08, 0x45, 0x30, 0xF7}); // unknown command
    ASSERT_TRUE(gui::WaitFor("twelve presets", [&] { return probe().bank().count() == 12; }));
    gui::Pump(50);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(probe().list()->GetString(i).Trim(), "Order " + std::to_string(i));
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(LinkTest, ABurstHandedOverAtOnceWakesTheWindowOnce)
{
    MakeWindow();
    // Counts the thread events the hand-over posts to wake the window's thread.
    int wakeUps = 0;
    m_window->Bind(
        wxEVT_THREAD,
        [&](wxThreadEvent& event) {
            ++wakeUps;
            event.Skip();
        },
        kIncomingWakeId);
    // As a MIDI driver hands over what arrived in one period: every message
    // before the window's thread runs.
    for (int i = 0; i < 12; ++i)
        probe().Receive(vela::presetDump(40 + i, vela::Preset::initial()));
    ASSERT_TRUE(gui::WaitFor("twelve presets", [&] { return probe().bank().count() == 12; }));
    gui::Pump(100);
    // One wake-up for all twelve, and nothing left waiting afterwards.
    EXPECT_EQ(wakeUps, 1);
    EXPECT_EQ(probe().waitingMessages(), 0u);
}

TEST_F(LinkTest, ABankFromTheUnitGoesToAFileByteForByte)
{
    StartWith();
    ConnectAndLoad();
    // The chooser answers the export's file dialog with the path given next instead of showing it.
    gui::ScriptedChooser chooser(m_window);
    const auto path = folder() / "from-unit.syx";
    chooser.Answer(wxString(path.string()));
    probe().Menu(ID_EXPORT_BANK);
    // The file must equal the bank file built from the unit's factory bank, byte for byte.
    EXPECT_EQ(rig::readBytes(path), vela::bankFile(vela::sim::factoryBank()));
}

TEST_F(LinkTest, APortGoneSinceStartUpIsReportedOnceAndNeverMistaken)
{
    // Another client's ports exist, so the port list can still offer a port where the unit's used
    // to be.
    gui::VirtualPorts other("Other", 1, 1); // a port that could take the unit's number
    StartWith();
    const std::string name = unit().name();
    unit().Kill();
    // Gives JACK time to remove the killed unit's ports before the window checks them.
    gui::Pump(300);

    // Both checked ports are gone: one box names them, nothing is opened
    // and no time-out follows.
    dialogs().Expect("The MIDI port " + name + " Out:port, " + name + " In:port is no longer there.");
    probe().Click(ID_CONNECT);
    EXPECT_FALSE(probe().inputOpen());
    EXPECT_FALSE(probe().outputOpen());
    EXPECT_FALSE(probe().timerRunning());
    // Longer than the time-out, so a time-out box would have appeared by now if one were started.
    gui::Pump(1300);
    EXPECT_FALSE(dialogs().pending());
    EXPECT_FALSE(probe().connected());
    EXPECT_TRUE(probe().button(ID_CONNECT)->IsEnabled());
    // The lists no longer offer the unit's ports.
    for (const std::string& port : probe().inputNames())
        EXPECT_NE(port, name + " Out:port");
    for (const std::string& port : probe().outputNames())
        EXPECT_NE(port, name + " In:port");
}

TEST_F(LinkTest, APortGoneAfterTheListsWereReadFailsToOpenAndIsNeverMistaken)
{
    // The instant between CONNECT reading the lists and opening the ports.
    gui::VirtualPorts other("Other", 1, 1);
    StartWith();
    ConnectAndLoad();
    probe().Click(ID_DISCONNECT);
    const std::string name = unit().name();
    unit().Kill();
    gui::Pump(300);

    dialogs().Expect("Unable to open MIDI Input port: " + name + " Out:port");
    // Called directly, since the window's lists still name the unit's ports though the ports are
    // gone.
    EXPECT_FALSE(m_window->OpenInputPort());
    dialogs().Expect("Unable to open MIDI Output port: " + name + " In:port");
    EXPECT_FALSE(m_window->OpenOutputPort());
    EXPECT_FALSE(dialogs().pending());
}

TEST_F(LinkTest, ThePortListsFollowTheSystemWhenTheMenuOpens)
{
    gui::VirtualPorts other("Other", 1, 1);
    StartWith();
    const std::string oldName = unit().name();
    // Resetting stops the old unit; the new one takes a different name, so its ports must appear
    // in the lists while the old ones vanish.
    m_unit.reset(); // stopped; a unit under another name comes up
    m_unit = std::make_unique<gui::SimulatedUnit>(std::vector<std::string>{}, oldName + "-b");

    // Opening the MIDI menu rebuilds both port lists from the system.
    probe().OpenMidiMenu();
    const auto& inputs = probe().inputNames();
    EXPECT_EQ(std::count(inputs.begin(), inputs.end(), oldName + " Out:port"), 0);
    EXPECT_EQ(std::count(inputs.begin(), inputs.end(), oldName + "-b Out:port"), 1);
    ASSERT_EQ(probe().inputMenu()->GetMenuItemCount(), inputs.size());
    ASSERT_EQ(probe().outputMenu()->GetMenuItemCount(), probe().outputNames().size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Item ids run from ID_INPUT_PORT_BASE in list order and labels count from 1, so the first
        // port reads "1) " followed by its name.
        EXPECT_EQ(probe().inputMenu()->FindItemByPosition(i)->GetId(), ID_INPUT_PORT_BASE + static_cast<int>(i));
        EXPECT_EQ(probe().inputMenu()->FindItemByPosition(i)->GetItemLabelText(),
                  wxString::Format("%d) %s", static_cast<int>(i) + 1, inputs[i]));
    }

    // The new unit is chosen from the new lists and connects.
    EXPECT_TRUE(probe().ChoosePorts(unit().name() + " Out:port", unit().name() + " In:port"));
    ConnectAndLoad();
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(LinkTest, TheCheckedPortIsKeptByNameWhenOthersComeAndGo)
{
    StartWith();
    const std::size_t before = probe().inputNames().size();
    {
        // Ports that come before the unit's in the list, and go again.
        gui::VirtualPorts earlier("AAA", 2, 2);
        probe().OpenMidiMenu();
        ASSERT_EQ(probe().inputNames().size(), before + 2);
        const wxMenuItem* checked = nullptr;
        for (std::size_t i = 0; i < probe().inputMenu()->GetMenuItemCount(); ++i)
            if (probe().inputMenu()->FindItemByPosition(i)->IsChecked())
                checked = probe().inputMenu()->FindItemByPosition(i);
        ASSERT_NE(checked, nullptr);
        // The checked item is the unit's port by name, although its position has moved by two.
        EXPECT_TRUE(checked->GetItemLabelText().EndsWith(unit().name() + " Out:port"));
    }
    gui::Pump(100);
    // Once the earlier ports are gone, connect still uses the checked ports.
    ConnectAndLoad();
}

TEST_F(LinkTest, TheFirstMessageOfEveryConnectIsLinkControl)
{
    StartWith();
    // A message JACK dropped in an xrun (a cycle some client did not finish)
    // is the transport's loss; a failure says whether there was one.
    rig::JackXruns xruns;
    // Thirty connects in a row, each ending with a disconnect.
    constexpr int kCycles = 30;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("connect " + std::to_string(cycle));
        ASSERT_NO_FATAL_FAILURE(ConnectAndLoad(32, &xruns));
        probe().Click(ID_DISCONNECT);
        // Four messages per cycle: after cycle 2 the unit has received 12.
        const auto expected = static_cast<std::size_t>(4 * (cycle + 1));
        if (!unit().WaitForReceived(expected)) {
            const auto got = unit().receivedMessages();
            FAIL() << "connect " << cycle << ": the unit received " << got.size() << " of " << expected
                   << " messages, the last " << (got.empty() ? std::string("none") : vela::toHex(got.back()))
                   << "; JACK xruns so far: " << xruns.count();
        }
    }
    // Each connect: LinkControl 1, VersionRequest, BankRequest, LinkControl 0.
    const auto received = unit().receivedMessages();
    ASSERT_EQ(received.size(), static_cast<std::size_t>(4 * kCycles)) << "JACK xruns: " << xruns.count();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        EXPECT_EQ(received[static_cast<std::size_t>(4 * cycle)], kLinkOpen) << "connect " << cycle;
        EXPECT_EQ(received[static_cast<std::size_t>(4 * cycle + 1)], kVersionRequest) << "connect " << cycle;
    }
}

TEST_F(LinkTest, ConnectWorksAfterTheJackServerWasRestarted)
{
    gui::PrivateJackServer server;
    StartWith();
    const std::string name = unit().name();
    ConnectAndLoad();
    probe().Click(ID_DISCONNECT);

    // Killed before the restart, so the unit is started afresh on the new server under its old
    // name.
    m_unit->Kill();
    server.Restart();
    m_unit = std::make_unique<gui::SimulatedUnit>(std::vector<std::string>{}, name);

    // Reopening the menu reads the port lists from the restarted server.
    probe().OpenMidiMenu();
    EXPECT_TRUE(probe().ChoosePorts(name + " Out:port", name + " In:port"));
    ConnectAndLoad();
    EXPECT_TRUE(dialogs().shown().empty());
    // The window goes while its server runs; the server goes with the test.
    DestroyWindow();
}

TEST_F(LinkTest, ConnectAloneFindsTheRestartedJackServer)
{
    gui::PrivateJackServer server;
    StartWith();
    const std::string name = unit().name();
    m_unit->Kill();
    server.Restart();
    m_unit = std::make_unique<gui::SimulatedUnit>(std::vector<std::string>{}, name);
    // The same port names on the new server: CONNECT reads them again.
    ConnectAndLoad();
    EXPECT_TRUE(dialogs().shown().empty());
    // The window goes while its server runs; the server goes with the test.
    DestroyWindow();
}
