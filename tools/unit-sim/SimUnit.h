#pragma once

#include "device/Messages.h"
#include "model/PresetBank.h"

#include <string>
#include <vector>

// The unit's side of the protocol, without any MIDI library: it takes one
// message and says what the unit sends back, and after how long. Options
// make it misbehave the ways a real link can.
namespace vela::sim {

struct Options {
    bool silent = false;       // answers nothing at all
    int replyDelayMs = 0;      // before the VersionReply
    int dumpCount = 32;        // dumps sent for a BankRequest
    bool descending = false;   // slot 31 first
    int foreignAfter = -1;     // a foreign message after this many dumps of a bank
    int closeAfter = -1;       // LinkControl 0 after this many dumps of a bank
    int closeAfterStored = -1; // LinkControl 0 once it has stored this many received dumps
    int dumpSpacingMs = 2;     // between the dumps of a bank
    std::string version = "1.00";
};

struct Outgoing {
    int delayMs = 0; // wait this long before sending
    SysExMessage bytes;
};

class SimUnit {
public:
    explicit SimUnit(Options options, PresetBank bank);

    std::vector<Outgoing> receive(const SysExMessage& message);

    const PresetBank& bank() const { return m_bank; }
    const Preset& current() const { return m_current; }
    int currentSlot() const { return m_currentSlot; }
    bool linked() const { return m_linked; }

private:
    std::vector<Outgoing> sendBank() const;

    Options m_options;
    PresetBank m_bank;
    Preset m_current;
    int m_currentSlot = 0;
    bool m_linked = false;
    int m_stored = 0;
};

// Thirty-two distinct presets, as a unit might ship them.
PresetBank factoryBank();
// The bank a bank file holds, slot by slot; slices that are not dumps stay
// empty.
PresetBank bankFromFile(const std::vector<std::uint8_t>& bankFileBytes);

// A message from another maker, as a merged MIDI stream might carry.
SysExMessage foreignMessage();

} // namespace vela::sim
