// .syx import and export through the real window, with the file chooser
// answered by the test.
#include "GuiTest.h"
#include "../rig/FileBytes.h"

#include "SimUnit.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"

#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <csignal>
#include <fstream>

#include <sys/resource.h>

using gui::dialogs;
using vela::Preset;

namespace {

// Export Bank shows this before any chooser opens, both for an empty bank and for a bank of 31
// presets, so a bank file is only ever written from all 32.
const char* const kBankNotFull =
    "Preset memory is empty or not fully loaded.\nPlease connect to the VELA or load a bank.";
// A failed write shows this whether the size limit cuts it off part way or a folder stands at the
// chosen path, and the status line then keeps the last successful save.
const char* const kCouldNotWrite = "Couldn't write file to disk!\n\nPlease check disk permissions or make sure that\n"
                                   "the file is not locked by another application.";
// Asked whenever a bank file meets a bank that already holds presets, full or partly filled; into
// an empty bank the file is taken without a question.
const char* const kReplaceBank = "This file appears to contain a whole bank.\nDo you wish to replace all presets?";
// Asked when a single-preset file meets a bank that holds presets; into an empty bank the preset
// becomes slot 0 without this question.
const char* const kOverwritePreset = "File contains a single preset.\nOverwrite the selected preset with this one?";

// A second bank, different in every slot from the factory bank.
vela::PresetBank OtherBank()
{
    // Slot n takes the factory record of slot 31 - n and has slot + 1 written into the byte after
    // kReserved, so slot 0 holds the factory's last record marked 1.
    vela::PresetBank bank;
    for (int slot = 0; slot < 32; ++slot) {
        Preset record = vela::sim::factoryBank().record(31 - slot);
        record[Preset::kReserved + 1] = static_cast<std::uint8_t>(slot + 1);
        bank.store(slot, record);
    }
    return bank;
}

// Each test starts with a window whose file chooser is scripted; Import and Export queue one
// answer and then fire the menu command, which consumes that answer at once.
class FilesTest : public gui::WindowTest {
protected:
    void SetUp() override
    {
        gui::WindowTest::SetUp();
        MakeWindow();
        // The chooser takes over the window's file chooser here; until then the window would open
        // its own.
        m_chooser.AttachTo(m_window);
    }
    // A new window of its own, answered by the same chooser.
    void Remake()
    {
        // The old window goes first, its probe with it; the new window gets the same chooser, so
        // answers and recorded calls carry across.
        DestroyWindow();
        MakeWindow();
        m_chooser.AttachTo(m_window);
    }
    // Dumps for slots 0 to count - 1 go straight into the window through the probe, with no unit
    // or link; Fill(31) leaves the bank one preset short.
    void Fill(int count, const vela::PresetBank& from = vela::sim::factoryBank())
    {
        for (int slot = 0; slot < count; ++slot)
            probe().Apply(vela::presetDump(slot, from.record(slot)));
    }
    wxString PathOf(const std::string& name) const { return wxString((folder() / name).string()); }
    void Import(const wxString& path)
    {
        // An empty answer stands for Cancel in the chooser.
        m_chooser.Answer(path);
        probe().Menu(ID_IMPORT_SYSEX);
    }
    void Export(int id, const wxString& path)
    {
        m_chooser.Answer(path);
        probe().Menu(id);
    }

    // Records every chooser request; answers left unused fail the test when it is destroyed.
    gui::ScriptedChooser m_chooser;
};

} // namespace

