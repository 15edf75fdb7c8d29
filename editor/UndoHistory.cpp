/*
 * Keeps two stacks of editor snapshots: record pushes onto the done deque and empties the redo
 * list, undo and redo move one step between them and return the state to restore. Consecutive
 * steps with one merge key fold into one. liveMessagesBetween turns two panel snapshots into the
 * SysEx messages that bring the unit from one to the other.
 */
#include "editor/UndoHistory.h"

namespace vela {

bool operator==(const PanelValues& a, const PanelValues& b)
{
    return a.effect == b.effect && a.overdrive == b.overdrive && a.bypass == b.bypass && a.gain == b.gain &&
           a.level == b.level && a.params == b.params && a.settings == b.settings && a.name == b.name;
}

bool EditorState::operator==(const EditorState& other) const
{
    return bank.count() == other.bank.count() && bank.records() == other.bank.records() && panel == other.panel &&
           selected == other.selected;
}

void UndoHistory::record(UndoStep step)
{
    // Checked before the redo list is cleared, so a no-op step leaves redo available.
    if (step.before == step.after)
        return;
    m_undone.clear();
    // Merges only when the last step ends where this one starts: a gain drag recorded as 10→20 and
    // then 20→30 becomes one step 10→30.
    if (!step.mergeKey.empty() && !m_done.empty() && m_done.back().mergeKey == step.mergeKey &&
        m_done.back().after == step.before) {
        m_done.back().after = std::move(step.after);
        if (m_done.back().before == m_done.back().after)
            m_done.pop_back(); // dragged back to where it started
        return;
    }
    m_done.push_back(std::move(step));
    // The oldest steps go first once the limit is passed.
    while (m_done.size() > m_limit)
        m_done.pop_front();
}

std::optional<EditorState> UndoHistory::undo()
{
    if (m_done.empty())
        return std::nullopt;
    m_undone.push_back(std::move(m_done.back()));
    m_done.pop_back();
    return m_undone.back().before;
}

std::optional<EditorState> UndoHistory::redo()
{
    if (m_undone.empty())
        return std::nullopt;
    m_done.push_back(std::move(m_undone.back()));
    m_undone.pop_back();
    return m_done.back().after;
}

void UndoHistory::clear()
{
    m_done.clear();
    m_undone.clear();
}

bool panelEdited(const PanelValues& panel, const Preset& record)
{
    // Compares against what the record would show, so a clamped slider, an unlisted choice or a
    // trimmed name alone is not an edit.
    return panel != viewOf(record).values;
}

std::vector<SysExMessage> liveMessagesBetween(const PanelValues& from, const PanelValues& to)
{
    std::vector<SysExMessage> messages;
    // A new effect resets the unit's parameters to the effect's defaults, so
    // after it every parameter is sent as the target shows it.
    const bool effectChanged = to.effect != from.effect && to.effect != kNoSelection;
    if (effectChanged)
        messages.push_back(effectSelect(to.effect));

    const auto parameter = [&](Parameter p, int fromValue, int toValue) {
        // Relies on Param1, Param2 and Param3 coming after the other parameters, so that all three
        // are resent after an effect change.
        if (fromValue != toValue || (effectChanged && p >= Parameter::Param1))
            messages.push_back(liveEdit(p, toValue, to.effect).message);
    };
    parameter(Parameter::Bypass, from.bypass ? 1 : 0, to.bypass ? 1 : 0);
    parameter(Parameter::Overdrive, from.overdrive ? 1 : 0, to.overdrive ? 1 : 0);
    parameter(Parameter::Gain, from.gain, to.gain);
    parameter(Parameter::Level, from.level, to.level);
    parameter(Parameter::Param1, from.params[0], to.params[0]);
    parameter(Parameter::Param2, from.params[1], to.params[1]);
    parameter(Parameter::Param3, from.params[2], to.params[2]);
    for (int k = 0; k < SettingCatalogue::kCount; ++k) {
        const int option = to.settings[static_cast<std::size_t>(k)];
        // A setting with no selection in the target sends nothing.
        if (option != from.settings[static_cast<std::size_t>(k)] && option != kNoSelection)
            messages.push_back(settingChange(k, option));
    }
    return messages;
}

} // namespace vela
