// Whole exchanges between the editor's link rules and the simulated unit, in
// one process: what the bank holds, what the user is told and what each side
// sent, for the ways a link goes right and wrong.
#include "HeadlessSession.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace vela;
using headless::HeadlessEditor;
using headless::ScriptedUnit;
using Kind = Request::Kind;

namespace {

// The requests a normal connect sends, in the order the scripted unit is told to expect them.
const std::vector<Kind> kHandshakeAndBank = {Kind::LinkControl, Kind::VersionRequest, Kind::BankRequest};

// Starts from default options and applies one change; the function-pointer parameter accepts only
// lambdas without captures, which is all the callers pass.
sim::Options With(void (*change)(sim::Options&))
{
    sim::Options options;
    change(options);
    return options;
}

} // namespace

TEST(Session, ConnectDownloadsTheWholeBankInOrder)
{
    ScriptedUnit unit({}, sim::factoryBank(), kHandshakeAndBank);
    HeadlessEditor editor(unit);
    editor.Connect();
    // ASSERT stops the test if Drain reports false, so the checks below never run on an exchange
    // that did not finish.
    ASSERT_TRUE(editor.Drain());

    EXPECT_EQ(editor.state(), LinkState::Connected);
    EXPECT_EQ(editor.version(), "1.00");
    EXPECT_EQ(editor.bank().records(), sim::factoryBank().records());
    EXPECT_TRUE(editor.uploadEnabled());
    EXPECT_TRUE(editor.shown().empty());
    // Confirms that each of the three expected requests reached the unit.
    EXPECT_TRUE(unit.allExpectedArrived());
    EXPECT_TRUE(unit.unit().linked());
}

TEST(Session, BanksThatStopShortOrComeBackwards)
{
    struct Case {
        const char* what;
        sim::Options options;
        int count;
    };
    const Case cases[] = {
        {"twenty dumps", With([](sim::Options& o) { o.dumpCount = 20; }), 20},
        // Slots 31 down to 16 are appended as lines 0 to 15, then 15 down to
        // 0 replace them: sixteen presets, each in its own slot.
        {"descending", With([](sim::Options& o) { o.descending = true; }), 16},
        {"none", With([](sim::Options& o) { o.dumpCount = 0; }), 0},
    };
    for (const Case& c : cases) {
        ScriptedUnit unit(c.options, sim::factoryBank(), kHandshakeAndBank);
        HeadlessEditor editor(unit);
        editor.Connect();
        ASSERT_TRUE(editor.Drain()) << c.what;
        EXPECT_EQ(editor.state(), LinkState::Connected) << c.what;
        ASSERT_EQ(editor.bank().count(), c.count) << c.what;
        for (int slot = 0; slot < c.count; ++slot)
            EXPECT_EQ(editor.bank().record(slot), sim::factoryBank().record(slot)) << c.what << " slot " << slot;
        // Unlike the full factory bank in the test above, none of these short downloads enables
        // upload.
        EXPECT_FALSE(editor.uploadEnabled()) << c.what;
        EXPECT_TRUE(editor.shown().empty()) << c.what;
    }
}

TEST(Session, AForeignMessageMidDownloadClosesTheLinkWithoutAGoodbye)
{
    // The foreign message follows seven dumps, so seven presets are already in the bank when the
    // link closes.
    ScriptedUnit unit(With([](sim::Options& o) { o.foreignAfter = 7; }), sim::factoryBank(), kHandshakeAndBank);
    HeadlessEditor editor(unit);
    editor.Connect();
    ASSERT_TRUE(editor.Drain());

    EXPECT_EQ(editor.shown(), std::vector<std::string>{text::kInvalidData});
    EXPECT_EQ(editor.state(), LinkState::Disconnected);
    EXPECT_EQ(editor.bank().count(), 7) << "the presets that came before it are kept";
    EXPECT_EQ(editor.sent().back(), bankRequest()) << "no LinkControl 0 went out";
}

TEST(Session, TheUnitClosingTheLinkIsAnswered)
{
    // The goodbye the editor sends back is one more request the unit expects.
    std::vector<Kind> expected = kHandshakeAndBank;
    expected.push_back(Kind::LinkControl);
    ScriptedUnit unit(With([](sim::Options& o) { o.closeAfter = 5; }), sim::factoryBank(), expected);
    HeadlessEditor editor(unit);
    editor.Connect();
    ASSERT_TRUE(editor.Drain());

    EXPECT_EQ(editor.shown(), std::vector<std::string>{text::kConnectionBroken});
    EXPECT_EQ(editor.state(), LinkState::Disconnected);
    EXPECT_EQ(editor.bank().count(), 5);
    // The last message out is the editor's own LinkControl with kLinkClosed, the fourth request
    // the unit was told to expect.
    EXPECT_EQ(editor.sent().back(), linkControl(kLinkClosed));
    EXPECT_TRUE(unit.allExpectedArrived());
}

