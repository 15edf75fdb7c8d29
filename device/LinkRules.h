#pragma once

#include "device/Messages.h"

#include <string>
#include <vector>

// The link to the unit as a state machine: its three states, the controls
// each state shows, the connect clock, and what each incoming message does
// in each state. The window applies these answers to its controls and ports.
namespace vela {

enum class LinkState {
    Disconnected, // at start, and after every Disconnect
    Connecting,   // CONNECT pressed, waiting for the unit's VersionReply
    Connected,    // the unit answered; live edits and transfers reach it
};

// The pause the unit needs after LinkControl 1 before it takes the
// VersionRequest, and the clock that waits for its reply: a 100 ms tick, of
// which the 11th ends the attempt, 1.1 s after it began.
constexpr int kVersionRequestPauseMs = 20;
constexpr int kConnectTickMs = 100;
constexpr int kTicksWithoutReply = 10;
inline bool endsConnectAttempt(int ticks)
{
    return ticks > kTicksWithoutReply;
}

// Which connection controls each state shows. Upload Bank is off outside a
// link; while connected it comes on once the bank holds all 32 presets and is
// otherwise left as it is (a new download keeps it on).
struct LinkControls {
    bool connect;
    bool disconnect;
    bool downloads; // Download Bank and Download Preset
    bool uploadWhenBankFull;
    bool clearsConnectionLabel;
};
const LinkControls& controlsFor(LinkState state);

// What an incoming message does in a link state. `text` is the error box the
// user sees first, if any.
struct LinkReaction {
    enum class Step {
        Ignore,
        StoreDump,           // into the bank, shown and named on the status line
        Establish,           // stop the clock, empty the bank, ask for the bank
        CloseWithGoodbye,    // LinkControl 0 goes back before the ports close
        CloseWithoutGoodbye, // the ports close without a word to the unit
    };
    Step step = Step::Ignore;
    const char* text = nullptr;

    bool operator==(const LinkReaction& other) const;
};

// `portsOpen`: both ports are open. A VersionReply counts only on an open
// link: one that arrives any other way (a slice of a crafted bank file) must
// not claim a connection that does not exist.
LinkReaction reactTo(Incoming::Kind kind, LinkState state, bool portsOpen);

// The input port the user checked at start-up may have moved since: ports
// come and go (an interface unplugged, a unit restarted). Open the checked
// number while that port still has the remembered name; otherwise the port of
// that name wherever it is now (the first, when several share it), or none
// (-1) when it is gone, so another port that took the number is never opened.
int portToOpen(int checked, const std::string& name, const std::vector<std::string>& namesNow);

} // namespace vela
