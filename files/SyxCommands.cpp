// MainWindow's .syx import and export, and the file chooser they share.
#include "device/IncomingHold.h"
#include "files/FileChooser.h"
#include "files/SafeFile.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/filedlg.h>
#include <wx/listbox.h>

namespace {

// The extension of the last chosen file, for the whole run: the chooser uses
// it to preselect its filter.
wxString s_lastExtension;

vela::FileChooser& chooser()
{
    static vela::FileChooser current;
    return current;
}

// What the user is told when a file is refused; nothing for an accepted one.
const char* ImportRefusal(vela::SyxFile::Status status)
{
    using Status = vela::SyxFile::Status;
    switch (status) {
    case Status::CannotOpen:
        return "Unable to open file!";
    case Status::ShortRead:
        return "Error while loading file!";
    case Status::NotSysEx:
        return "Not a MIDI System Exclusive file!";
    case Status::WrongFormat:
        return "Wrong file format!";
    case Status::NotValid:
        return "Not a valid file!";
    case Status::SinglePreset:
    case Status::Bank:
        break;
    }
    return nullptr;
}

const char* const kCouldNotWrite = "Couldn't write file to disk!\n\nPlease check disk permissions or make sure that\n"
                                   "the file is not locked by another application.";

} // namespace

void vela::SetFileChooser(FileChooser replacement)
{
    chooser() = std::move(replacement);
}

wxString vela::RunFileChooser(const FileChooserRequest& request)
{
    if (chooser())
        return chooser()(request);
    return wxFileSelector(request.title, wxEmptyString, wxEmptyString, request.defaultExtension, request.filter,
                          static_cast<int>(request.flags), request.parent);
}

bool MainWindow::ChooseSysExFile(bool isBank, bool forSave)
{
    vela::FileChooserRequest request;
    request.title = forSave ? wxString::Format("Select the %s file to save", isBank ? "bank" : "preset")
                            : wxString("Select the file to load");
    request.filter = wxString::Format("System Exclusive (*.SYX)|*.syx|All files (%s)|%s", "*.*", "*.*");
    request.defaultExtension = s_lastExtension;
    // Loading takes a typed name of a file that does not exist too, so that
    // the import can say it cannot open it.
    request.flags = forSave ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_CHANGE_DIR | wxFD_PREVIEW);
    request.parent = this;

    // Held as a wxString: a path of any length is kept whole.
    const wxString path = vela::RunFileChooser(request);
    if (path.empty())
        return false;
    s_lastExtension = path.AfterLast('.');
    m_filePath = path;
    return true;
}

void MainWindow::OnExportSysEx(wxCommandEvent& event)
{
    const bool wholeBank = event.GetId() != ID_EXPORT_PRESET;
    if (wholeBank && !m_bank.full()) {
        ShowError("Preset memory is empty or not fully loaded.\nPlease connect to the VELA or load a bank.");
        return;
    }
    const int selected = SelectedSlot();
    if (m_bank.count() < 1) {
        ShowError("Nothing to save.");
        return;
    }
    if (!wholeBank && !m_bank.holds(selected)) {
        ShowError("Please select a preset from the list.");
        return;
    }
    if (!ChooseSysExFile(wholeBank, true))
        return;

    // The bank's bytes, not the controls': unsaved edits are not exported.
    const std::vector<std::uint8_t> bytes =
        wholeBank ? vela::bankFile(m_bank) : vela::presetFile(selected, m_bank.record(selected));
    if (!vela::writeFileSafely(vela::ToFsPath(m_filePath), bytes.data(), bytes.size()))
        ShowError(kCouldNotWrite);
}

void MainWindow::OnImportSysEx(wxCommandEvent&)
{
    if (!ChooseSysExFile(false, false))
        return;

    vela::SyxFile file = vela::readSyxFile(vela::ToFsPath(m_filePath));
    if (const char* refusal = ImportRefusal(file.status)) {
        ShowError(refusal);
        return;
    }
    if (file.status == vela::SyxFile::Status::SinglePreset) {
        int target = 0;
        const int selected = SelectedSlot();
        if (selected != wxNOT_FOUND) {
            if (!AskYesNo("File contains a single preset.\nOverwrite the selected preset with this one?"))
                return;
            target = selected;
        } else if (m_bank.count() > 0) {
            // Presets held but none selected: never overwrite slot 0 unasked.
            ShowError("Please select a preset from the list.");
            return;
        }
        // The slot number in the file plays no part: the preset goes where
        // the user is.
        file.bytes[vela::kDumpSlotOffset] = static_cast<std::uint8_t>(target);
        ApplyDeviceMessage(std::move(file.bytes));
        return;
    }

    // A bank: each dump as a message of its own, in file order, unchecked
    // here; the one path into the bank says what it makes of each.
    if (m_bank.count() > 0 &&
        !AskYesNo("This file appears to contain a whole bank.\nDo you wish to replace all presets?"))
        return;
    IncomingHold hold(*this);
    for (std::size_t at = 0; at < vela::kBankFileLength; at += vela::kPresetFileLength) {
        const auto slice = file.bytes.begin() + static_cast<std::ptrdiff_t>(at);
        ApplyDeviceMessage(vela::SysExMessage(slice, slice + static_cast<std::ptrdiff_t>(vela::kPresetFileLength)));
    }
}