// Four menu actions open the chooser four times: two exports, one import, and a cancelled import.
TEST_F(FilesTest, TheChooserIsAskedWithItsTitlesFilterAndFlags)
{
    Fill(32);
    Export(ID_EXPORT_BANK, PathOf("bank.syx"));
    Export(ID_EXPORT_PRESET, PathOf("one.SYX"));
    dialogs().ExpectNo(kReplaceBank);
    Import(PathOf("bank.syx"));
    m_chooser.Answer("");
    probe().Menu(ID_IMPORT_SYSEX);

    const auto& calls = m_chooser.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].title, "Select the bank file to save");
    EXPECT_EQ(calls[1].title, "Select the preset file to save");
    EXPECT_EQ(calls[2].title, "Select the file to load");
    // The visible texts as ever; GTK matches patterns case-sensitively, so
    // `.syx` is listed in every letter case and "All files" is `*`.
    for (const auto& call : calls)
        EXPECT_EQ(call.filter, "System Exclusive (*.SYX)|*.syx;*.syX;*.sYx;*.sYX;*.Syx;*.SyX;*.SYx;*.SYX|"
                               "All files (*.*)|*");
    // 6 is wxFD_SAVE (2) with wxFD_OVERWRITE_PROMPT (4); the number and the named flags are both
    // checked.
    EXPECT_EQ(calls[0].flags, 6);
    EXPECT_EQ(calls[0].flags, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // 0x181 is wxFD_OPEN (0x1), wxFD_CHANGE_DIR (0x80) and wxFD_PREVIEW (0x100).
    EXPECT_EQ(calls[2].flags, 0x181);
    EXPECT_EQ(calls[2].flags, wxFD_OPEN | wxFD_CHANGE_DIR | wxFD_PREVIEW);
    // The extension of the last chosen file, for the whole run.
    EXPECT_EQ(calls[1].defaultExtension, "syx");
    // The import follows the export of "one.SYX" just before it, so its suggested extension keeps
    // that case.
    EXPECT_EQ(calls[2].defaultExtension, "SYX");
    // The cancelled fourth call leaves the path of the import before it.
    EXPECT_EQ(probe().filePath(), PathOf("bank.syx")) << "a cancel keeps the last path";
}

TEST_F(FilesTest, ExportRefusesBeforeTheChooserOpens)
{
    dialogs().Expect("Nothing to save.");
    probe().Menu(ID_EXPORT_PRESET);
    dialogs().Expect(kBankNotFull);
    probe().Menu(ID_EXPORT_BANK);
    Fill(31);
    dialogs().Expect(kBankNotFull);
    probe().Menu(ID_EXPORT_BANK);
    EXPECT_TRUE(m_chooser.calls().empty());
}

// 2240 bytes is 32 presets of 70 bytes each, the single-preset size checked below.
TEST_F(FilesTest, ABankTravelsThroughAFileByteForByte)
{
    Fill(32);
    // An edit in the controls that was never written is not in the file.
    probe().SetSliderByUser(ID_GAIN, 3);
    Export(ID_EXPORT_BANK, PathOf("bank.syx"));
    const auto bytes = rig::readBytes(folder() / "bank.syx");
    ASSERT_EQ(bytes.size(), 2240u);
    EXPECT_EQ(bytes, vela::bankFile(vela::sim::factoryBank()));

    Remake();
    Import(PathOf("bank.syx")); // an empty bank asks nothing
    ASSERT_EQ(probe().bank().count(), 32);
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
    EXPECT_EQ(probe().list()->GetSelection(), 31);
    EXPECT_EQ(probe().status(), "Received preset n. 31: Church Pipe ");
}

TEST_F(FilesTest, ASinglePresetMovesBetweenSlotsThroughAFile)
{
    Fill(32);
    probe().SelectLine(7);
    Export(ID_EXPORT_PRESET, PathOf("seven.syx"));
    const auto bytes = rig::readBytes(folder() / "seven.syx");
    ASSERT_EQ(bytes.size(), 70u);
    // Byte 4 of a preset file carries the slot it was exported from.
    EXPECT_EQ(bytes[4], 0x07);
    EXPECT_EQ(bytes, vela::presetFile(7, vela::sim::factoryBank().record(7)));

    probe().SelectLine(12);
    // No leaves every slot as it was; Yes copies the preset into the selected slot 12 whatever
    // slot the file names, and slot 7 keeps its own.
    dialogs().ExpectNo(kOverwritePreset);
    Import(PathOf("seven.syx"));
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());

    dialogs().ExpectYes(kOverwritePreset);
    Import(PathOf("seven.syx"));
    EXPECT_EQ(probe().bank().record(12), vela::sim::factoryBank().record(7));
    EXPECT_EQ(probe().bank().record(7), vela::sim::factoryBank().record(7));
    EXPECT_EQ(probe().status(), "Received preset n. 12: Mono Drum   ");
}

