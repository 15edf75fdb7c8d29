// MainWindow's .syx import and export, and the file chooser they share.
#include "app/Texts.h"
#include "device/IncomingHoldUi.h"
#include "files/ChooserRules.h"
#include "files/FileChooserUi.h"
#include "files/SafeFile.h"
#include "files/SyxFormat.h"
#include "ui/Ids.h"
#include "ui/MainWindow.h"

#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>

namespace {

// What the user is told when a file is refused; nothing for an accepted one.
const char* ImportRefusal(vela::SyxFile::Status status)
{
    using Status = vela::SyxFile::Status;
    switch (status) {
    case Status::CannotOpen:
        return vela::text::kCannotOpenFile;
    case Status::ShortRead:
        return vela::text::kShortRead;
    case Status::NotSysEx:
        return vela::text::kNotSysEx;
    case Status::WrongFormat:
        return vela::text::kWrongFormat;
    case Status::NotValid:
        return vela::text::kNotValid;
    case Status::SinglePreset:
    case Status::Bank:
        break;
    }
    return nullptr;
}

} // namespace

wxString vela::RunFileChooser(const FileChooserRequest& request)
{
    return wxFileSelector(request.title, request.defaultFolder, request.defaultName, request.defaultExtension,
                          request.filter, static_cast<int>(request.flags), request.parent);
}

void MainWindow::SetFileChooser(vela::FileChooser chooser)
{
    m_fileChooser = std::move(chooser);
}

bool MainWindow::ChooseSysExFile(bool isBank, bool forSave, const wxString& suggestedName, const wxString& startFolder)
{
    vela::FileChooserRequest request;
    request.title = forSave ? wxString::Format(vela::text::kChooseSave, isBank ? "bank" : "preset")
                            : wxString(vela::text::kChooseLoad);
#ifdef __WXGTK__
    const bool caseSensitivePatterns = true; // GTK's filter patterns, unlike Windows'
#else
    const bool caseSensitivePatterns = false;
#endif
    request.filter = wxString::FromUTF8(vela::chooserFilter(caseSensitivePatterns));
    request.defaultExtension = m_lastExtension;
    request.defaultName = suggestedName;
    request.defaultFolder = startFolder;
    // Loading takes a typed name of a file that does not exist too, so that
    // the import can say it cannot open it.
    request.flags = forSave ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_CHANGE_DIR | wxFD_PREVIEW);
    request.parent = this;

    // Held as a wxString: a path of any length is kept whole. The unit's
    // messages wait while the chooser is open.
    IncomingHold hold(*this);
    wxString path = m_fileChooser ? m_fileChooser(request) : vela::RunFileChooser(request);
    if (path.empty())
        return false;
    if (forSave) {
        // The chooser asked about replacing the name as typed; a name that
        // only now gets its `.syx` is asked about here.
        const wxString completed = wxString::FromUTF8(vela::withSyxExtension(path.utf8_string()));
        if (completed != path && wxFileName::Exists(completed) &&
            !AskYesNo(wxString::Format(vela::text::kReplaceExisting, completed)))
            return false;
        path = completed;
    }
    m_lastExtension = path.AfterLast('.');
    m_filePath = path;
    return true;
}

void MainWindow::OnExportSysEx(wxCommandEvent& event)
{
    const bool wholeBank = event.GetId() != ID_EXPORT_PRESET;
    if (wholeBank && !m_bank.full()) {
        ShowError(vela::text::kBankNotFull);
        return;
    }
    const int selected = SelectedSlot();
    if (m_bank.count() < 1) {
        ShowError(vela::text::kNothingToSave);
        return;
    }
    if (!wholeBank && !m_bank.holds(selected)) {
        ShowError(vela::text::kSelectPreset);
        return;
    }
    const wxDateTime today = wxDateTime::Today();
    const std::string suggested = wholeBank
                                      ? vela::suggestedBankName(today.GetYear(), today.GetMonth() + 1, today.GetDay())
                                      : vela::suggestedPresetName(selected, m_bank.record(selected));
    if (!ChooseSysExFile(wholeBank, true, wxString::FromUTF8(suggested)))
        return;
    // What the choice was made for must still be there.
    if (wholeBank ? !m_bank.full() : !m_bank.holds(selected)) {
        ShowError(wholeBank ? vela::text::kBankNotFull : vela::text::kSelectPreset);
        return;
    }

    // The bank's bytes, not the controls': unsaved edits are not exported.
    const std::vector<std::uint8_t> bytes =
        wholeBank ? vela::bankFile(m_bank) : vela::presetFile(selected, m_bank.record(selected));
    if (!vela::writeFileSafely(vela::ToFsPath(m_filePath), bytes.data(), bytes.size())) {
        ShowError(vela::text::kCouldNotWrite);
        return;
    }
    SetStatus(wholeBank ? wxString::Format(vela::text::kSavedBank, m_filePath)
                        : wxString::Format(vela::text::kSavedPreset, selected, m_filePath));
}

void MainWindow::OnImportSysEx(wxCommandEvent&)
{
    if (!ChooseSysExFile(false, false))
        return;
    ImportSysExFile(m_filePath);
}

void MainWindow::OnRestoreFromHistory(wxCommandEvent&)
{
    // A bank from the history comes back through the import the user knows.
    if (!m_history)
        return;
    if (!ChooseSysExFile(false, false, wxEmptyString, wxString(m_history->folder().string())))
        return;
    ImportSysExFile(m_filePath);
}

void MainWindow::ImportSysExFile(const wxString& path)
{
    m_filePath = path;
    vela::SyxFile file = vela::readSyxFile(vela::ToFsPath(m_filePath));
    if (const char* refusal = ImportRefusal(file.status)) {
        ShowError(refusal);
        return;
    }
    if (file.status == vela::SyxFile::Status::SinglePreset) {
        int target = 0;
        const int selected = SelectedSlot();
        if (selected != wxNOT_FOUND) {
            if (!AskYesNo(vela::text::kSingleQuestion) || !m_bank.holds(selected))
                return;
            target = selected;
        } else if (m_bank.count() > 0) {
            // Presets held but none selected: never overwrite slot 0 unasked.
            ShowError(vela::text::kSelectPreset);
            return;
        }
        // The slot number in the file plays no part: the preset goes where
        // the user is.
        file.bytes[vela::kDumpSlotOffset] = static_cast<std::uint8_t>(target);
        ApplyDeviceMessage(std::move(file.bytes));
        Settle("Import SysEx");
        return;
    }

    // A bank: each dump as a message of its own, in file order, unchecked
    // here; the one path into the bank says what it makes of each.
    if (m_bank.count() > 0 && !AskYesNo(vela::text::kBankQuestion))
        return;
    // The bank it replaces is kept in the history; the import can be undone.
    SaveToHistory(m_bank);
    {
        IncomingHold hold(*this);
        const PanelBurst burst(*this);
        for (vela::SysExMessage& slice : vela::bankSlices(file.bytes))
            ApplyDeviceMessage(std::move(slice));
    }
    Settle("Import SysEx");
}
