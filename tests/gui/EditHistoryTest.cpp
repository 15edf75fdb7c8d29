// Never losing a preset: undo and redo of every change, the bank history
// folder, the marks and title that say what is not written or not in the
// unit, and the one question before edits are lost for good.
#include "GuiTest.h"
#include "../rig/FileBytes.h"

#include "SimUnit.h"
#include "app/Texts.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"

#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <fstream>
#include <functional>

using gui::dialogs;
using vela::PresetBank;
using vela::SysExMessage;

namespace {

// The title the tests expect when nothing is unwritten; a leading asterisk marks edits not yet
// written.
const char* const kTitle = "VELA Editor v.1.0";

// Each test starts with a made window and a scripted file chooser attached to it, so menu imports
// and restores take their file from m_chooser and not from a real dialog.
class EditHistoryTest : public gui::WindowTest {
protected:
    void SetUp() override
    {
        gui::WindowTest::SetUp();
        MakeWindow();
        m_chooser.AttachTo(m_window);
    }
    // Loads a bank by applying one preset dump per slot through the probe, as if the unit had sent
    // them, by default the simulated unit's factory bank; every slot is overwritten, so each call
    // starts from a known bank.
    void Fill(const PresetBank& bank = vela::sim::factoryBank())
    {
        for (int slot = 0; slot < PresetBank::kSlots; ++slot)
            probe().Apply(vela::presetDump(slot, bank.record(slot)));
    }
    // The second status bar field, where the editor says what is edited but not written or not in
    // the unit; empty when all is in step.
    wxString Mark() const { return m_window->GetStatusBar()->GetStatusText(1); }
    // Lists the history folder sorted by path, so the tests can index the files in a stable order;
    // a missing folder yields an empty list because the error code is kept and not thrown.
    std::vector<std::filesystem::path> HistoryFiles() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder() / "history", error))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Imports a bank file through the menu, answering the chooser and the
    // question as the user does.
    void ImportBank(const std::filesystem::path& file, int menuId = ID_IMPORT_SYSEX)
    {
        // The yes to the bank question and the chooser's answer are queued before the menu command
        // runs, because the command uses them while it is handled.
        dialogs().ExpectYes(vela::text::kBankQuestion);
        m_chooser.Answer(wxString(file.string()));
        probe().Menu(menuId);
    }
    // A bank file of another bank than the factory's, to import.
    std::filesystem::path WriteOtherBank() const;
    void Undo() { probe().Menu(wxID_UNDO); }
    void Redo() { probe().Menu(wxID_REDO); }

    gui::ScriptedChooser m_chooser;
};

// A bank whose every slot holds the initial preset, used as a bank other than the factory one that
// Fill loads by default.
PresetBank OtherBank()
{
    PresetBank bank;
    for (int slot = 0; slot < PresetBank::kSlots; ++slot)
        bank.store(slot, vela::Preset::initial());
    return bank;
}

std::filesystem::path EditHistoryTest::WriteOtherBank() const
{
    // Encoded with bankFile, the format the import reads, under a fixed name, so each call
    // overwrites the same file.
    const std::filesystem::path path = folder() / "other.syx";
    rig::writeBytes(path, vela::bankFile(OtherBank()));
    return path;
}

} // namespace

// Moving a slider marks the title and the status field; writing the preset clears both, as no unit
// is linked.
TEST_F(EditHistoryTest, TheTitleAndTheMarkSayWhatIsNotWritten)
{
    Fill();
    probe().SelectLine(3);
    EXPECT_EQ(m_window->GetTitle(), kTitle);
    EXPECT_EQ(Mark(), "");

    probe().SetSliderByUser(ID_GAIN, 1);
    EXPECT_EQ(m_window->GetTitle(), wxString("*") + kTitle);
    EXPECT_EQ(Mark(), "Edited, not written");
    EXPECT_EQ(probe().status(), "Selected preset n. 3: Close Mic   ") << "the status text is the program's own";

    probe().Click(ID_WRITE_PRESET);
    EXPECT_EQ(m_window->GetTitle(), kTitle) << "written, and no unit to be out of step with";
    EXPECT_EQ(Mark(), "");
}