TEST_F(FilesTest, ASinglePresetIntoAnEmptyBankBecomesTheFirst)
{
    // The file names slot 20, but into an empty bank it lands at slot 0.
    rig::writeBytes(folder() / "one.syx", vela::presetFile(20, vela::sim::factoryBank().record(20)));
    Import(PathOf("one.syx"));
    ASSERT_EQ(probe().bank().count(), 1);
    EXPECT_EQ(probe().bank().record(0), vela::sim::factoryBank().record(20));
    EXPECT_EQ(probe().list()->GetSelection(), 0);
    EXPECT_EQ(probe().name()->GetValue(), "Auto Wah");
}

// One refused file: its case name, the bytes written to disk and the message box expected.
struct BadFile {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
};
// GoogleTest prints each case through this, so a failure shows the case name instead of its bytes.
inline void PrintTo(const BadFile& c, std::ostream* out)
{
    *out << c.what;
}

class ImportRefusal : public FilesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ImportRefusal, SaysWhyAndChangesNothing)
{
    Fill(32);
    const auto before = probe().bank().records();
    rig::writeBytes(folder() / "bad.syx", GetParam().bytes);
    dialogs().Expect(GetParam().message);
    Import(PathOf("bad.syx"));
    EXPECT_EQ(probe().bank().records(), before);
    EXPECT_EQ(probe().list()->GetSelection(), 31);
}

namespace {
// Starts from the 2240-byte bank file of OtherBank, cuts or pads it with zeros to size, then
// overwrites its first bytes; Bytes(70, {0xF0}) is the first slice alone with its header kept.
std::vector<std::uint8_t> Bytes(std::size_t size, std::vector<std::uint8_t> start)
{
    std::vector<std::uint8_t> bytes = vela::bankFile(OtherBank());
    bytes.resize(size, 0);
    std::copy(start.begin(), start.end(), bytes.begin());
    return bytes;
}
} // namespace

// An empty file or one that does not open with F0 is not SysEx, 70 bytes with a changed header are
// a wrong format, and a length other than 70 or 2240 is not valid; each instance is named by its
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefusal,
    ::testing::Values(BadFile{"Empty", {}, "Not a MIDI System Exclusive file!"},
                      BadFile{"BankStartingF1", Bytes(2240, {0xF1}), "Not a MIDI System Exclusive file!"},
                      BadFile{"PresetRequest", Bytes(70, {0xF0, 0x08, 0x45, 0x2B}), "Wrong file format!"},
                      BadFile{"OtherMaker", Bytes(70, {0xF0, 0x41, 0x10, 0x1A}), "Wrong file format!"},
                      BadFile{"SeventyOne", Bytes(71, {0xF0}), "Not a valid file!"},
                      BadFile{"BankOneShort", Bytes(2239, {0xF0}), "Not a valid file!"},
                      BadFile{"BankOneLonger", Bytes(2241, {0xF0}), "Not a valid file!"}),
    [](const auto& info) { return std::string(info.param.what); });

// Both a missing file and a folder given as the file fail to open, and the three presets stay.
TEST_F(FilesTest, AFileThatCannotBeOpenedIsReported)
{
    Fill(3);
    dialogs().Expect("Unable to open file!");
    Import(PathOf("typed-but-missing.syx"));
    dialogs().Expect("Unable to open file!");
    Import(wxString(folder().string()));
    EXPECT_EQ(probe().bank().count(), 3);
}

// Ten presets already count as a bank in use, so the question comes; Yes puts all 32 from the file
// in place.
TEST_F(FilesTest, ABankFileIntoAPartlyFilledBankReplacesThenAppends)
{
    Fill(10);
    rig::writeBytes(folder() / "other.syx", vela::bankFile(OtherBank()));
    dialogs().ExpectYes(kReplaceBank);
    Import(PathOf("other.syx"));
    EXPECT_EQ(probe().bank().records(), OtherBank().records());
}

TEST_F(FilesTest, ABankFileIntoAFullBankAsksFirst)
{
    Fill(32);
    rig::writeBytes(folder() / "other.syx", vela::bankFile(OtherBank()));
    dialogs().ExpectNo(kReplaceBank);
    Import(PathOf("other.syx"));
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
    dialogs().ExpectYes(kReplaceBank);
    Import(PathOf("other.syx"));
    EXPECT_EQ(probe().bank().records(), OtherBank().records());
}

