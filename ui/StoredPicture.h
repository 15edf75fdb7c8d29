#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include <cstddef>

namespace vela {

// An uncompressed 24-bit BMP image kept in the program's read-only data,
// read a band of rows at a time.
class BmpRows {
public:
    BmpRows(const unsigned char* bmp, std::size_t size);

    // False when the bytes are not such an image, or are cut short.
    bool IsOk() const { return m_pixels != nullptr; }
    wxSize GetSize() const { return m_size; }

    // Rows [top, top + rows) of the picture, top row first.
    wxImage Band(int top, int rows) const;

private:
    const unsigned char* m_pixels = nullptr; // first row in the file
    std::size_t m_stride = 0;
    bool m_bottomUp = true;
    wxSize m_size;
};

// A picture painted straight from a BMP stored in the program, a band of
// rows at a time, so that no decoded copy of it stays in memory. It looks
// and sizes itself like a static bitmap and takes no focus.
class StoredPicture : public wxWindow {
public:
    StoredPicture(wxWindow* parent, const unsigned char* bmp, std::size_t size);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxSize DoGetBestSize() const override { return m_rows.GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);

    BmpRows m_rows;
};

} // namespace vela
