#include "device/LinkRules.h"

#include "app/Texts.h"

#include <algorithm>

namespace vela {

const LinkControls& controlsFor(LinkState state)
{
    // clang-format off
    static constexpr LinkControls kDisconnected{/*connect*/ true,  /*disconnect*/ false, /*downloads*/ false,
                                                /*upload*/ false,  /*clear label*/ true};
    static constexpr LinkControls kConnecting  {/*connect*/ false, /*disconnect*/ false, /*downloads*/ false,
                                                /*upload*/ false,  /*clear label*/ false};
    static constexpr LinkControls kConnected   {/*connect*/ false, /*disconnect*/ true,  /*downloads*/ true,
                                                /*upload*/ true,   /*clear label*/ false};
    // clang-format on
    switch (state) {
    case LinkState::Connecting:
        return kConnecting;
    case LinkState::Connected:
        return kConnected;
    case LinkState::Disconnected:
        break;
    }
    return kDisconnected;
}

bool LinkReaction::operator==(const LinkReaction& other) const
{
    const bool sameText =
        (text == nullptr) == (other.text == nullptr) && (text == nullptr || std::string(text) == other.text);
    return step == other.step && sameText;
}

LinkReaction reactTo(Incoming::Kind kind, LinkState state, bool portsOpen)
{
    using Kind = Incoming::Kind;
    using Step = LinkReaction::Step;
    switch (kind) {
    case Kind::Foreign:
    case Kind::Malformed:
        // Another device's data, or one of ours cut short: the link can no
        // longer be trusted, and the unit is not told.
        return {Step::CloseWithoutGoodbye, text::kInvalidData};
    case Kind::LinkClosed:
        // The unit ended the link; a connected editor answers in kind.
        return {state == LinkState::Connected ? Step::CloseWithGoodbye : Step::CloseWithoutGoodbye,
                text::kConnectionBroken};
    case Kind::VersionReply:
        if (state != LinkState::Disconnected && portsOpen)
            return {Step::Establish, nullptr};
        return {Step::Ignore, nullptr};
    case Kind::PresetDump:
        return {Step::StoreDump, nullptr};
    case Kind::Ignored:
        break;
    }
    return {Step::Ignore, nullptr};
}

int portToOpen(int checked, const std::string& name, const std::vector<std::string>& namesNow)
{
    if (checked >= 0 && static_cast<std::size_t>(checked) < namesNow.size() &&
        namesNow[static_cast<std::size_t>(checked)] == name)
        return checked;
    const auto found = std::find(namesNow.begin(), namesNow.end(), name);
    return found == namesNow.end() ? -1 : static_cast<int>(found - namesNow.begin());
}

} // namespace vela
