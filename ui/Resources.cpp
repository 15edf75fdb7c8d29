/*
 * Hands out the pictures built into the program: the banner as a window that paints itself from
 * its stored bytes, and the about picture and icon decoded afresh through a wxImage on each call,
 * with nothing cached.
 */
#include "ui/Resources.h"

#include "ui/StoredPicture.h"

#include "EmbeddedPictures.h"

#include <wx/image.h>
#include <wx/mstream.h>

namespace vela::resources {
namespace {

wxBitmap decodeBmp(const unsigned char* data, std::size_t size)
{
    wxMemoryInputStream stream(data, size);
    wxImage image(stream, wxBITMAP_TYPE_BMP);
    return wxBitmap(image);
}

} // namespace

StoredPicture* NewBanner(wxWindow* parent)
{
    return new StoredPicture(parent, embedded::banner_bmp, embedded::banner_bmp_size);
}

wxBitmap AboutPicture()
{
    return decodeBmp(embedded::about_bmp, embedded::about_bmp_size);
}

wxIcon Icon()
{
    wxIcon icon;
    icon.CopyFromBitmap(decodeBmp(embedded::ICON_Qor_bmp, embedded::ICON_Qor_bmp_size));
    return icon;
}

} // namespace vela::resources
