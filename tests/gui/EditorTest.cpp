// The preset editor panel and the bank list operations: what the controls
// show, what each edit sends, and how presets are initialised and moved.
#include "GuiTest.h"

#include "device/Hex.h"

#include "../rig/JackXruns.h"
#include "SimUnit.h"
#include "model/Catalogue.h"
#include "ui/Ids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using gui::dialogs;
using vela::Preset;
using vela::SysExMessage;

namespace {

// Checks the preset editor by driving a real main window through its probe and reading back the
// controls, the list, the status line and the bank. Apply and Receive feed preset dumps in, and
// the ByUser setters act as a user would. EventSpy counts command events, so a test can tell
// values set by the program from user edits. EditorTest runs without a link. EditorLinkTest
// connects to a simulated unit over JACK, and Sent() returns only the messages since its previous
// call, so tests call it before acting to drop earlier traffic. The constant is the box text
// expected when a thirteenth name character is typed while presets are held.
const char* const kNameTooLong = "Error: preset name must be max 12 characters.";

// Builds a record from the initial preset with its first 12 bytes, the name field, replaced by the
// given name padded with blanks. For example "Nine Lett" becomes "Nine Lett   ". Callers pass at
// most 12 characters.
Preset Named(const std::string& name)
{
    Preset record = Preset::initial();
    // Blanking comes first so the initial name leaves nothing behind. Without it, "Nine Lett"
    // written over "Init Preset " would read "Nine Lettet ".
    std::fill(record.bytes.begin(), record.bytes.begin() + 12, ' ');
    std::copy(name.begin(), name.end(), record.bytes.begin());
    return record;
}

// Counts every control event that reaches the window, whoever raised it.
class EventSpy {
public:
    // Binds on construction and unbinds on destruction, so a spy counts only within its scope and
    // must not outlive the window.
    explicit EventSpy(wxWindow* window) : m_window(window)
    {
        for (auto type : {wxEVT_SLIDER, wxEVT_CHECKBOX, wxEVT_COMBOBOX, wxEVT_CHOICE, wxEVT_LISTBOX, wxEVT_TEXT})
            m_window->Bind(type, &EventSpy::OnEvent, this);
    }
    ~EventSpy()
    {
        for (auto type : {wxEVT_SLIDER, wxEVT_CHECKBOX, wxEVT_COMBOBOX, wxEVT_CHOICE, wxEVT_LISTBOX, wxEVT_TEXT})
            m_window->Unbind(type, &EventSpy::OnEvent, this);
    }
    int count() const { return m_count; }
    const std::vector<int>& values() const { return m_values; }

private:
    // Records the event's integer, which is the new slider value, check state or selected index.
    // The drag test compares these values with the bytes that were sent.
    void OnEvent(wxCommandEvent& event)
    {
        ++m_count;
        m_values.push_back(event.GetInt());
        // Skip lets the window's own handlers still run, so the edit under test still sends its
        // message.
        event.Skip();
    }
    wxWindow* m_window;
    int m_count = 0;
    std::vector<int> m_values;
};

class EditorTest : public gui::WindowTest {
protected:
    // A bank filled through the one path into it, as an import would.
    void Fill(int count)
    {
        // Slot i receives factory record i through a preset dump, so slot 3 holds "Close Mic" as
        // the later tests expect.
        const vela::PresetBank factory = vela::sim::factoryBank();
        for (int slot = 0; slot < count; ++slot)
            probe().Apply(vela::presetDump(slot, factory.record(slot)));
    }
};

// The editor connected to the simulated unit, whose log shows what was sent.
class EditorLinkTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Without JACK the fixture fails the test rather than skipping it.
        ASSERT_TRUE(gui::JackAvailable());
        m_unit = std::make_unique<gui::SimulatedUnit>();
        MakeWindow();
        EXPECT_TRUE(probe().ChoosePorts(m_unit->name() + " Out:port", m_unit->name() + " In:port"));
        probe().Click(ID_CONNECT);
        // Waits up to 10000 ms for both the connection and all 32 presets.
        ASSERT_TRUE(gui::WaitFor(
            "the link and a full bank", [&] { return probe().connected() && probe().bank().count() == 32; }, 10000));
        // The unit is told which preset is on screen, so that each edit below
        // sends just its own message (the first edit would tell it otherwise).
        // Counted before, as the unit may have it before the call returns.
        const std::size_t before = m_unit->received().size();
        probe().SelectLine(probe().list()->GetSelection());
        ASSERT_TRUE(m_unit->WaitForReceived(before + 1, 5000));
        // Pumping lets late events settle before the mark, so the first Sent() in a test holds
        // only that test's messages.
        gui::Pump(30);
        m_unit->MarkReceived();
    }
    void TearDown() override
    {
        // The base teardown runs first, so the simulated unit outlives everything it does.
        EditorTest::TearDown();
        m_unit.reset();
    }
    // Messages the unit received since the last call.
    std::vector<SysExMessage> Sent(std::size_t atLeast = 0) { return m_unit->MessagesSinceMark(atLeast); }
    // Each entry carries the bytes and a time in ms, which lets a test check the spacing between
    // messages.
    std::vector<gui::SimulatedUnit::Logged> SentTimed(std::size_t atLeast) { return m_unit->ReceivedSinceMark(atLeast); }

    std::unique_ptr<gui::SimulatedUnit> m_unit;
};

} // namespace

