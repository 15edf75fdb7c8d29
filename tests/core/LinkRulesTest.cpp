/*
 * Tests the rules that drive the connection. reactTo maps a message kind, link state and port
 * status to a step and a status text. controlsFor gives the controls enabled in each state.
 * endsConnectAttempt and the tick constants time a connect attempt, and portToOpen picks the port
 * to reopen after the port list changes. Each test walks a table, and failure messages name the
 * state or case.
 */
#include "device/LinkRules.h"
#include "app/Texts.h"

#include <gtest/gtest.h>

using namespace vela;
using Kind = Incoming::Kind;
using State = LinkState;
using Step = LinkReaction::Step;

namespace {

// Gives failure messages a readable state; "?" is reached only for a value outside the three
// enumerators.
const char* NameOf(State state)
{
    switch (state) {
    case State::Disconnected:
        return "disconnected";
    case State::Connecting:
        return "connecting";
    case State::Connected:
        return "connected";
    }
    return "?";
}

// One row of the reaction table: the inputs given to reactTo and the reaction expected.
struct ReactionCase {
    Kind kind;
    State state;
    bool portsOpen;
    LinkReaction expected;
};

} // namespace

TEST(LinkRules, EveryMessageKindInEveryState)
{
    // The two kinds of close differ only in whether a goodbye is sent; a null text means no status
    // text is shown.
    const LinkReaction invalid{Step::CloseWithoutGoodbye, text::kInvalidData};
    const LinkReaction brokenAnswered{Step::CloseWithGoodbye, text::kConnectionBroken};
    const LinkReaction brokenQuiet{Step::CloseWithoutGoodbye, text::kConnectionBroken};
    const LinkReaction establish{Step::Establish, nullptr};
    const LinkReaction store{Step::StoreDump, nullptr};
    const LinkReaction ignore{Step::Ignore, nullptr};

    const ReactionCase cases[] = {
        // Another maker's message, a universal one, a closing piece, one of
        // ours cut short: "Invalid data" and no goodbye, in any state.
        {Kind::Foreign, State::Disconnected, false, invalid},
        {Kind::Foreign, State::Connecting, true, invalid},
        {Kind::Foreign, State::Connected, true, invalid},
        {Kind::Malformed, State::Connecting, true, invalid},
        {Kind::Malformed, State::Connected, true, invalid},
        // LinkControl 0: answered only on an established link.
        {Kind::LinkClosed, State::Connected, true, brokenAnswered},
        {Kind::LinkClosed, State::Connecting, true, brokenQuiet},
        {Kind::LinkClosed, State::Disconnected, false, brokenQuiet},
        // The reply connects while connecting, and again while connected (a
        // second or late reply empties the bank and downloads it again)...
        {Kind::VersionReply, State::Connecting, true, establish},
        {Kind::VersionReply, State::Connected, true, establish},
        // ...but never without both ports open, nor after the attempt ended.
        {Kind::VersionReply, State::Connecting, false, ignore},
        {Kind::VersionReply, State::Disconnected, false, ignore},
        {Kind::VersionReply, State::Disconnected, true, ignore},
        // Dumps are stored whatever the link: they also come from files and
        // from the editor's own commands.
        {Kind::PresetDump, State::Disconnected, false, store},
        {Kind::PresetDump, State::Connecting, true, store},
        {Kind::PresetDump, State::Connected, true, store},
        {Kind::Ignored, State::Disconnected, false, ignore},
        {Kind::Ignored, State::Connected, true, ignore},
    };
    // Covers every Kind with each state it is meant to meet, including the portsOpen flag for the
    // version reply.
    for (const ReactionCase& c : cases) {
        const LinkReaction got = reactTo(c.kind, c.state, c.portsOpen);
        // The step is checked on its own first, so a failure says which step differs. The full
        // comparison uses LinkReaction's ==, and a null text prints as "(no text)".
        EXPECT_EQ(got.step, c.expected.step) << static_cast<int>(c.kind) << " " << NameOf(c.state);
        EXPECT_TRUE(got == c.expected) << static_cast<int>(c.kind) << " " << NameOf(c.state) << ": "
                                       << (got.text ? got.text : "(no text)");
    }
}

TEST(LinkRules, ControlsOfEachState)
{
    // Expected flags per state: only Disconnected enables Connect and clears the connection label,
    // only Connected enables the rest, and Connecting enables nothing.
    struct Row {
        State state;
        bool connect, disconnect, downloads, upload, clearsLabel;
    };
    const Row rows[] = {
        {State::Disconnected, true, false, false, false, true},
        {State::Connecting, false, false, false, false, false},
        {State::Connected, false, true, true, true, false},
    };
    for (const Row& r : rows) {
        const LinkControls& c = controlsFor(r.state);
        EXPECT_EQ(c.connect, r.connect) << NameOf(r.state);
        EXPECT_EQ(c.disconnect, r.disconnect) << NameOf(r.state);
        EXPECT_EQ(c.downloads, r.downloads) << NameOf(r.state);
        EXPECT_EQ(c.uploadWhenBankFull, r.upload) << NameOf(r.state);
        EXPECT_EQ(c.clearsConnectionLabel, r.clearsLabel) << NameOf(r.state);
    }
}

TEST(LinkRules, TheEleventhTickEndsTheAttempt)
{
    // Ticks 1 to 10 keep the attempt open; only the eleventh ends it.
    for (int tick = 1; tick <= 10; ++tick)
        EXPECT_FALSE(endsConnectAttempt(tick)) << tick;
    EXPECT_TRUE(endsConnectAttempt(11));
    // The product pins the attempt's total length at 1100 ms.
    EXPECT_EQ(kConnectTickMs * (kTicksWithoutReply + 1), 1100);
}

TEST(LinkRules, ThePortToOpenIsTheCheckedOneWhileItKeepsItsName)
{
    struct Case {
        const char* what;
        int checked;
        std::string name;
        std::vector<std::string> now;
        int expected;
    };
    // The checked index is kept while the port there still has the same name. Otherwise the first
    // port with exactly that name is chosen, and -1 means none has it. In the third case, index 3
    // is past the end of the list, so the first "Twin" (index 0) wins.
    const Case cases[] = {
        {"unchanged", 1, "Unit", {"Other", "Unit"}, 1},
        {"two ports of one name: the checked one", 2, "Twin", {"Twin", "Other", "Twin"}, 2},
        {"two ports of one name: the first when numbers moved", 3, "Twin", {"Twin", "Other", "Twin"}, 0},
        {"moved to another number", 0, "Unit", {"New", "Unit"}, 1},
        {"gone, and another port took its number", 0, "Unit", {"Other"}, -1},
        {"gone, no ports left", 0, "Unit", {}, -1},
        {"trailing blank is part of the name", 0, "Unit ", {"Unit"}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portToOpen(c.checked, c.name, c.now), c.expected) << c.what;
}
