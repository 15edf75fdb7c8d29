#pragma once

// The editor's link rules, a bank and the simulated unit's protocol logic in
// one process, with no ports, no window and no clock: messages are handed
// back and forth until nothing is left, with a bound on every drain.
#include "SimUnit.h"
#include "app/Texts.h"
#include "device/Hex.h"
#include "device/LinkRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace headless {

// The unit of a test: the simulated unit, answering only the requests the
// test expects, in order. Anything else fails the test instead of hanging it.
class ScriptedUnit {
public:
    ScriptedUnit(vela::sim::Options options, vela::PresetBank bank, std::vector<vela::Request::Kind> expected)
        : m_unit(std::move(options), std::move(bank)), m_expected(expected.begin(), expected.end())
    {
    }

    std::vector<vela::SysExMessage> receive(const vela::SysExMessage& message)
    {
        const vela::Request request = vela::readRequest(message);
        if (m_expected.empty() || m_expected.front() != request.kind) {
            ADD_FAILURE() << "Unexpected MIDI request: " << vela::toHex(message);
            return {};
        }
        m_expected.pop_front();
        std::vector<vela::SysExMessage> replies;
        for (const vela::sim::Outgoing& out : m_unit.receive(message))
            replies.push_back(out.bytes);
        return replies;
    }

    bool allExpectedArrived() const { return m_expected.empty(); }
    const vela::sim::SimUnit& unit() const { return m_unit; }

private:
    vela::sim::SimUnit m_unit;
    std::deque<vela::Request::Kind> m_expected;
};

// The editor's side, applying each incoming message as the window does.
class HeadlessEditor {
public:
    explicit HeadlessEditor(ScriptedUnit& unit) : m_unit(unit) {}

    // CONNECT: both ports open, the handshake, the clock started.
    void Connect()
    {
        m_state = vela::LinkState::Connecting;
        m_portsOpen = true;
        m_ticks = 0;
        m_clockRunning = true;
        Send(vela::linkControl(vela::kLinkOpen));
        Send(vela::versionRequest());
    }

    void Send(const vela::SysExMessage& message)
    {
        if (!m_portsOpen)
            return;
        m_sent.push_back(message);
        for (vela::SysExMessage& reply : m_unit.receive(message))
            m_waiting.push_back(std::move(reply));
    }

    // Applies everything the unit sent, and what it sends in answer, until
    // nothing is left; false (and a failure) when it does not settle.
    bool Drain(int maxSteps = 10000)
    {
        for (int step = 0; step < maxSteps; ++step) {
            if (m_waiting.empty())
                return true;
            vela::SysExMessage message = std::move(m_waiting.front());
            m_waiting.pop_front();
            Apply(message);
        }
        ADD_FAILURE() << "the session did not settle within " << maxSteps << " messages";
        return false;
    }

    void Apply(const vela::SysExMessage& message)
    {
        const vela::Incoming incoming = vela::recognise(message);
        const vela::LinkReaction reaction = vela::reactTo(incoming.kind, m_state, m_portsOpen);
        if (reaction.text)
            m_shown.push_back(reaction.text);
        using Step = vela::LinkReaction::Step;
        switch (reaction.step) {
        case Step::CloseWithGoodbye:
            Send(vela::linkControl(vela::kLinkClosed));
            Close();
            break;
        case Step::CloseWithoutGoodbye:
            Close();
            break;
        case Step::Establish:
            m_clockRunning = false;
            m_bank.clear();
            m_version = incoming.version;
            m_state = vela::LinkState::Connected;
            Send(vela::bankRequest());
            break;
        case Step::StoreDump:
            if (m_bank.store(incoming.slot, incoming.record) && m_bank.full() &&
                vela::controlsFor(m_state).uploadWhenBankFull)
                m_uploadEnabled = true;
            break;
        case Step::Ignore:
            break;
        }
    }

    // One tick of the connect clock; true when it ended the attempt.
    bool Tick()
    {
        if (!m_clockRunning || !vela::endsConnectAttempt(++m_ticks))
            return false;
        m_clockRunning = false;
        Close();
        m_shown.push_back(vela::text::kConnectionFailed);
        return true;
    }

    vela::PresetBank& bank() { return m_bank; }
    vela::LinkState state() const { return m_state; }
    bool uploadEnabled() const { return m_uploadEnabled; }
    const std::vector<std::string>& shown() const { return m_shown; }
    const std::vector<vela::SysExMessage>& sent() const { return m_sent; }
    const std::string& version() const { return m_version; }

private:
    void Close()
    {
        m_state = vela::LinkState::Disconnected;
        m_portsOpen = false;
        m_uploadEnabled = false;
        m_waiting.clear(); // what still waits belongs to the closed link
    }

    ScriptedUnit& m_unit;
    vela::PresetBank m_bank;
    vela::LinkState m_state = vela::LinkState::Disconnected;
    bool m_portsOpen = false;
    bool m_clockRunning = false;
    bool m_uploadEnabled = false;
    int m_ticks = 0;
    std::deque<vela::SysExMessage> m_waiting;
    std::vector<std::string> m_shown;
    std::vector<vela::SysExMessage> m_sent;
    std::string m_version;
};

} // namespace headless