// What the panel, the list and the status line show, as texts.
std::vector<wxString> Visible(const MainWindowProbe& p)
{
    // Element order matters, because two snapshots are compared as whole vectors.
    std::vector<wxString> shown = {p.status(), p.name()->GetValue(), p.effect()->GetStringSelection()};
    // With no preset this reads "line -1 of 0".
    shown.push_back(wxString::Format("line %d of %u", p.list()->GetSelection(), p.list()->GetCount()));
    for (unsigned line = 0; line < p.list()->GetCount(); ++line)
        shown.push_back(p.list()->GetString(line));
    for (int k = 1; k <= 3; ++k)
        shown.push_back(p.paramLabel(k)->GetLabel() +
                        wxString::Format(" %d of %d", p.param(k)->GetValue(), p.param(k)->GetMax()));
    shown.push_back(wxString::Format("gain %d level %d bypass %d overdrive %d", p.gain()->GetValue(),
                                     p.level()->GetValue(), p.bypass()->GetValue(), p.overdrive()->GetValue()));
    for (int k = 0; k < 15; ++k)
        shown.push_back(
            wxString::Format("setting %d: %d %d", k, p.setting(k)->GetSelection(), p.setting(k)->IsEnabled()));
    for (int id : {ID_WRITE_PRESET, ID_INIT_PRESET, ID_MOVE_UP, ID_MOVE_DOWN})
        shown.push_back(wxString::Format("button %d: %d", id, p.button(id)->IsEnabled()));
    return shown;
}

// A burst drained from the inbox refreshes the panel once, for its last
// dump; what it leaves on screen is what applying each dump in turn leaves.
TEST_F(EditorTest, ABurstLeavesTheScreenAsEachDumpInTurnWould)
{
    const vela::PresetBank factory = vela::sim::factoryBank();
    MakeWindow();
    for (int slot = 0; slot < 32; ++slot)
        probe().Apply(vela::presetDump(slot, factory.record((slot * 7) % 32)));
    const std::vector<wxString> oneByOne = Visible(probe());

    // A fresh window makes sure nothing from the first pass is carried into the second.
    DestroyWindow();
    MakeWindow();
    for (int slot = 0; slot < 32; ++slot)
        probe().Receive(vela::presetDump(slot, factory.record((slot * 7) % 32)));
    ASSERT_TRUE(
        gui::WaitFor("the burst applied", [&] { return probe().bank().full() && probe().waitingMessages() == 0; }));
    gui::Pump(50);
    EXPECT_EQ(Visible(probe()), oneByOne);
}

