#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

class wxWindow;
namespace vela {
class StoredPicture;
}

// Pictures built into the program, decoded from memory.
namespace vela::resources {

// 680 x 90, painted from its stored bytes whenever it is shown.
StoredPicture* NewBanner(wxWindow* parent);
wxBitmap AboutPicture(); // 400 x 260
wxIcon Icon();           // ICON_Qor, 32 x 32

} // namespace vela::resources
