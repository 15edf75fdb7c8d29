// The safety net of the editor: the bank history folder, undo and redo, and
// what the unit is known to hold.
#include "SimUnit.h"
#include "TempDir.h"
#include "device/Hex.h"
#include "editor/UndoHistory.h"
#include "editor/UnitMirror.h"
#include "files/BankHistory.h"
#include "files/SyxFormat.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vela;
using namespace std::chrono_literals;

namespace {

// A fixed moment handed to save, so each test chooses its own timestamps: kNoon + 1s is one second
// later, and kNoon used twice is the same second.
const auto kNoon = std::chrono::system_clock::from_time_t(1800000000);

// Bytes of a whole bank file that differ from the factory bank only in record 0's gain, set to
// mark. Equal marks give equal bytes, and the history compares bytes, so each mark acts as one
// distinct bank.
std::vector<std::uint8_t> BankBytes(std::uint8_t mark)
{
    PresetBank bank = sim::factoryBank();
    Preset p = bank.record(0);
    p[Preset::kGain] = mark;
    bank.store(0, p);
    return bankFile(bank);
}

// An editor state on the factory bank, with slot 0 selected and the panel showing record 0 except
// for its gain, so two such states differ only in panel.gain.
EditorState StateWithGain(int gain)
{
    EditorState state;
    state.bank = sim::factoryBank();
    state.selected = 0;
    state.panel = viewOf(state.bank.record(0)).values;
    state.panel.gain = gain;
    return state;
}

} // namespace

TEST(BankHistory, KeepsEachNewBankOnceAndTheNewestPastTheLimit)
{
    TempDir dir;
    // Keeps at most 3 files, under a folder two levels deep that does not exist yet.
    BankHistory history(dir.path() / "deep" / "history", 3);

    EXPECT_EQ(history.save(BankBytes(1), kNoon), BankHistory::Result::Saved) << "the folder is made as needed";
    // Bytes equal to the newest saved file give Unchanged, even at a later time.
    EXPECT_EQ(history.save(BankBytes(1), kNoon + 1s), BankHistory::Result::Unchanged) << "the same bytes in a row";
    EXPECT_EQ(history.save(BankBytes(2), kNoon), BankHistory::Result::Saved) << "the same second, another name";
    // Unchanged compares only against the newest file, so mark 1 after mark 2 is saved again.
    EXPECT_EQ(history.save(BankBytes(1), kNoon + 2s), BankHistory::Result::Saved) << "not in a row: kept again";
    // Four saves so far (marks 1, 2, 1, 3) with a limit of 3: the first file, mark 1, is removed,
    // leaving 2, 1, 3.
    EXPECT_EQ(history.save(BankBytes(3), kNoon + 3s), BankHistory::Result::Saved);

    const auto files = history.files();
    ASSERT_EQ(files.size(), 3u) << "the oldest went";
    // What is kept reads back as the banks saved, newest last, as the import
    // reads any bank file.
    const std::uint8_t expected[] = {2, 1, 3};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SyxFile file = readSyxFile(files[i]);
        ASSERT_EQ(file.status, SyxFile::Status::Bank) << files[i];
        EXPECT_EQ(file.bytes, BankBytes(expected[i])) << files[i];
    }
    // Counts every entry in the folder, so a leftover temporary file would raise the count to 4.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "deep" / "history"),
                            std::filesystem::directory_iterator{}),
              3)
        << "no temporary files left behind";

    // A new run finds the newest file and does not save it again.
    BankHistory again(dir.path() / "deep" / "history", 3);
    // A new BankHistory on the same folder compares against the newest file already on disk, mark
    // 3, and does not save again.
    EXPECT_EQ(again.save(BankBytes(3), kNoon + 10s), BankHistory::Result::Unchanged);
}

TEST(BankHistory, AFolderThatCannotBeWrittenFailsWithoutHarm)
{
    TempDir dir;
    // A regular file sits at the path the history folder should go under, so creating the folder
    // has to fail.
    std::ofstream(dir.path() / "taken") << "a file where the folder should be";
    BankHistory history(dir.path() / "taken" / "history");
    EXPECT_EQ(history.save(BankBytes(1), kNoon), BankHistory::Result::Failed);
    // After the failure nothing is listed, so the failed save left no file behind.
    EXPECT_TRUE(history.files().empty());
}

TEST(UndoHistory, StepsUndoAndRedoInOrder)
{
    UndoHistory history;
    // Undo on an empty history returns an empty optional rather than a state.
    EXPECT_FALSE(history.undo());
    // Each step holds a label, the state before, the state after, and a last field. With "" the
    // steps stay separate, as the bounded test below also relies on.
    history.record({"Gain", StateWithGain(10), StateWithGain(20), ""});
    history.record({"Level", StateWithGain(20), StateWithGain(30), ""});

    // Undo returns the before-state of the newest step not yet undone: 20, then 10.
    EXPECT_EQ(history.undo()->panel.gain, 20);
    EXPECT_EQ(history.undo()->panel.gain, 10);
    EXPECT_FALSE(history.canUndo());
    // Redo returns the after-state of the step just undone, the Gain step from 10 to 20.
    EXPECT_EQ(history.redo()->panel.gain, 20);

    // A new step forgets what could be redone.
    history.record({"Gain", StateWithGain(20), StateWithGain(99), ""});
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undo()->panel.gain, 20);
}