TEST(Session, ASilentUnitEndsTheAttemptOnTheEleventhTick)
{
    ScriptedUnit unit(With([](sim::Options& o) { o.silent = true; }), sim::factoryBank(),
                      {Kind::LinkControl, Kind::VersionRequest});
    HeadlessEditor editor(unit);
    editor.Connect();
    ASSERT_TRUE(editor.Drain());
    // Each of the first kTicksWithoutReply ticks returns false and leaves the attempt open; the
    // tick after them returns true and ends it.
    for (int tick = 1; tick <= kTicksWithoutReply; ++tick) {
        ASSERT_FALSE(editor.Tick()) << tick;
        EXPECT_EQ(editor.state(), LinkState::Connecting);
    }
    EXPECT_TRUE(editor.Tick());
    EXPECT_EQ(editor.state(), LinkState::Disconnected);
    EXPECT_EQ(editor.shown(), std::vector<std::string>{text::kConnectionFailed});

    // A reply that comes after that finds the link closed.
    editor.Apply(versionReply("late"));
    EXPECT_EQ(editor.state(), LinkState::Disconnected);
}

TEST(Session, WhileConnecting)
{
    // LinkControl 0 from the unit before its reply: told, no goodbye, and the
    // clock still ends the attempt on its own tick.
    {
        ScriptedUnit unit(With([](sim::Options& o) { o.silent = true; }), sim::factoryBank(),
                          {Kind::LinkControl, Kind::VersionRequest});
        HeadlessEditor editor(unit);
        editor.Connect();
        editor.Apply(linkControl(kLinkClosed));
        EXPECT_EQ(editor.state(), LinkState::Disconnected);
        // Only the opening LinkControl and VersionRequest have gone out; the unit's closing
        // message gets no answer.
        EXPECT_EQ(editor.sent().size(), 2u) << "no goodbye while connecting";
        for (int tick = 1; tick <= kTicksWithoutReply; ++tick)
            editor.Tick();
        EXPECT_TRUE(editor.Tick());
        // The early close does not stop the clock, so both messages are shown, broken first and
        // failed after.
        EXPECT_EQ(editor.shown(), (std::vector<std::string>{text::kConnectionBroken, text::kConnectionFailed}));
    }
    // A foreign message before the reply.
    {
        // Five requests: one handshake for each Connect, then the bank request that follows the
        // accepted reply.
        ScriptedUnit unit(
            With([](sim::Options& o) { o.silent = true; }), sim::factoryBank(),
            {Kind::LinkControl, Kind::VersionRequest, Kind::LinkControl, Kind::VersionRequest, Kind::BankRequest});
        HeadlessEditor editor(unit);
        editor.Connect();
        editor.Apply(sim::foreignMessage());
        EXPECT_EQ(editor.state(), LinkState::Disconnected);
        EXPECT_EQ(editor.shown(), std::vector<std::string>{text::kInvalidData});
        // CONNECT pressed again restarts the count: ten more ticks pass.
        editor.Connect();
        for (int tick = 1; tick <= kTicksWithoutReply; ++tick)
            EXPECT_FALSE(editor.Tick()) << tick;
        // The unit is silent, so the reply is applied by hand after as many ticks as the timeout
        // allows, one short of the tick that would end the attempt.
        editor.Apply(versionReply("2.00"));
        EXPECT_EQ(editor.state(), LinkState::Connected);
        EXPECT_FALSE(editor.Tick()) << "the reply stopped the clock";
    }
}

TEST(Session, UploadAndWriteReachTheUnitsBank)
{
    // Thirty-two blank presets stored in order, each one appended, so the unit starts with a full
    // bank of blanks.
    PresetBank empty;
    for (int slot = 0; slot < PresetBank::kSlots; ++slot)
        empty.store(slot, Preset{});
    std::vector<Kind> expected = kHandshakeAndBank;
    // The <= gives kSlots + 1 dumps: 32 for the upload loop and one for the rewrite of slot 4.
    for (int slot = 0; slot <= PresetBank::kSlots; ++slot)
        expected.push_back(Kind::PresetDump);
    ScriptedUnit unit({}, empty, expected);
    HeadlessEditor editor(unit);
    editor.Connect();
    ASSERT_TRUE(editor.Drain());

    const PresetBank mine = sim::factoryBank();
    for (int slot = 0; slot < PresetBank::kSlots; ++slot)
        editor.Send(presetDump(slot, mine.record(slot)));
    EXPECT_EQ(unit.unit().bank().records(), mine.records());

    // Overwrites a slot that was already uploaded; only slot 4 is checked afterwards.
    editor.Send(presetDump(4, Preset::initial()));
    EXPECT_EQ(unit.unit().bank().record(4), Preset::initial());
    EXPECT_TRUE(unit.allExpectedArrived());
}

// A free function, because the statement given to EXPECT_NONFATAL_FAILURE cannot refer to local
// variables of the test that uses it.
void AskAUnitThatExpectsOnlyTheHandshakeForTheBank()
{
    ScriptedUnit unit({}, sim::factoryBank(), {Kind::LinkControl});
    // The unit answers an unscripted request with no messages and records a non-fatal gtest
    // failure instead of waiting.
    EXPECT_TRUE(unit.receive(bankRequest()).empty());
}

TEST(Session, ARequestTheScriptDoesNotExpectFailsInsteadOfHanging)
{
    // The failure text must contain the bank request's bytes as printed, so a different request or
    // print format fails this test.
    EXPECT_NONFATAL_FAILURE(AskAUnitThatExpectsOnlyTheHandshakeForTheBank(), "Unexpected MIDI request: F0 08 45 2C F7");
}
