/*
 * Picks a back end from the probe results in one pass, returning at once at the first that has
 * ports.
 */
#include "app/BackendChoice.h"

namespace vela {

std::optional<std::size_t> chooseBackend(const std::vector<BackendProbe>& probes)
{
    std::optional<std::size_t> firstStarting;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (!probes[i].starts)
            continue;
        if (probes[i].hasPorts)
            return i;
        // Later back ends that start never replace the earliest fallback.
        if (!firstStarting)
            firstStarting = i;
    }
    return firstStarting;
}

} // namespace vela
