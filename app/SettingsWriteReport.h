// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A settings write that fails is told to the operator once per run, in a box that names the file
// and the reason, so that a lost choice is never lost in silence. A failure before the texts are
// loaded (the language is stored at start-up) waits for them.

#include <string>

void StartSettingsWriteReport();
// The texts are loaded: a waiting report is shown now, later ones at once.
void SettingsWriteReportTextsLoaded();
void StopSettingsWriteReport();

// The folder of the settings file could not be made (folder and the reason of the mkdir; an
// empty folder notes nothing): a failed write of a file inside it is reported as that.
void NoteSettingsFolderFailure(const std::string& folder, const std::string& reason);

// The box text for a failed write of the file at path.
std::string SettingsWriteFailureText(const std::string& path, const std::string& reason);
// The box text for a settings folder that could not be made.
std::string SettingsFolderFailureText(const std::string& folder, const std::string& reason);
