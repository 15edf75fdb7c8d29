#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

// Pictures built into the program, decoded from memory.
namespace vela::resources {

wxBitmap Banner();       // 680 x 90
wxBitmap AboutPicture(); // 400 x 260
wxIcon Icon();           // ICON_Qor, 32 x 32

} // namespace vela::resources