TEST_F(EditHistoryTest, EveryActionIsUndoneAndRedone)
{
    const std::filesystem::path other = WriteOtherBank();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Write Preset",
         [&] {
             probe().name()->ChangeValue("Rewritten");
             probe().Click(ID_WRITE_PRESET);
         }},
        {"Init Preset",
         [&] {
             dialogs().ExpectYes(vela::text::kInitQuestion);
             probe().Click(ID_INIT_PRESET);
         }},
        {"Move UP", [&] { probe().Click(ID_MOVE_UP); }},
        {"Move Down", [&] { probe().Click(ID_MOVE_DOWN); }},
        {"a bank import",
         [&] {
             dialogs().ExpectYes(vela::text::kBankQuestion);
             m_chooser.Answer(wxString(other.string()));
             probe().Menu(ID_IMPORT_SYSEX);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fill overwrites every slot, so no case builds on an earlier case's changes.
        Fill();
        probe().SelectLine(5);
        const auto before = probe().bank().records();
        const int gainBefore = probe().gain()->GetValue();

        c.act();
        // Checks that each queued question was asked and clears the queue, so an answer left over
        // from one case cannot answer another.
        dialogs().VerifyAndReset();
        const auto after = probe().bank().records();
        ASSERT_NE(after, before);

        Undo();
        EXPECT_EQ(probe().bank().records(), before);
        EXPECT_EQ(probe().list()->GetSelection(), 5);
        EXPECT_EQ(probe().gain()->GetValue(), gainBefore);
        Redo();
        EXPECT_EQ(probe().bank().records(), after);
    }
}

TEST_F(EditHistoryTest, EditsLeftOnScreenComeBackWithUndo)
{
    Fill();
    probe().SelectLine(3);
    const int stored = probe().gain()->GetValue();
    probe().SetSliderByUser(ID_GAIN, 5);
    probe().SetSliderByUser(ID_GAIN, 6); // one drag, one step
    probe().SelectLine(4);               // the edits on screen are left
    EXPECT_NE(probe().gain()->GetValue(), 6);

    Undo();
    EXPECT_EQ(probe().list()->GetSelection(), 3);
    EXPECT_EQ(probe().gain()->GetValue(), 6);
    EXPECT_EQ(Mark(), "Edited, not written");
    Undo();
    EXPECT_EQ(probe().gain()->GetValue(), stored);
    EXPECT_EQ(Mark(), "");
}

TEST_F(EditHistoryTest, QuittingWithEditsNotWrittenAsksOnce)
{
    Fill();
    probe().SelectLine(2);
    probe().SetSliderByUser(ID_LEVEL, 3);
    // The question is built from the program's own text with slot 2 and its factory name, so the
    // expected wording follows the program.
    const wxString question = wxString::Format(vela::text::kQuitWithEdits, 2, "Gospel Swell");
    dialogs().ExpectNo(question);
    probe().Menu(ID_QUIT);
    gui::Pump(50);
    ASSERT_TRUE(m_window->IsShown()) << "No keeps the window";

    // A weak reference turns null once the window is destroyed, which is how the wait below sees
    // it close; m_window and m_probe are then cleared so the fixture holds nothing of the closed
    // window.
    wxWeakRef<MainWindow> window(m_window);
    dialogs().ExpectYes(question);
    probe().Menu(ID_QUIT);
    EXPECT_TRUE(gui::WaitFor("the window to close", [&] { return !window; }));
    m_window = nullptr;
    m_probe.reset();
}

TEST_F(EditHistoryTest, ABankComesBackFromTheHistoryThroughTheImport)
{
    Fill();
    ImportBank(WriteOtherBank());
    // The first import keeps exactly one file: the factory bank it replaced.
    const auto kept = HistoryFiles();
    ASSERT_EQ(kept.size(), 1u);

    // Restore: the chooser opens in the history folder; the import asks as
    // usual and puts the factory bank back.
    ImportBank(kept[0], ID_RESTORE_HISTORY);
    ASSERT_FALSE(m_chooser.calls().empty());
    EXPECT_EQ(m_chooser.calls().back().defaultFolder, wxString((folder() / "history").string()));
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
}

TEST_F(EditHistoryTest, ABankImportKeepsTheBankItReplaces)
{
    Fill();
    ImportBank(WriteOtherBank());

    const auto files = HistoryFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(rig::readBytes(files[0]), vela::bankFile(vela::sim::factoryBank()));
    EXPECT_EQ(probe().bank().records(), OtherBank().records());
}

