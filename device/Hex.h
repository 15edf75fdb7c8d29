#pragma once

#include "device/Messages.h"

#include <string>

// Messages written as "F0 08 45 2A F7": the simulated unit's log, test
// failures and fixtures.
namespace vela {

std::string toHex(const SysExMessage& bytes);
// Reads bytes separated by white space; stops at the first word that is not
// a hexadecimal byte.
SysExMessage fromHex(const std::string& text);

} // namespace vela
