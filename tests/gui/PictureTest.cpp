// Pictures painted from the BMP bytes stored in the program: read a band of
// rows at a time, they must be exactly what the toolkit decodes from them.
#include "GuiTest.h"

#include "ui/StoredPicture.h"

#include "../rig/FileBytes.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low count bytes of value into bytes starting at index at, least significant first, so
// value 54 with count 4 becomes 54, 0, 0, 0; the vector must already reach at + count, since
// nothing grows it.
void PutLittle(Bytes& bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A small BMP whose every pixel differs from its neighbours; a negative
// height stores the rows top first.
Bytes SmallBmp(int width, int height, int bitsPerPixel = 24, std::uint32_t compression = 0)
{
    // Only the sign of height tells the row order, so the number of rows is its absolute value:
    // SmallBmp(4, -3) still has 3 rows.
    const int rows = height < 0 ? -height : height;
    // Each row holds 3 bytes a pixel rounded up to a multiple of 4, whatever bitsPerPixel says:
    // width 3 gives 9, rounded to 12, and width 5 gives 15, rounded to 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // 54 bytes are the 14-byte file header followed by the 40-byte info header; the vector starts
    // zeroed, so row padding and every header field not written below stay 0.
    Bytes bytes(54 + stride * static_cast<std::size_t>(rows), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittle(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittle(bytes, 10, 54, 4);
    PutLittle(bytes, 14, 40, 4);
    PutLittle(bytes, 18, static_cast<std::uint32_t>(width), 4);
    // Casting a negative height keeps its two's-complement bits, so -3 is stored as FD FF FF FF,
    // which a reader takes as 3 rows stored top first.
    PutLittle(bytes, 22, static_cast<std::uint32_t>(height), 4);
    PutLittle(bytes, 26, 1, 2);
    PutLittle(bytes, 28, static_cast<std::uint32_t>(bitsPerPixel), 2);
    PutLittle(bytes, 30, compression, 4);
    // Each byte is row * 40 + x * 7 + c * 90 cut to 8 bits; for row 1, x 2, c 1 that is 40 + 14 +
    // 90 = 144, so a band shifted by one row or one column shows different values.
    for (int row = 0; row < rows; ++row)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                bytes[54 + stride * static_cast<std::size_t>(row) + static_cast<std::size_t>(x * 3 + c)] =
                    static_cast<std::uint8_t>(row * 40 + x * 7 + c * 90);
    return bytes;
}

// Gives the reference picture the bands are compared with; when the toolkit cannot read the bytes
// the returned image is not OK.
wxImage DecodedByTheToolkit(const Bytes& bmp)
{
    wxMemoryInputStream stream(bmp.data(), bmp.size());
    return wxImage(stream, wxBITMAP_TYPE_BMP);
}

void ExpectSamePixels(const wxImage& actual, const wxImage& expected, const std::string& what)
{
    // These assertions end only this helper, not the calling test, so the caller's loop goes on to
    // check the next band.
    ASSERT_TRUE(actual.IsOk()) << what;
    ASSERT_EQ(actual.GetSize(), expected.GetSize()) << what;
    const unsigned char* got = actual.GetData();
    const unsigned char* want = expected.GetData();
    // wxImage data is packed RGB, 3 bytes a pixel with no row padding, and the sizes were asserted
    // equal above, so both buffers hold this many bytes.
    const std::size_t bytes = static_cast<std::size_t>(expected.GetWidth() * expected.GetHeight() * 3);
    // std::mismatch stops at the first differing byte; when all bytes match it returns the end, so
    // at equals bytes.
    const std::size_t at = static_cast<std::size_t>(std::mismatch(got, got + bytes, want).first - got);
    if (at == bytes)
        return;
    // Rounds the differing byte down to the start of its pixel: byte 7 gives 6, which is pixel 2.
    const std::size_t pixel = at / 3 * 3;
    const auto rgb = [pixel](const unsigned char* data) {
        return std::to_string(data[pixel]) + "," + std::to_string(data[pixel + 1]) + "," +
               std::to_string(data[pixel + 2]);
    };
    const int index = static_cast<int>(pixel / 3);
    // The pixel index splits into column index % width and row index / width; with width 3, pixel
    // 5 is reported as 2, 1.
    ADD_FAILURE() << what << ": the first pixel that differs is at " << index % expected.GetWidth() << ", "
                  << index / expected.GetWidth() << ": " << rgb(got) << " where the picture has " << rgb(want);
}

} // namespace

TEST(StoredPictureTest, EveryBandIsWhatTheToolkitDecodes)
{
    struct Case {
        const char* what;
        Bytes bmp;
    };
    const Case cases[] = {
        {"rows stored bottom first, padded to 4 bytes", SmallBmp(3, 5)},
        {"rows stored top first", SmallBmp(4, -3)},
        {"a single row", SmallBmp(5, 1)},
        {"the banner", rig::readBytes(VELA_RESOURCES_DIR "/banner.bmp")},
    };
    for (const Case& c : cases) {
        const vela::BmpRows rows(c.bmp.data(), c.bmp.size());
        const wxImage whole = DecodedByTheToolkit(c.bmp);
        ASSERT_TRUE(rows.IsOk()) << c.what;
        ASSERT_EQ(rows.GetSize(), whole.GetSize()) << c.what;
        const int height = whole.GetHeight();
        // Bands of 1, 2 and 16 rows cover single rows, bands that do not divide the height evenly
        // and bands taller than the small pictures.
        for (int bandRows : {1, 2, 16}) {
            for (int top = 0; top < height; top += bandRows) {
                // Only the last band can be short: with height 5, bandRows 2 and top 4 just 1 row
                // is left, yet Band is still asked for 2 rows and must return only the 1 that
                // exists.
                const int taken = std::min(bandRows, height - top);
                ExpectSamePixels(rows.Band(top, bandRows), whole.GetSubImage(wxRect(0, top, whole.GetWidth(), taken)),
                                 std::string(c.what) + ", rows " + std::to_string(top) + " + " + std::to_string(taken));
            }
        }
        // A band that starts at the height lies wholly below the last row and must come back not
        // OK.
        EXPECT_FALSE(rows.Band(height, 1).IsOk()) << c.what << ": below the picture";
    }
}

TEST(StoredPictureTest, RefusesWhatIsNotAWholeUncompressed24BitPicture)
{
    // A 3 by 2 picture: rows of 12 bytes, so 54 + 24 = 78 bytes in all.
    const Bytes good = SmallBmp(3, 2);
    Bytes notBmp = good;
    notBmp[0] = 'X';
    // One byte shorter than the 78 the header and rows describe.
    const Bytes cutShort(good.begin(), good.end() - 1);
    Bytes pixelsPastTheEnd = good;
    // The pixel offset is set to 78, the file size, so no pixel byte follows it.
    PutLittle(pixelsPastTheEnd, 10, static_cast<std::uint32_t>(good.size()), 4);
    Bytes pixelsInTheHeader = good;
    // Offset 20 lies inside the 54 bytes of headers.
    PutLittle(pixelsInTheHeader, 10, 20, 4);
    const struct {
        const char* what;
        Bytes bmp;
    } cases[] = {
        {"nothing", {}},
        {"a header cut short", Bytes(good.begin(), good.begin() + 40)},
        {"not a BMP", notBmp},
        {"the last pixel missing", cutShort},
        {"pixels said to start at the end", pixelsPastTheEnd},
        {"pixels said to start inside the header", pixelsInTheHeader},
        {"32 bits a pixel", SmallBmp(3, 2, 32)},
        {"8 bits a pixel", SmallBmp(3, 2, 8)},
        {"run-length compressed", SmallBmp(3, 2, 24, 1)},
        {"no rows", SmallBmp(3, 0)},
        {"no columns", SmallBmp(0, 2)},
    };
    // Every refused case must fail in all three ways: not OK, an empty size and no band, not even
    // the first row.
    for (const auto& c : cases) {
        const vela::BmpRows rows(c.bmp.data(), c.bmp.size());
        EXPECT_FALSE(rows.IsOk()) << c.what;
        EXPECT_EQ(rows.GetSize(), wxSize()) << c.what;
        EXPECT_FALSE(rows.Band(0, 1).IsOk()) << c.what;
    }
    // The unaltered picture is accepted, so each case above is refused for the one change it
    // makes.
    EXPECT_TRUE(vela::BmpRows(good.data(), good.size()).IsOk());
}

using BannerTest = gui::WindowTest;

TEST_F(BannerTest, ShowsItsPictureAndTakesNoFocus)
{
    MakeWindow();
    vela::StoredPicture* banner = probe().banner();
    ASSERT_NE(banner, nullptr);
    // The banner's size is fixed at 680 by 90 pixels.
    EXPECT_EQ(banner->GetSize(), wxSize(680, 90));
    EXPECT_FALSE(banner->AcceptsFocus());
    EXPECT_FALSE(banner->AcceptsFocusFromKeyboard());
#ifdef __WXGTK__
    // What the banner paints, drawn as the toolkit draws it on the screen.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 680, 90);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 1); // a colour the banner does not have
    cairo_paint(cr);
    // Pixels the banner does not paint keep the magenta background and so fail the comparison
    // below.
    gtk_widget_draw(banner->GetHandle(), cr);
    cairo_destroy(cr);
    // The drawing must be flushed to the surface before its memory is read directly.
    cairo_surface_flush(surface);
    wxImage painted(680, 90);
    const unsigned char* row = cairo_image_surface_get_data(surface);
    // Rows are advanced by the surface's stride, which may be wider than 680 * 4 bytes.
    for (int y = 0; y < 90; ++y, row += cairo_image_surface_get_stride(surface))
        for (int x = 0; x < 680; ++x) {
            // CAIRO_FORMAT_RGB24 keeps each pixel as a native 32-bit word with red in bits 16 to
            // 23, green in 8 to 15 and blue in 0 to 7; the top byte is unused.
            const auto pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
            painted.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    cairo_surface_destroy(surface);
    // The screen drawing must match, pixel for pixel, what the toolkit decodes from the same
    // banner file.
    ExpectSamePixels(painted, DecodedByTheToolkit(rig::readBytes(VELA_RESOURCES_DIR "/banner.bmp")), "the banner");
#endif
}
