/*
 * Reads an uncompressed 24-bit BMP where it lies in memory and paints it band by band. BmpRows
 * checks the headers once and keeps a pointer to the pixel rows. StoredPicture's paint handler
 * asks it for each band of rows that the damaged area touches and draws each one as a bitmap, so
 * only one band is decoded at a time.
 */
#include "ui/StoredPicture.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cstdint>

namespace vela {
namespace {

// 32 kB of pixels a band: small enough to come from the allocator's pool
// and go back to it.
constexpr int kBandRows = 16;

// Reads an unsigned little-endian number of up to 4 bytes, building it from the highest byte down:
// bytes 01 02 give 0x0201.
std::uint32_t Little(const unsigned char* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

} // namespace

BmpRows::BmpRows(const unsigned char* bmp, std::size_t size)
{
    constexpr std::size_t kHeaders = 14 + 40;
    if (!bmp || size < kHeaders || bmp[0] != 'B' || bmp[1] != 'M')
        return;
    const std::uint32_t offset = Little(bmp + 10, 4);
    const auto width = static_cast<std::int32_t>(Little(bmp + 18, 4));
    const auto height = static_cast<std::int32_t>(Little(bmp + 22, 4));
    const std::uint32_t bitsPerPixel = Little(bmp + 28, 2);
    const std::uint32_t compression = Little(bmp + 30, 4);
    // Any failed check leaves m_pixels null, so IsOk is false and Band returns an empty image. A
    // negative height marks rows stored top down.
    if (Little(bmp + 14, 4) < 40 || bitsPerPixel != 24 || compression != 0 || width <= 0 || width > 0x8000 ||
        height == 0 || height < -0x8000 || height > 0x8000)
        return;
    const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
    // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, which rounds up to
    // 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // Dividing the bytes after the offset by the stride checks that the file holds every row
    // before any row is read.
    if (offset < kHeaders || offset > size || (size - offset) / stride < rows)
        return;
    m_pixels = bmp + offset;
    m_stride = stride;
    m_bottomUp = height > 0;
    m_size = wxSize(width, static_cast<int>(rows));
}

wxImage BmpRows::Band(int top, int rows) const
{
    top = std::max(top, 0);
    rows = std::min(rows, m_size.y - top);
    if (!IsOk() || rows <= 0)
        return wxImage();
    wxImage band(m_size.x, rows, false);
    unsigned char* out = band.GetData();
    for (int y = top; y < top + rows; ++y) {
        // A bottom-up file stores the picture's last row first, so in a 90-row picture row 0 is
        // file row 89.
        const int fileRow = m_bottomUp ? m_size.y - 1 - y : y;
        const unsigned char* in = m_pixels + static_cast<std::size_t>(fileRow) * m_stride;
        for (int x = 0; x < m_size.x; ++x, in += 3, out += 3) {
            out[0] = in[2]; // the file keeps blue, green, red
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return band;
}

StoredPicture::StoredPicture(wxWindow* parent, const unsigned char* bmp, std::size_t size)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), m_rows(bmp, size)
{
    SetMinSize(m_rows.GetSize());
    Bind(wxEVT_PAINT, &StoredPicture::OnPaint, this);
}

void StoredPicture::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect due = GetUpdateRegion().GetBox();
    const int bottom = std::min(due.GetBottom() + 1, m_rows.GetSize().y);
    // The first band starts at the multiple of kBandRows at or above the damaged top, so bands
    // line up the same way on every paint: a damaged top of 20 starts the first band at 16.
    for (int top = std::max(due.GetTop(), 0) / kBandRows * kBandRows; top < bottom; top += kBandRows) {
        const wxImage band = m_rows.Band(top, kBandRows);
        if (band.IsOk())
            dc.DrawBitmap(wxBitmap(band), 0, top);
    }
}

} // namespace vela