TEST_F(EditorTest, ShowPresetLoadsEveryControlAndRaisesNoEvent)
{
    MakeWindow();
    Preset record = Named("Nine Lett");
    record[Preset::kEffect] = 12;   // AMP: STACK
    record[Preset::kOverdrive] = 2; // only 1 is on
    record[Preset::kBypass] = 1;
    record[Preset::kGain] = 11;
    record[Preset::kLevel] = 22;
    record[Preset::kParam1] = 33;
    record[Preset::kParam2] = 44;
    record[Preset::kParam3] = 100;
    for (int k = 0; k < 15; ++k)
        record[Preset::kSettings + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k % 3);
    probe().Apply(vela::presetDump(0, record));

    // The spy is made after Apply, so it counts only what ShowPreset raises.
    EventSpy spy(m_window);
    probe().ShowPreset(0, false);
    EXPECT_EQ(spy.count(), 0) << "a value set by the program reached a handler";

    EXPECT_EQ(probe().list()->GetSelection(), 0);
    // The list keeps the 12-byte padded name, while the name field drops the trailing blanks.
    EXPECT_EQ(probe().list()->GetString(0), "Nine Lett   ");
    EXPECT_EQ(probe().name()->GetValue(), "Nine Lett");
    EXPECT_EQ(probe().effect()->GetSelection(), 12);
    EXPECT_EQ(probe().paramLabel(1)->GetLabel(), "MID. FREQ.   ");
    EXPECT_EQ(probe().paramLabel(3)->GetLabel(), "REVERB       ");
    EXPECT_FALSE(probe().overdrive()->GetValue());
    EXPECT_TRUE(probe().bypass()->GetValue());
    EXPECT_EQ(probe().gain()->GetValue(), 11);
    EXPECT_EQ(probe().level()->GetValue(), 22);
    EXPECT_EQ(probe().param(1)->GetValue(), 33);
    EXPECT_EQ(probe().param(2)->GetValue(), 44);
    EXPECT_EQ(probe().param(3)->GetValue(), 100);
    // Under effect 12, parameter 3 is a 0..127 value rather than a switch.
    EXPECT_EQ(probe().param(3)->GetMax(), 127);
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(probe().setting(k)->GetSelection(), k % 3) << "setting " << k;
    // Only the first 12 settings are checked here. Settings 12 to 14 stay enabled for every effect
    // in the next test.
    for (int k = 0; k < 12; ++k)
        EXPECT_FALSE(probe().setting(k)->IsEnabled()) << "rotor setting " << k << " under an amp effect";
    for (int id : {ID_WRITE_PRESET, ID_INIT_PRESET, ID_MOVE_UP, ID_MOVE_DOWN})
        EXPECT_TRUE(probe().button(id)->IsEnabled());
}

// Each caption takes the size of its text, also when the text is one it
// had before (whose size was measured then).
TEST_F(EditorTest, ParameterCaptionsTakeTheSizeOfTheirText)
{
    MakeWindow();
    const int amp = 12; // AMP: STACK, whose captions differ from effect 0's
    ASSERT_NE(vela::effectView(0).labels, vela::effectView(amp).labels);
    // Going back to a text shown earlier checks that a size measured for it before is not reused
    // stale.
    for (int effect : {0, amp, 0, amp}) {
        Preset record = Named("Captions");
        record[Preset::kEffect] = static_cast<std::uint8_t>(effect);
        probe().Apply(vela::presetDump(0, record));
        for (int k = 1; k <= 3; ++k) {
            wxStaticText* label = probe().paramLabel(k);
            SCOPED_TRACE(label->GetLabel().ToStdString());
            // Forces a fresh measurement, so a cached best size cannot match a stale control size
            // by accident.
            label->InvalidateBestSize();
            EXPECT_EQ(label->GetSize(), label->GetBestSize());
        }
    }
}