TEST_F(FilesTest, AForeignSliceIsReportedOnceAndTheImportGoesOn)
{
    auto bytes = vela::bankFile(OtherBank());
    // Offset 281 is byte 1 of the fifth 70-byte slice, so only the slice for slot 4 loses its
    // header.
    bytes[70 * 4 + 1] = 0x09;
    rig::writeBytes(folder() / "foreign.syx", bytes);

    const vela::PresetBank factory = vela::sim::factoryBank();
    const vela::PresetBank other = OtherBank();

    // Into a full bank: slot 4 keeps its preset, the others are replaced.
    Fill(32);
    dialogs().ExpectYes(kReplaceBank);
    dialogs().Expect("Invalid data");
    // One "Invalid data" box for the bad slice; the remaining slices still go in.
    Import(PathOf("foreign.syx"));
    for (int slot = 0; slot < 32; ++slot) {
        const Preset& expected = slot == 4 ? factory.record(4) : other.record(slot);
        EXPECT_EQ(probe().bank().record(slot), expected) << "slot " << slot;
    }
    EXPECT_EQ(probe().status(), "Received preset n. 31: " + wxString(other.listLine(31)));

    // Into an empty bank: the 31 good slices are appended in file order.
    Remake();
    dialogs().Expect("Invalid data");
    Import(PathOf("foreign.syx"));
    ASSERT_EQ(probe().bank().count(), 31);
    for (int slot = 0; slot < 31; ++slot)
        EXPECT_EQ(probe().bank().record(slot), other.record(slot < 4 ? slot : slot + 1)) << "slot " << slot;
}