TEST(UndoHistory, ADragIsOneStepAndNothingChangedIsNoStep)
{
    UndoHistory history;
    // Ten records with the same last field fold into one step that keeps the first before-state,
    // 10, and the last after-state, 20.
    for (int gain = 10; gain < 20; ++gain)
        history.record({"Gain", StateWithGain(gain), StateWithGain(gain + 1), "control 6003"});
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(history.undo()->panel.gain, 10);

    // Before equals after, so nothing is recorded, and the history stays empty after the undo
    // above.
    history.record({"Gain", StateWithGain(5), StateWithGain(5), "control 6003"});
    EXPECT_FALSE(history.canUndo()) << "a step that changes nothing";

    // Another control starts a step of its own; dragged back, a step goes.
    history.record({"Gain", StateWithGain(1), StateWithGain(2), "control 6003"});
    history.record({"Level", StateWithGain(2), StateWithGain(3), "control 6004"});
    // Same control as the step before, dragged back to 2: the merged Level step now changes
    // nothing and is removed, leaving only the Gain step.
    history.record({"Level", StateWithGain(3), StateWithGain(2), "control 6004"});
    EXPECT_EQ(history.size(), 1u);
}

TEST(UndoHistory, ALongHistoryStaysBounded)
{
    // At most 4 steps are kept.
    UndoHistory history(4);
    for (int i = 0; i < 10; ++i)
        history.record({"Gain", StateWithGain(i), StateWithGain(i + 1), ""});
    EXPECT_EQ(history.size(), 4u);
    std::optional<EditorState> oldest;
    while (auto state = history.undo())
        oldest = state;
    // The kept steps run from 6 to 7 up to 9 to 10, so the last undo returns 6.
    EXPECT_EQ(oldest->panel.gain, 6) << "the oldest steps went";
}

TEST(UndoHistory, TheUnitIsToldWhatTheScreenShows)
{
    const PresetBank bank = sim::factoryBank();
    PanelValues from = viewOf(bank.record(0)).values; // effect 0, a speed switch
    PanelValues to = from;
    to.gain = 7;
    to.settings[3] = 1;
    // Only the fields that changed produce messages, gain first and then the setting.
    EXPECT_EQ(liveMessagesBetween(from, to),
              (std::vector<SysExMessage>{parameterChange(Parameter::Gain, 7), settingChange(3, 1)}));

    // A new effect resets the unit's parameters: all three follow it.
    to = from;
    // A new effect with new params gives four messages: the effect selection, then one for each
    // param.
    to.effect = 12;
    to.params = {64, 64, 100};
    const auto messages = liveMessagesBetween(from, to);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], effectSelect(12));
    // The fourth message carries the third of the new params, 100, which is 64 in hexadecimal.
    EXPECT_EQ(toHex(messages[3]), "F0 08 45 1D 06 64 F7") << "parameter 3 as the new effect takes it";

    // Parameter 3 of a speed switch goes as position x 63.
    to = from;
    // Effect 0 is a speed switch, so position 1 × 63 = 63, the 3F in the expected bytes.
    to.params[2] = 1;
    EXPECT_EQ(toHex(liveMessagesBetween(from, to).at(0)), "F0 08 45 1D 06 3F F7");
    EXPECT_TRUE(liveMessagesBetween(from, from).empty());
}

TEST(UndoHistory, ThePanelIsEditedWhenItDiffersFromTheRecord)
{
    const Preset record = sim::factoryBank().record(2);
    PanelValues panel = viewOf(record).values;
    // A panel read straight from its record is not edited; changing only the name makes it edited.
    EXPECT_FALSE(panelEdited(panel, record));
    panel.name += U"!";
    EXPECT_TRUE(panelEdited(panel, record));
}

TEST(UnitMirror, KnowsOnlyWhatItWasTold)
{
    const PresetBank bank = sim::factoryBank();
    UnitMirror unit;
    // An empty mirror lists no slot as out of sync, whatever bank it is compared against.
    EXPECT_TRUE(unit.outOfSync(bank).empty()) << "nothing known, nothing claimed";
    EXPECT_FALSE(unit.bank());

    // Once every slot up to kSlots is known, bank() holds exactly the records it was told.
    for (int slot = 0; slot < PresetBank::kSlots; ++slot)
        unit.knows(slot, bank.record(slot));
    ASSERT_TRUE(unit.bank());
    EXPECT_EQ(unit.bank()->records(), bank.records());

    PresetBank edited = bank;
    edited.store(3, Preset::initial());
    edited.store(7, Preset::initial());
    // Only slots whose record differs from what the mirror knows are listed, in ascending order.
    EXPECT_EQ(unit.outOfSync(edited), (std::vector<int>{3, 7}));
    EXPECT_EQ(slotList(unit.outOfSync(edited)), "3, 7");

    // forget drops every known record and the selection, so nothing is claimed out of sync again.
    unit.forget();
    EXPECT_TRUE(unit.outOfSync(edited).empty());
    EXPECT_FALSE(unit.selected());
}
