/*
 * Gives Preset its shown name and initial record, and trims names for display.
 */
#include "model/Preset.h"

#include "model/Catalogue.h"

#include <algorithm>

namespace vela {

std::string Preset::shownName() const
{
    const auto begin = bytes.begin() + kName;
    const auto end = std::find(begin, begin + kNameLength, 0);
    return std::string(begin, end);
}

Preset Preset::initial()
{
    Preset preset;
    std::copy(InitialPreset.begin(), InitialPreset.end(), preset.bytes.begin());
    return preset;
}

std::string trimTrailingSpace(std::string text)
{
    const auto last = text.find_last_not_of(" \t\r\n");
    // An all-blank text has no such character; npos then erases from 0 and leaves an empty string.
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

} // namespace vela