TEST_F(FilesTest, AWriteThatFailsPartWayLeavesTheOldFileIntact)
{
    Fill(32);
    const std::vector<std::uint8_t> old(70, 0x42);
    rig::writeBytes(folder() / "keep.syx", old);

    rlimit saved{};
    // The limit and the SIGXFSZ handler are saved so both can be restored once the export returns.
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with it
    // ignored, the write fails with an error the window can report.
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000; // the bank file is 2240 bytes
    setrlimit(RLIMIT_FSIZE, &small);
    dialogs().Expect(kCouldNotWrite);
    Export(ID_EXPORT_BANK, PathOf("keep.syx"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(rig::readBytes(folder() / "keep.syx"), old);
    // The export writes through a "keep.syx.part" file; none may be left beside the old file after
    // the failure.
    EXPECT_FALSE(std::filesystem::exists(folder() / "keep.syx.part"));
}

TEST_F(FilesTest, AFolderChosenAsTheFileIsAWriteError)
{
    Fill(32);
    // A folder under the chosen name makes the file impossible to open for writing.
    std::filesystem::create_directory(folder() / "taken.syx");
    dialogs().Expect(kCouldNotWrite);
    Export(ID_EXPORT_BANK, PathOf("taken.syx"));
}

TEST_F(FilesTest, APathOfAnyLengthIsKeptWhole)
{
    Fill(32);
    std::filesystem::path deep = folder();
    // Twelve levels of 60 letters each put more than 720 characters in the path.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const wxString path = wxString((deep / "bank.syx").string());
    ASSERT_GT(path.length(), 600u);
    Export(ID_EXPORT_BANK, path);
    // The stored path matches the whole long path, not a shortened one.
    EXPECT_EQ(probe().filePath(), path);
    EXPECT_EQ(rig::readBytes(deep / "bank.syx").size(), 2240u);
}

TEST_F(FilesTest, CancellingEitherChooserChangesNothing)
{
    Fill(32);
    const auto before = probe().bank().records();
    m_chooser.Answer("");
    probe().Menu(ID_EXPORT_BANK);
    m_chooser.Answer("");
    probe().Menu(ID_IMPORT_SYSEX);
    EXPECT_EQ(probe().bank().records(), before);
    // Neither cancel sets a path; it stays empty as in a fresh window.
    EXPECT_EQ(probe().filePath(), "");
}

TEST_F(FilesTest, TheChooserSuggestsANameForEachExport)
{
    Fill(32);
    probe().SelectLine(7);
    Export(ID_EXPORT_PRESET, PathOf("seven.syx"));
    Export(ID_EXPORT_BANK, PathOf("bank.syx"));
    dialogs().ExpectNo(kReplaceBank);
    Import(PathOf("bank.syx"));

    const auto& calls = m_chooser.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The preset export suggests the selected preset's name plus .syx, the bank export today's
    // date, and the import no name.
    EXPECT_EQ(calls[0].defaultName, "Mono Drum.syx");
    EXPECT_EQ(calls[1].defaultName, wxDateTime::Today().Format("VELA bank %Y-%m-%d.syx"));
    EXPECT_EQ(calls[2].defaultName, "");
}

TEST_F(FilesTest, ASaveWithoutAnExtensionGetsSyx)
{
    Fill(32);
    Export(ID_EXPORT_BANK, PathOf("mybank"));
    // Without an extension the name gets ".syx", and the file is written under that name only.
    EXPECT_FALSE(std::filesystem::exists(folder() / "mybank"));
    EXPECT_EQ(rig::readBytes(folder() / "mybank.syx"), vela::bankFile(vela::sim::factoryBank()));
    EXPECT_EQ(probe().filePath(), PathOf("mybank.syx"));

    // A name with an extension of its own keeps it.
    Export(ID_EXPORT_BANK, PathOf("mybank.bin"));
    EXPECT_EQ(rig::readBytes(folder() / "mybank.bin").size(), 2240u);
}

TEST_F(FilesTest, ACompletedNameThatIsTakenIsAskedAbout)
{
    Fill(32);
    const std::vector<std::uint8_t> old(70, 0x42);
    rig::writeBytes(folder() / "taken.syx", old);
    // The question names the completed path, not the one typed.
    const wxString question = PathOf("taken.syx") + " already exists.\nDo you want to replace it?";

    dialogs().ExpectNo(question);
    // Because ".syx" was added after the chooser closed, the overwrite question comes from the
    // window; No writes nothing at either name.
    Export(ID_EXPORT_BANK, PathOf("taken"));
    EXPECT_EQ(rig::readBytes(folder() / "taken.syx"), old);
    EXPECT_FALSE(std::filesystem::exists(folder() / "taken"));

    dialogs().ExpectYes(question);
    Export(ID_EXPORT_BANK, PathOf("taken"));
    EXPECT_EQ(rig::readBytes(folder() / "taken.syx").size(), 2240u);
}

TEST_F(FilesTest, TheStatusLineSaysWhatWasWrittenWhere)
{
    Fill(32);
    probe().SelectLine(7);
    Export(ID_EXPORT_PRESET, PathOf("seven"));
    EXPECT_EQ(probe().status(), "Saved preset n. 7 to " + PathOf("seven.syx"));
    Export(ID_EXPORT_BANK, PathOf("bank.syx"));
    EXPECT_EQ(probe().status(), "Saved bank to " + PathOf("bank.syx"));

    // A failed write says nothing of the kind.
    std::filesystem::create_directory(folder() / "taken.syx");
    dialogs().Expect(kCouldNotWrite);
    Export(ID_EXPORT_BANK, PathOf("taken.syx"));
    // The failed write leaves the status line of the bank save before it.
    EXPECT_EQ(probe().status(), "Saved bank to " + PathOf("bank.syx"));
}

TEST_F(FilesTest, AFileNamedWithoutTheChooserIsImportedWithTheSameQuestions)
{
    Fill(32);
    rig::writeBytes(folder() / "other.syx", vela::bankFile(OtherBank()));
    dialogs().ExpectNo(kReplaceBank);
    // Opening a named file skips the chooser but asks the same replace question as an import
    // through it.
    m_window->ImportSysExFile(PathOf("other.syx"));
    EXPECT_EQ(probe().bank().records(), vela::sim::factoryBank().records());
    dialogs().ExpectYes(kReplaceBank);
    m_window->ImportSysExFile(PathOf("other.syx"));
    EXPECT_EQ(probe().bank().records(), OtherBank().records());
    EXPECT_EQ(probe().filePath(), PathOf("other.syx"));

    dialogs().Expect("Unable to open file!");
    m_window->ImportSysExFile(PathOf("missing.syx"));
    // None of the three calls opened the chooser.
    EXPECT_TRUE(m_chooser.calls().empty());
}