TEST_F(EditorTest, PickingAnEffectRelabelsAndResetsTheParameters)
{
    MakeWindow();
    struct Case {
        int effect;
        int max3;
        int defaults[3];
        const char* label3;
        bool rotor;
    };
    // max3 of 2 makes parameter 3 a three-position switch. The rotor field says whether the 12
    // rotor settings are enabled. Effects 8 and 0 enable them, while 9 and 11, which also have
    // "SPEED" or "ROTARY SPEED" captions, do not.
    const Case cases[] = {
        {16, 127, {40, 64, 80}, "ECHO TIME    ", false}, {12, 127, {64, 64, 24}, "REVERB       ", false},
        {9, 2, {64, 24, 0}, "SPEED        ", false},     {8, 2, {64, 24, 0}, "SPEED        ", true},
        {11, 127, {64, 24, 0}, "ROTARY SPEED ", false},  {25, 127, {0, 0, 0}, "             ", false},
        {0, 2, {100, 24, 0}, "SPEED        ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // Gain is set again before each pick, to show that picking an effect resets only the three
        // parameters.
        probe().SetSliderByUser(ID_GAIN, 77); // not connected: only the control moves
        probe().PickEffect(c.effect);
        EXPECT_EQ(probe().param(3)->GetMax(), c.max3);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(probe().param(k)->GetValue(), c.defaults[k - 1]);
        EXPECT_EQ(probe().paramLabel(3)->GetLabel(), c.label3);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(probe().setting(k)->IsEnabled(), c.rotor) << "setting " << k;
        for (int k = 12; k < 15; ++k)
            EXPECT_TRUE(probe().setting(k)->IsEnabled()) << "reverb setting " << k;
        EXPECT_EQ(probe().gain()->GetValue(), 77) << "gain keeps its value";
    }
    // The status line keeps its start-up text after every pick.
    EXPECT_EQ(probe().status(), "VELA Editor v.1.0") << "nothing is written without a link";
}

TEST_F(EditorTest, AParameterThreeValueShrinksToTheSwitch)
{
    MakeWindow();
    probe().PickEffect(12);
    probe().SetSliderByUser(ID_PARAM3, 100);
    probe().PickEffect(3);
    EXPECT_EQ(probe().param(3)->GetMax(), 2);
    // The value ends at 0, not clamped to the new maximum of 2.
    EXPECT_EQ(probe().param(3)->GetValue(), 0);
}

TEST_F(EditorTest, ValuesOutsideTheirRangesShowSafelyAndAreKeptOnWrite)
{
    MakeWindow();
    Preset odd = Named("Odd");
    odd[Preset::kEffect] = 30;      // no such effect
    odd[Preset::kSettings + 4] = 7; // a ramp has three options
    odd[Preset::kGain] = 200;
    probe().Apply(vela::presetDump(0, odd));

    // An unknown effect shows no selection, and an option index of 7 out of three shows none
    // either.
    EXPECT_EQ(probe().effect()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(probe().setting(4)->GetSelection(), wxNOT_FOUND);
    // Gain 200 shows at the slider's maximum of 127.
    EXPECT_EQ(probe().gain()->GetValue(), 127);
    EXPECT_EQ(probe().paramLabel(1)->GetLabel(), "PARAM 1");
    EXPECT_EQ(probe().param(3)->GetMax(), 127);

    // Write Preset keeps the bytes the controls cannot show, but takes gain from the slider. So 30
    // and 7 stay as they were, while 200 becomes 127.
    probe().Click(ID_WRITE_PRESET);
    EXPECT_EQ(probe().bank().record(0)[Preset::kEffect], 30) << "an unknown effect is kept, not replaced";
    EXPECT_EQ(probe().bank().record(0)[Preset::kSettings + 4], 7);
    EXPECT_EQ(probe().bank().record(0)[Preset::kGain], 127);
}

TEST_F(EditorTest, SelectingALineWithoutALinkAnnouncesOnTheStatusBarOnly)
{
    MakeWindow();
    Fill(5);
    probe().SelectLine(3);
    // The status line uses the padded list line, while the field shows the trimmed name.
    EXPECT_EQ(probe().status(), "Selected preset n. 3: Close Mic   ");
    EXPECT_EQ(probe().name()->GetValue(), "Close Mic");
}

TEST_F(EditorTest, WithoutALinkEditsChangeOnlyTheControls)
{
    MakeWindow();
    Fill(2);
    // A known status text reveals whether any edit touched the status line.
    probe().window()->SetStatusText("unchanged");
    probe().SetSliderByUser(ID_GAIN, 5);
    probe().ToggleByUser(ID_BYPASS, true);
    probe().PickSetting(3, 1);
    EXPECT_EQ(probe().status(), "unchanged");
    EXPECT_EQ(probe().gain()->GetValue(), 5);
    EXPECT_NE(probe().bank().record(1)[Preset::kGain], 5) << "the bank changes only on Write Preset";
}

TEST_F(EditorTest, TypingAThirteenthCharacter)
{
    MakeWindow();
    wxUIActionSimulator keyboard;

    // With an empty bank the field simply takes no more.
    probe().name()->SetFocus();
    // The pump lets the focus land before the simulated keys arrive.
    gui::Pump(50);
    keyboard.Text("abcdefghijklm");
    gui::Pump(200);
    // With no presets the thirteenth character "m" is dropped silently and no box appears.
    EXPECT_EQ(probe().name()->GetValue(), "abcdefghijkl");
    EXPECT_TRUE(dialogs().shown().empty());

    // With presets held, a box, and trailing blanks go.
    Fill(1);
    // ChangeValue raises no text event. Twelve characters including the blanks make any typed
    // character the thirteenth.
    probe().name()->ChangeValue("abc         ");
    probe().name()->SetFocus();
    probe().name()->SetInsertionPointEnd();
    gui::Pump(50);
    // The expectation is registered before the key press, since the box opens from the key's
    // handler.
    dialogs().Expect(kNameTooLong);
    keyboard.Char('x');
    ASSERT_TRUE(gui::WaitFor("the expected message boxes", [] { return !dialogs().pending(); }));
    gui::Pump(50);
    EXPECT_EQ(probe().name()->GetValue(), "abc");
}

TEST_F(EditorTest, NamesBeyondAsciiAreStoredWithAVisibleReplacement)
{
    MakeWindow();
    Fill(1);
    probe().name()->ChangeValue(wxString::FromUTF8("Bär Café"));
    probe().Click(ID_WRITE_PRESET);
    // Each non-ASCII letter becomes "?" and the name is padded to 12, giving "B?r Caf?" plus four
    // blanks.
    EXPECT_EQ(probe().bank().listLine(0), "B?r Caf?    ");
    EXPECT_EQ(probe().name()->GetValue(), "B?r Caf?");
    // MIDI data bytes are 7-bit, so no stored byte may reach 0x80.
    for (std::size_t i = 0; i < Preset::kLength; ++i)
        EXPECT_LT(probe().bank().record(0)[i], 0x80) << "byte " << i;
}

TEST_F(EditorTest, InitPresetWithoutALinkStoresTheInitialPreset)
{
    MakeWindow();
    Fill(8);
    probe().SelectLine(5);
    dialogs().ExpectNo("Initialize selected preset?");
    probe().Click(ID_INIT_PRESET);
    // Answering No leaves slot 5 as the factory record.
    EXPECT_EQ(probe().bank().record(5), vela::sim::factoryBank().record(5));

    dialogs().ExpectYes("Initialize selected preset?");
    probe().Click(ID_INIT_PRESET);
    EXPECT_EQ(probe().bank().record(5), Preset::initial());
    EXPECT_EQ(probe().list()->GetString(5), "Init Preset ");
    // The status reads "Received", the same text a dump arriving from the unit produces.
    EXPECT_EQ(probe().status(), "Received preset n. 5: Init Preset ");
    EXPECT_EQ(probe().name()->GetValue(), "Init Preset");
    // Initialising replaces a slot and never adds one.
    EXPECT_EQ(probe().bank().count(), 8);
}

TEST_F(EditorTest, ListOperationsWithNoLineSelectedTouchNoSlot)
{
    MakeWindow();
    // Picking an effect works with an empty bank.
    probe().PickEffect(3); // the panel can be used before any preset exists
    dialogs().Expect("Please select a preset from the list.");
    probe().Click(ID_INIT_PRESET);
    dialogs().Expect("Please select a preset from the list.");
    probe().Click(ID_WRITE_PRESET);
    // The move buttons show no box here, unlike Init and Write Preset.
    probe().Click(ID_MOVE_UP);
    probe().Click(ID_MOVE_DOWN);
    EXPECT_EQ(probe().bank().count(), 0);
}

TEST_F(EditorTest, MovesAtTheEdgesDoNothing)
{
    MakeWindow();
    Fill(32);
    const auto before = probe().bank().records();
    probe().SelectLine(0);
    probe().Click(ID_MOVE_UP);
    probe().SelectLine(31);
    probe().Click(ID_MOVE_DOWN);
    EXPECT_EQ(probe().bank().records(), before);
    EXPECT_EQ(probe().list()->GetSelection(), 31);
}

TEST_F(EditorTest, MovingUpAndDownRestoresTheBankByteForByte)
{
    MakeWindow();
    Fill(32);
    const auto before = probe().bank().records();
    probe().SelectLine(2);
    probe().Click(ID_MOVE_DOWN);
    // Whole records are compared, so bytes not shown in the panel must move too.
    EXPECT_EQ(probe().bank().record(3), before[2]) << "reserved bytes move with the record";
    EXPECT_EQ(probe().bank().record(2), before[3]);
    EXPECT_EQ(probe().list()->GetSelection(), 3);
    // The status names the record now at slot 3, which was slot 2's record before the move.
    EXPECT_EQ(probe().status(), "Selected preset n. 3: Gospel Swell");
    probe().Click(ID_MOVE_UP);
    EXPECT_EQ(probe().bank().records(), before);
}

TEST_F(EditorTest, MovingDownPastTheLastLineAppends)
{
    MakeWindow();
    Fill(10);
    const Preset moved = probe().bank().record(9);
    probe().SelectLine(9);
    probe().Click(ID_MOVE_DOWN);
    // Moving the last of 10 presets down grows the bank to 11. The emptied slot 9 holds a default
    // record and a blank line.
    EXPECT_EQ(probe().bank().count(), 11);
    EXPECT_EQ(probe().list()->GetString(9), "");
    EXPECT_EQ(probe().bank().record(9), Preset{});
    EXPECT_EQ(probe().bank().record(10), moved);
    EXPECT_EQ(probe().list()->GetSelection(), 10);
}

TEST_F(EditorLinkTest, LiveEditsSendTheirMessagesAndStatusTexts)
{
    struct Case {
        const char* what;
        std::function<void(MainWindowProbe&)> edit;
        SysExMessage sent;
        const char* status; // nullptr: not touched
    };
    // Order matters, because each case runs on the state the previous one left. The switch cases
    // need effect 5 picked, and the "param 3 value" case needs effect 12. Slider messages carry
    // the value in their sixth byte, for example gain 77 as 0x4D. The switch positions 0, 1 and 2
    // send 0x00, 0x3F and 0x7E. Effect picks send a shorter message holding the effect number and
    // leave the status untouched.
    const Case cases[] = {
        {"bypass on",
         [](auto& p) { p.ToggleByUser(ID_BYPASS, true); },
         {0xF0, 0x08, 0x45, 0x1D, 0x00, 0x01, 0xF7},
         "Bypass: ON"},
        {"overdrive on",
         [](auto& p) { p.ToggleByUser(ID_OVERDRIVE, true); },
         {0xF0, 0x08, 0x45, 0x1D, 0x01, 0x01, 0xF7},
         "Overdrive: ON"},
        {"overdrive off",
         [](auto& p) { p.ToggleByUser(ID_OVERDRIVE, false); },
         {0xF0, 0x08, 0x45, 0x1D, 0x01, 0x00, 0xF7},
         "Overdrive: OFF"},
        {"gain",
         [](auto& p) { p.SetSliderByUser(ID_GAIN, 77); },
         {0xF0, 0x08, 0x45, 0x1D, 0x02, 0x4D, 0xF7},
         "Slider: Gain, value: 77"},
        {"level",
         [](auto& p) { p.SetSliderByUser(ID_LEVEL, 3); },
         {0xF0, 0x08, 0x45, 0x1D, 0x03, 0x03, 0xF7},
         "Slider: Level, value: 3"},
        {"param 1",
         [](auto& p) { p.SetSliderByUser(ID_PARAM1, 127); },
         {0xF0, 0x08, 0x45, 0x1D, 0x04, 0x7F, 0xF7},
         "Slider: Parameter 1, value: 127"},
        {"param 2",
         [](auto& p) { p.SetSliderByUser(ID_PARAM2, 0); },
         {0xF0, 0x08, 0x45, 0x1D, 0x05, 0x00, 0xF7},
         "Slider: Parameter 2, value: 0"},
        {"pick ROTARY: ROCK 1", [](auto& p) { p.PickEffect(5); }, {0xF0, 0x08, 0x45, 0x1C, 0x05, 0xF7}, nullptr},
        {"switch STOP",
         [](auto& p) { p.SetSliderByUser(ID_PARAM3, 1); },
         {0xF0, 0x08, 0x45, 0x1D, 0x06, 0x3F, 0xF7},
         "Slider: Parameter 3, value: STOP"},
        {"switch FAST",
         [](auto& p) { p.SetSliderByUser(ID_PARAM3, 2); },
         {0xF0, 0x08, 0x45, 0x1D, 0x06, 0x7E, 0xF7},
         "Slider: Parameter 3, value: FAST"},
        {"switch SLOW",
         [](auto& p) { p.SetSliderByUser(ID_PARAM3, 0); },
         {0xF0, 0x08, 0x45, 0x1D, 0x06, 0x00, 0xF7},
         "Slider: Parameter 3, value: SLOW"},
        {"pick AMP: STACK", [](auto& p) { p.PickEffect(12); }, {0xF0, 0x08, 0x45, 0x1C, 0x0C, 0xF7}, nullptr},
        {"param 3 value",
         [](auto& p) { p.SetSliderByUser(ID_PARAM3, 100); },
         {0xF0, 0x08, 0x45, 0x1D, 0x06, 0x64, 0xF7},
         "Slider: Parameter 3, value: 100"},
        {"reverb gain", [](auto& p) { p.PickSetting(14, 3); }, {0xF0, 0x08, 0x45, 0x1E, 0x0E, 0x03, 0xF7}, nullptr},
        {"horn slow", [](auto& p) { p.PickSetting(0, 1); }, {0xF0, 0x08, 0x45, 0x1E, 0x00, 0x01, 0xF7}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker status shows whether the edit wrote its own text.
        probe().window()->SetStatusText("before");
        c.edit(probe());
        // Sent(1) waits for at least one message, so a second message arriving by then fails the
        // size check.
        const auto sent = Sent(1);
        ASSERT_EQ(sent.size(), 1u) << "exactly one message per edit";
        // Comparing hex strings makes a failure print readable bytes.
        EXPECT_EQ(vela::toHex(sent[0]), vela::toHex(c.sent));
        EXPECT_EQ(probe().status(), c.status ? c.status : "before");
    }
}

TEST_F(EditorLinkTest, PickingAnEffectSendsOnlyTheEffect)
{
    probe().PickEffect(16);
    // The new parameter defaults 40, 64 and 80 are not sent as separate messages.
    EXPECT_EQ(Sent(1), (std::vector<SysExMessage>{{0xF0, 0x08, 0x45, 0x1C, 0x10, 0xF7}}));
    EXPECT_EQ(probe().param(1)->GetValue(), 40);
    EXPECT_EQ(probe().param(2)->GetValue(), 64);
    EXPECT_EQ(probe().param(3)->GetValue(), 80);
}

TEST_F(EditorLinkTest, SelectingALineTellsTheUnitButShowingADumpDoesNot)
{
    probe().SelectLine(3);
    EXPECT_EQ(Sent(1), (std::vector<SysExMessage>{{0xF0, 0x08, 0x45, 0x2F, 0x03, 0xF7}}));
    EXPECT_EQ(probe().status(), "Selected preset n. 3: Close Mic   ");

    EventSpy spy(m_window);
    for (int slot : {0, 12, 26, 31})
        probe().ShowPreset(slot, false);
    probe().Apply(vela::presetDump(4, Named("Quiet")));
    // Without a minimum, Sent() returns what is already there without waiting.
    EXPECT_TRUE(Sent().empty()) << "a preset shown by the program sent something";
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(EditorLinkTest, ParameterThreeBeforeAnyEffectIsAPlainValue)
{
    DestroyWindow();
    MakeWindow(); // a fresh window: no preset shown, no effect picked
    EXPECT_TRUE(probe().ChoosePorts(m_unit->name() + " Out:port", m_unit->name() + " In:port"));
    probe().Click(ID_CONNECT);
    ASSERT_TRUE(gui::WaitFor("a full bank", [&] { return probe().bank().count() == 32; }, 10000));
    // Drops the messages from the bank load.
    Sent();
    // The Sent(1) after the selection consumes its message.
    probe().SelectLine(31); // the unit is told which preset is on screen
    Sent(1);
    // With no effect and a full 0..127 range, 100 is sent as 0x64 rather than through the switch
    // mapping.
    probe().effect()->SetSelection(wxNOT_FOUND);
    probe().param(3)->SetRange(0, 127);
    probe().SetSliderByUser(ID_PARAM3, 100);
    EXPECT_EQ(Sent(1), (std::vector<SysExMessage>{{0xF0, 0x08, 0x45, 0x1D, 0x06, 0x64, 0xF7}}));
    EXPECT_EQ(probe().status(), "Slider: Parameter 3, value: 100");
}

TEST_F(EditorLinkTest, ADraggedSliderSendsOneMessagePerStep)
{
    wxSlider* gain = probe().gain();
    // JACK drops what a client wrote in a cycle it did not finish (an xrun,
    // on a busy machine): a drag that loses a message then is done again,
    // and said so.
    rig::JackXruns xruns;
    // Retries at most once: the retry branch is taken only on attempt 1.
    for (int attempt = 1;; ++attempt) {
        const int xrunsBefore = xruns.count();
        EventSpy spy(m_window);
        wxUIActionSimulator mouse;
        const wxRect area = gain->GetScreenRect();
        const int y = area.GetTop() + area.GetHeight() / 2;
        mouse.MouseMove(area.GetLeft() + area.GetWidth() / 3, y);
        gui::Pump(30);
        mouse.MouseDown();
        gui::Pump(30);
        // Steps 3 pixels at a time from a third of the way across to near the right edge, pumping
        // after each step so each step can raise its own event.
        for (int x = area.GetLeft() + area.GetWidth() / 3; x < area.GetRight() - 5; x += 3) {
            mouse.MouseMove(x, y);
            gui::Pump(10);
        }
        mouse.MouseUp();
        gui::Pump(100);

        ASSERT_GE(spy.count(), 5) << "the drag did not move the slider";
        // Waits for as many messages as slider events were counted.
        const auto sent = Sent(static_cast<std::size_t>(spy.count()));
        // Fewer messages than events is excused only when JACK counted an xrun during this drag.
        if (static_cast<int>(sent.size()) < spy.count() && xruns.count() > xrunsBefore && attempt == 1) {
            std::fprintf(stderr, "RETRY %s: %d JACK xruns dropped %d of %d messages\n",
                         ::testing::UnitTest::GetInstance()->current_test_info()->name(), xruns.count() - xrunsBefore,
                         spy.count() - static_cast<int>(sent.size()), spy.count());
            // Moving the pointer left and zeroing the gain gives the next drag room to raise as
            // many events. Sent() then drops the messages from that reset.
            mouse.MouseMove(area.GetLeft() + 2, y); // back to the left for the next drag
            probe().SetSliderByUser(ID_GAIN, 0);
            gui::Pump(100);
            Sent();
            continue;
        }
        std::string values, sentValues;
        for (int value : spy.values())
            values += " " + std::to_string(value);
        for (const SysExMessage& message : sent)
            sentValues += " " + std::to_string(message.size() > 5 ? message[5] : -1);
        ASSERT_EQ(static_cast<int>(sent.size()), spy.count())
            << "one message per slider event, none merged; events:" << values << ", sent:" << sentValues
            << "; JACK xruns meanwhile: " << xruns.count() - xrunsBefore;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // Byte 4 is 0x02, the same byte the gain case in the live-edit table sends.
            EXPECT_EQ(sent[i][4], 0x02);
            EXPECT_EQ(sent[i][5], spy.values()[i]);
        }
        EXPECT_EQ(sent.back()[5], gain->GetValue());
        return;
    }
}

TEST_F(EditorLinkTest, InitPresetSendsOneDumpOfTheInitialPreset)
{
    probe().SelectLine(6);
    Sent();
    dialogs().ExpectYes("Initialize selected preset?");
    probe().Click(ID_INIT_PRESET);
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    // The dump is 70 bytes long. Byte 4 holds the slot, and bytes 5 to 16 hold the 12-byte name.
    ASSERT_EQ(sent[0].size(), 70u);
    EXPECT_EQ(sent[0][4], 6);
    EXPECT_EQ(std::string(sent[0].begin() + 5, sent[0].begin() + 17), "Init Preset ");
    const SysExMessage expected17to39 = {0x00, 0x00, 0x00, 0x64, 0x64, 0x18, 0x00, 0x00, 0x02, 0x02, 0x02, 0x02,
                                         0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x02, 0x01, 0x02};
    // Covers bytes 17 to 39, the 23 bytes after the name.
    EXPECT_EQ(SysExMessage(sent[0].begin() + 17, sent[0].begin() + 40), expected17to39);
}

TEST_F(EditorLinkTest, MoveUpSwapsInTheUnitToo)
{
    const auto before = probe().bank().records();
    probe().SelectLine(5);
    Sent();
    probe().Click(ID_MOVE_UP);
    // Expects two dumps that swap slots 4 and 5, followed by a selection of slot 4 that follows
    // the moved preset.
    const auto sent = SentTimed(3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes, vela::presetDump(5, before[4]));
    EXPECT_EQ(sent[1].bytes, vela::presetDump(4, before[5]));
    EXPECT_EQ(sent[2].bytes, (SysExMessage{0xF0, 0x08, 0x45, 0x2F, 0x04, 0xF7}));
    // One JACK period of slack allows for timestamps that land only on period boundaries.
    EXPECT_GE(sent[1].ms - sent[0].ms, 100.0 - gui::JackPeriodMs()) << "100 ms apart";
    EXPECT_EQ(probe().list()->GetSelection(), 4);
    EXPECT_EQ(probe().bank().record(4), before[5]);
    EXPECT_EQ(probe().bank().record(5), before[4]);
}

TEST_F(EditorLinkTest, ARecordThatMidiCannotCarryIsNeverSent)
{
    // Two records with a Latin-1 letter, as a hand-made file might hold.
    for (int slot : {3, 7}) {
        Preset foreign = vela::sim::factoryBank().record(slot);
        // Byte 2 lies in the name, and 0xE9 is above the 7-bit data range.
        foreign[2] = 0xE9;
        probe().Apply(vela::presetDump(slot, foreign));
    }
    Sent();
    // Both boxes are queued in the order they must appear: the confirmation first, then the single
    // report.
    dialogs().ExpectYes("Upload all 32 presets and overwrite the existing ones?");
    // One box for the whole upload, naming both, after the rest was sent.
    dialogs().Expect("These presets hold a value above 127, which MIDI cannot carry.\n"
                     "They were not sent to the VELA: 3, 7");
    probe().Click(ID_UPLOAD_BANK);
    // Waits for the 30 dumps that can be carried, with slots 3 and 7 left out.
    const auto sent = Sent(30);
    ASSERT_EQ(sent.size(), 30u);
    for (const SysExMessage& dump : sent) {
        EXPECT_NE(dump[4], 3);
        EXPECT_NE(dump[4], 7);
        EXPECT_TRUE(vela::carriesOnlyDataBytes(dump.data(), dump.size()));
    }
    // A partial upload reports its count instead of a completion text.
    EXPECT_EQ(probe().status(), "Upload Bank not complete: 30 of 32 presets sent.") << "never reported as done";
}
