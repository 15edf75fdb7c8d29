#pragma once

#include "editor/PanelRules.h"
#include "model/PresetBank.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// Undo and redo for everything the user does to the presets: each step keeps
// the editor as it was before and after (the bank, the panel, the selected
// line), so undoing puts back exactly what was on screen and in the bank.
namespace vela {

struct EditorState {
    PresetBank bank;
    PanelValues panel;
    int selected = kNoSelection;

    bool operator==(const EditorState& other) const;
    bool operator!=(const EditorState& other) const { return !(*this == other); }
};

struct UndoStep {
    std::string what; // the control or command, for the menu: "Undo Gain"
    EditorState before;
    EditorState after;
    // Steps of one kind that follow each other merge (a slider dragged
    // through many positions is undone at once). Empty: never merges.
    std::string mergeKey;
};

class UndoHistory {
public:
    // About 4 KB a step: the history stays within a few megabytes.
    static constexpr std::size_t kDefaultLimit = 500;

    explicit UndoHistory(std::size_t limit = kDefaultLimit) : m_limit(limit) {}

    // Records a step and forgets what could be redone. A step that changes
    // nothing is not recorded.
    void record(UndoStep step);
    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    const UndoStep* nextUndo() const { return m_done.empty() ? nullptr : &m_done.back(); }
    const UndoStep* nextRedo() const { return m_undone.empty() ? nullptr : &m_undone.back(); }
    // The state to put back; nothing when there is no step.
    std::optional<EditorState> undo();
    std::optional<EditorState> redo();
    // The bank was replaced from outside (a download): earlier steps no
    // longer apply. The replaced bank is in the bank history.
    void clear();
    std::size_t size() const { return m_done.size(); }

private:
    std::size_t m_limit;
    std::deque<UndoStep> m_done;
    std::vector<UndoStep> m_undone;
};

bool operator==(const PanelValues& a, const PanelValues& b);
inline bool operator!=(const PanelValues& a, const PanelValues& b)
{
    return !(a == b);
}

// Whether the controls hold edits that the selected slot's record does not.
bool panelEdited(const PanelValues& panel, const Preset& record);

// The live messages that take the unit's current preset from what `from`
// shows to what `to` shows: the effect first (it resets the parameters on the
// unit too), then switches, sliders and settings that differ.
std::vector<SysExMessage> liveMessagesBetween(const PanelValues& from, const PanelValues& to);

} // namespace vela
