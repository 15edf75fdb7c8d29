/*
 * Builds the chooser's filter text and turns a preset's name or a date into a suggested .syx file
 * name.
 */
#include "files/ChooserRules.h"

#include "app/Texts.h"

#include <cstdio>

namespace vela {

namespace {

const char* const kSyxExtension = ".syx";

// Every spelling of ".syx", lower case first and upper case last.
std::string syxPatternsInEveryCase()
{
    const std::string letters = "syx";
    std::string patterns;
    // Three letters give 8 spellings, and the first letter takes the highest mask bit: mask 0
    // gives "*.syx", 5 (binary 101) gives "*.SyX", and 7 gives "*.SYX".
    const unsigned spellings = 1u << letters.size();
    for (unsigned mask = 0; mask < spellings; ++mask) {
        std::string pattern = "*.";
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const bool upper = (mask >> (letters.size() - 1 - i)) & 1u;
            pattern += upper ? static_cast<char>(letters[i] - 'a' + 'A') : letters[i];
        }
        patterns += (patterns.empty() ? "" : ";") + pattern;
    }
    return patterns;
}

bool fitsAFileName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII, without what Windows or a Unix path would read as
    // part of the path or a wildcard.
    return byte >= 0x20 && byte < 0x7F && std::string("/\\:*?\"<>|").find(c) == std::string::npos;
}

} // namespace

std::string chooserFilter(bool caseSensitivePatterns)
{
    const std::string syx = caseSensitivePatterns ? syxPatternsInEveryCase() : "*.syx";
    const std::string all = caseSensitivePatterns ? "*" : "*.*";
    // Any filter text longer than this buffer is cut short by snprintf.
    char filter[256];
    std::snprintf(filter, sizeof filter, text::kChooserFilter, syx.c_str(), all.c_str());
    return filter;
}

std::string withSyxExtension(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot must come after the start of the last name: "a.b/name" and "dir/.hidden" get ".syx",
    // while "name.txt" keeps its extension.
    if (dot != std::string::npos && dot > nameStart)
        return path;
    return path + kSyxExtension;
}

std::string suggestedPresetName(int slot, const Preset& record)
{
    std::string name = trimTrailingSpace(record.shownName());
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    for (char& c : name)
        if (!fitsAFileName(c))
            c = '_';
    // The slot is shown as given, counted from 0.
    if (name.empty())
        name = "VELA preset " + std::to_string(slot);
    return name + kSyxExtension;
}

std::string suggestedBankName(int year, int month, int day)
{
    char name[64];
    std::snprintf(name, sizeof name, "VELA bank %04d-%02d-%02d%s", year, month, day, kSyxExtension);
    return name;
}

} // namespace vela
