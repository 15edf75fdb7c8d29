#pragma once

#include <wx/defs.h>

// Control, menu and timer identifiers. Handlers that serve several controls
// tell them apart by these numbers (setting k is ID_SETTING_BASE + k, port
// item i is ID_INPUT_PORT_BASE + i), so the values are part of the design.
enum {
    ID_CONNECT_TIMER = 1010,
    ID_IMPORT_SYSEX = 2001,
    ID_EXPORT_PRESET = 2002,
    ID_EXPORT_BANK = 2003,
    ID_QUIT = 2004,
    ID_RESTORE_HISTORY = 2005, // an addition: the bank history
    ID_INPUT_PORT_BASE = 2100,
    ID_OUTPUT_PORT_BASE = 2200,
    ID_INPUT_PORT_MENU = 2300,
    ID_OUTPUT_PORT_MENU = 2400,
    ID_CONNECT = 3001,
    ID_DISCONNECT = 3002,
    ID_WRITE_PRESET = 3003,
    ID_INIT_PRESET = 3004,
    ID_UPLOAD_BANK = 3005,
    ID_DOWNLOAD_BANK = 3006,
    ID_DOWNLOAD_PRESET = 3007,
    ID_MOVE_UP = 3008,
    ID_MOVE_DOWN = 3009,
    ID_ABOUT = 4001,
    ID_PRESET_LIST = 5001,
    ID_BYPASS = 6001,
    ID_OVERDRIVE = 6002,
    ID_GAIN = 6003,
    ID_LEVEL = 6004,
    ID_PARAM1 = 6005,
    ID_PARAM2 = 6006,
    ID_PARAM3 = 6007,
    ID_SETTING_BASE = 7000,
    ID_EFFECT = 8000,
    ID_PRESET_NAME = 8001,
};

// The thread event that wakes the GUI thread for incoming messages; not a
// control, so outside the ranges above.
constexpr int kIncomingWakeId = 1;

// Port items are numbered from their base; 100 identifiers are kept for each.
constexpr int kMaxPortItems = 100;
