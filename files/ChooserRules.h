#pragma once

#include "model/Preset.h"

#include <string>

// What the .syx file chooser offers and what becomes of the name the user
// typed: plain rules, applied by files/SyxCommandsUi.cpp.
namespace vela {

// The chooser's two filters with their visible texts. Where the toolkit
// matches patterns case-sensitively (GTK), `.syx` is listed in every letter
// case and "All files" is `*`, so that names without a dot show too.
std::string chooserFilter(bool caseSensitivePatterns);

// A saved name without an extension gets `.syx`; a name that has one keeps
// it. Only the last part of the path counts, and a leading dot (a hidden
// file) is not an extension.
std::string withSyxExtension(const std::string& path);

// The name the chooser suggests for a preset: its name without the trailing
// blanks, characters a file name cannot hold replaced by `_`; "VELA preset
// N.syx" when nothing is left.
std::string suggestedPresetName(int slot, const Preset& record);
// The name it suggests for a bank, with the date of the day: "VELA bank
// 2026-12-16.syx".
std::string suggestedBankName(int year, int month, int day);

} // namespace vela
