#pragma once

#include <wx/statusbr.h>

// The window's status line. The toolkit's own drawn status bar (GTK) repaints
// the window synchronously after every new text, so a bank download or a
// slider drag would repaint everything for each message. Here a new text only
// marks its field for the next paint, at the next turn of the event loop or
// the upload's paint-only yield. Native status bars (Windows, macOS) are left
// as they are.
#if !defined(__WXMSW__) && !defined(__WXOSX__)
#define VELA_QUIET_STATUS_LINE 1
class StatusLine : public wxStatusBar {
public:
    StatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name) : wxStatusBar(parent, id, style, name)
    {
    }

protected:
    void DoUpdateStatusText(int number) override
    {
        wxRect field;
        if (GetFieldRect(number, field))
            RefreshRect(field);
    }
};
#endif
