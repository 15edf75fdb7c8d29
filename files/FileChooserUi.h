#pragma once

#include <wx/string.h>

#include <filesystem>
#include <functional>

class wxWindow;

namespace vela {

// What the editor asks of the file chooser. The default chooser is the
// toolkit's file selector; tests give the window their own in its place
// (MainWindow::SetFileChooser), since the toolkit's dialog hook cannot answer
// a native file chooser reliably.
struct FileChooserRequest {
    wxString title;
    wxString filter;
    wxString defaultExtension;
    wxString defaultName;   // the file name suggested for a save
    wxString defaultFolder; // where the chooser starts; empty: where it was last
    long flags = 0;
    wxWindow* parent = nullptr;
};

using FileChooser = std::function<wxString(const FileChooserRequest&)>;

// The toolkit's file selector. Returns the chosen full path, or an empty text
// when the user cancelled.
wxString RunFileChooser(const FileChooserRequest& request);

// A path of any length, in the platform's own encoding.
inline std::filesystem::path ToFsPath(const wxString& path)
{
#ifdef __WINDOWS__
    // Windows file names are wide-character strings: passed on unconverted.
    return std::filesystem::path(path.ToStdWstring());
#else
    return std::filesystem::path(path.fn_str().data());
#endif
}

} // namespace vela
