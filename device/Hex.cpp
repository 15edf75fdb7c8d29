/*
 * Turns messages into space-separated two-digit hexadecimal text and back, so text from toHex read
 * by fromHex gives the same bytes.
 */
#include "device/Hex.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vela {

std::string toHex(const SysExMessage& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    char byte[4];
    for (std::uint8_t b : bytes) {
        // Three characters and the terminator fill the four-byte buffer exactly.
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    // Drops the trailing space; an empty message gives empty text.
    if (!text.empty())
        text.pop_back();
    return text;
}

SysExMessage fromHex(const std::string& text)
{
    SysExMessage bytes;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(word.c_str(), &end, 16);
        // A word such as "1F2" or "4G" ends the reading; the bytes read before it are kept.
        if (word.size() > 2 || *end != '\0')
            break;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

} // namespace vela