namespace {

// The editor against the simulated unit.
class EditHistoryLinkTest : public EditHistoryTest {
protected:
    // JACK must be available for the simulated unit's ports; without it the test fails at this
    // assertion.
    void SetUp() override
    {
        // The unit's ports are there before the window looks for ports.
        ASSERT_TRUE(gui::JackAvailable());
        m_unit = std::make_unique<gui::SimulatedUnit>();
        EditHistoryTest::SetUp();
    }
    // Chooses the unit's ports, connects, waits up to 10000 ms for the link and all 32 slots, then
    // marks the unit's received messages so that Sent sees only what follows.
    void Connect()
    {
        ASSERT_TRUE(probe().ChoosePorts(m_unit->name() + " Out:port", m_unit->name() + " In:port"));
        probe().Click(ID_CONNECT);
        ASSERT_TRUE(gui::WaitFor(
            "the link and a full bank", [&] { return probe().connected() && probe().bank().count() == 32; }, 10000));
        gui::Pump(30);
        m_unit->MarkReceived();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp's order: the window goes before the unit it talks
        // to.
        EditHistoryTest::TearDown();
        m_unit.reset();
    }
    // Messages the unit received since the last mark, asking for at least atLeast of them; the
    // tests also call it to pass over messages they have already accounted for.
    std::vector<SysExMessage> Sent(std::size_t atLeast) { return m_unit->MessagesSinceMark(atLeast); }
    std::unique_ptr<gui::SimulatedUnit> m_unit;
};

} // namespace

TEST_F(EditHistoryLinkTest, ConnectKeepsTheBankItReplacesAndTheUnitsBank)
{
    Fill(OtherBank()); // edited offline, never uploaded
    Connect();
    const auto files = HistoryFiles();
    // Two files are expected, and in sorted order: the offline bank CONNECT replaced, then the
    // bank downloaded from the unit.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(rig::readBytes(files[0]), vela::bankFile(OtherBank())) << "the bank CONNECT replaced";
    EXPECT_EQ(rig::readBytes(files[1]), vela::bankFile(vela::sim::factoryBank())) << "the bank the unit sent";
}

TEST_F(EditHistoryLinkTest, ADownloadedBankIsNoStepToUndo)
{
    Connect();
    wxMenuBar* bar = m_window->GetMenuBar();
    EXPECT_FALSE(bar->IsEnabled(wxID_UNDO)) << "undo would take the last preset of the download away";
    EXPECT_EQ(Mark(), "");
}

TEST_F(EditHistoryLinkTest, UndoingAMovePutsTheUnitsBankBack)
{
    Connect();
    probe().SelectLine(5);
    Sent(1); // PresetSelect 5
    probe().Click(ID_MOVE_UP);
    // The move's three messages are passed over, so that sent below holds only what the undo
    // sends.
    Sent(3);
    Undo();
    const auto sent = Sent(3);

    // The unit's bank, as the messages it received left it.
    PresetBank unit = vela::sim::factoryBank();
    // Replays each preset dump the unit received over the factory bank; after the move and its
    // undo, the result must equal the factory bank again.
    for (const SysExMessage& message : m_unit->receivedMessages()) {
        const vela::Request request = vela::readRequest(message);
        if (request.kind == vela::Request::Kind::PresetDump)
            unit.store(request.number, request.record);
    }
    EXPECT_EQ(unit.records(), vela::sim::factoryBank().records()) << "byte for byte";
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], vela::presetSelect(5)) << "the unit shows the preset on screen again";
    EXPECT_EQ(probe().list()->GetSelection(), 5);
}

TEST_F(EditHistoryLinkTest, TheFirstEditAfterADownloadGoesToThePresetOnScreen)
{
    Connect(); // the editor shows slot 31; the unit was never told
    probe().SetSliderByUser(ID_GAIN, 9);
    // The first edit after the download selects slot 31 on the unit before the change, so the
    // change lands on the preset the editor shows.
    const auto sent = Sent(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], vela::presetSelect(31));
    EXPECT_EQ(sent[1], vela::parameterChange(vela::Parameter::Gain, 9));

    probe().SetSliderByUser(ID_GAIN, 10);
    EXPECT_EQ(Sent(1), std::vector<SysExMessage>{vela::parameterChange(vela::Parameter::Gain, 10)}) << "once";
}

TEST_F(EditHistoryLinkTest, AWriteKeptFromTheUnitIsMarked)
{
    Connect();
    probe().SelectLine(3);
    probe().name()->ChangeValue("Mine");
    // Answering no to the write question keeps the edit out of the unit, so the mark names slot 3
    // as not in the unit and the title gains its asterisk.
    dialogs().ExpectNo(vela::text::kWriteQuestion);
    probe().Click(ID_WRITE_PRESET);
    EXPECT_EQ(Mark(), "Not in the VELA: 3");
    EXPECT_EQ(m_window->GetTitle(), wxString("*") + kTitle);

    // Undo: the bank holds what the unit holds again, and nothing is sent
    // for a dump the unit never got.
    Sent(0);
    Undo();
    EXPECT_EQ(Mark(), "");
    EXPECT_EQ(m_window->GetTitle(), kTitle);
}
