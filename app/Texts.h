#pragma once

// Every text the editor shows the user, in one list: message boxes, questions
// and status lines. They are the program's own words, kept exactly (line
// breaks, blanks and missing full stops included); printf-style formats are
// filled where they are used.
namespace vela::text {

inline constexpr const char* kTitle = "VELA Editor v.1.0";

// Start-up and settings.
inline constexpr const char* kNoMidiConnections = "It appears that this system lacks the required MIDI connections.\n"
                                                  "Please connect a MIDI interface with at least\n"
                                                  "one input and one output, then restart the application.";
inline constexpr const char* kSetMidiOut = "Please set MIDI OUT port.";
inline constexpr const char* kSetMidiIn = "Please set MIDI IN port.";
inline constexpr const char* kConfigNotSaved = "Warning! Couldn't save the configuration file.";

// The link.
inline constexpr const char* kNoPorts = "No MIDI ports available. Impossible to connect to the VELA.";
inline constexpr const char* kCannotOpenInput = "Unable to open MIDI Input port: %s";
inline constexpr const char* kCannotOpenOutput = "Unable to open MIDI Output port: %s";
// Beyond the program's own words: CONNECT finds the checked port gone.
inline constexpr const char* kPortGone = "The MIDI port %s is no longer there.";
inline constexpr const char* kConnectionFailed =
    "MIDI connection failed!\n\nPlease make sure that the VELA is turned on and connected.\n"
    "Check your cables and select the proper MIDI ports.";
inline constexpr const char* kDisconnected = "Disconnected";
inline constexpr const char* kConnectedTo = "Connected to VELA - Version: ";
inline constexpr const char* kInvalidData = "Invalid data";
inline constexpr const char* kConnectionBroken = "MIDI Connection has been broken";
inline constexpr const char* kReceivedPreset = "Received preset n. %d: %s";
inline constexpr const char* kSendFailed = "Sending to the VELA failed, the MIDI connection has been closed.\n\n";
inline constexpr const char* kTooMuchInput =
    "The VELA sent more than the editor can take at once.\nSome of its messages were dropped.";
inline constexpr const char* kUnsendablePreset =
    "This preset holds a value above 127, which MIDI cannot carry.\nIt was not sent to the VELA.";
inline constexpr const char* kUnsendablePresets =
    "These presets hold a value above 127, which MIDI cannot carry.\nThey were not sent to the VELA: %s";

// Transfers.
inline constexpr const char* kPleaseConnect = "Please connect to the VELA";
inline constexpr const char* kSelectPreset = "Please select a preset from the list.";
inline constexpr const char* kOverwriteSelected = "Overwrite selected preset?";
inline constexpr const char* kReplaceBank = "Replace whole bank?";
inline constexpr const char* kBankNotFull =
    "Preset memory is empty or not fully loaded.\nPlease connect to the VELA or load a bank.";
inline constexpr const char* kUploadQuestion = "Upload all 32 presets and overwrite the existing ones?";
inline constexpr const char* kUploading = "Uploading preset n. %d...";
inline constexpr const char* kUploadDone = "Upload Bank done.";
inline constexpr const char* kUploadIncomplete = "Upload Bank not complete: %d of 32 presets sent.";
inline constexpr const char* kUploadStopped = "Upload Bank stopped: the VELA closed the link after %d presets.";
inline constexpr const char* kWriteQuestion = "Write this preset into the VELA?";

// The editor panel and the bank list.
inline constexpr const char* kSelectedPreset = "Selected preset n. %d: %s";
inline constexpr const char* kNameTooLong = "Error: preset name must be max 12 characters.";
inline constexpr const char* kInitQuestion = "Initialize selected preset?";

// Files.
inline constexpr const char* kNothingToSave = "Nothing to save.";
inline constexpr const char* kCouldNotWrite = "Couldn't write file to disk!\n\nPlease check disk permissions or make "
                                              "sure that\nthe file is not locked by another application.";
inline constexpr const char* kCannotOpenFile = "Unable to open file!";
inline constexpr const char* kShortRead = "Error while loading file!";
inline constexpr const char* kNotSysEx = "Not a MIDI System Exclusive file!";
inline constexpr const char* kWrongFormat = "Wrong file format!";
inline constexpr const char* kNotValid = "Not a valid file!";
inline constexpr const char* kSingleQuestion =
    "File contains a single preset.\nOverwrite the selected preset with this one?";
inline constexpr const char* kBankQuestion =
    "This file appears to contain a whole bank.\nDo you wish to replace all presets?";
inline constexpr const char* kChooseSave = "Select the %s file to save";
inline constexpr const char* kChooseLoad = "Select the file to load";
// The visible texts stay; the patterns (%s) suit the toolkit (files/ChooserRules).
inline constexpr const char* kChooserFilter = "System Exclusive (*.SYX)|%s|All files (*.*)|%s";
// Beyond the program's own words: what an export wrote where, and the
// question for a name that got `.syx` added and is taken.
inline constexpr const char* kSavedBank = "Saved bank to %s";
inline constexpr const char* kSavedPreset = "Saved preset n. %d to %s";
inline constexpr const char* kReplaceExisting = "%s already exists.\nDo you want to replace it?";

// Additions of this editor beyond the unit's documented program: the bank
// history, undo and the marks of what is not written or not in the unit.
inline constexpr const char* kHistoryNotSaved =
    "Warning! Couldn't save the bank history in\n%s\nYour work goes on; earlier banks are not kept.";
inline constexpr const char* kMarkEdited = "Edited, not written";
inline constexpr const char* kMarkNotInUnit = "Not in the VELA: %s";
inline constexpr const char* kQuitWithEdits = "The preset n. %d: %s has changes that were not written. Quit anyway?";
inline constexpr const char* kEditMenu = "&Edit";
inline constexpr const char* kUndo = "&Undo\tCtrl+Z";
inline constexpr const char* kRedo = "&Redo\tCtrl+Shift+Z";
inline constexpr const char* kRestoreHistory = "Restore Bank from &History...";
inline constexpr const char* kStepName = "Preset Name";

} // namespace vela::text
