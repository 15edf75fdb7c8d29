/*
 * Re-reads a port list under a size limit and carries the user's checked port over by name to its
 * new position.
 */
#include "device/PortList.h"

#include "device/LinkRules.h"

namespace vela {

PortListUpdate followPorts(const std::vector<std::string>& oldNames, int checked, std::vector<std::string> newNames,
                           std::size_t limit)
{
    PortListUpdate update;
    if (newNames.size() > limit)
        newNames.resize(limit);
    update.changed = newNames != oldNames;
    update.names = std::move(newNames);

    const bool hadChoice = checked >= 0 && static_cast<std::size_t>(checked) < oldNames.size();
    const int found = hadChoice ? portToOpen(checked, oldNames[static_cast<std::size_t>(checked)], update.names) : -1;
    update.checkedGone = hadChoice && found < 0;
    // Without a match the first port is checked, even when none was checked before; -1 only for an
    // empty list.
    update.checked = found >= 0 ? found : (update.names.empty() ? -1 : 0);
    return update;
}

} // namespace vela
