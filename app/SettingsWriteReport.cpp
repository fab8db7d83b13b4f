// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SettingsWriteReport.h"

#include "app/Boxes.h"
#include "platform/CodePage.h"
#include "platform/Config.h"
#include "platform/MessageParent.h"
#include "text/Text.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// One failed write, or the folder that could not be made, with paths and reasons held as raw
// UTF-8. They are converted only when a box text is built.
struct Failure {
    std::string path;
    std::string reason;
};

// While this is false, OnFailure can only park a failure in waiting, because Show needs the loaded
// texts.
bool textsLoaded = false;
bool reported = false;
std::optional<Failure> waiting;
std::optional<Failure> folderFailure;

// The folder has to come without a trailing slash. For "/a/b", "/a/b/c" is inside because index 4
// holds the slash, while "/a/bc" and "/a/b" itself are not.
bool Inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

void Show(const Failure& failure) {
    // Set before the box opens, so a further failure arriving while it is shown is dropped by
    // OnFailure.
    reported = true;
    // Looked up when shown, so a folder failure noted after the write failed still explains a
    // waiting report.
    const bool folderMissing = folderFailure && Inside(failure.path, folderFailure->path);
    MyErrorBox box(GetMessageParent(), WB_OK,
                   folderMissing
                       ? SettingsFolderFailureText(folderFailure->path, folderFailure->reason)
                       : SettingsWriteFailureText(failure.path, failure.reason));
    box.Execute();
}

void OnFailure(const std::string& path, const std::string& reason) {
    if (reported || waiting)
        return;
    if (textsLoaded)
        Show({path, reason});
    else
        waiting = Failure{path, reason};
}

} // namespace

std::string SettingsWriteFailureText(const std::string& path, const std::string& reason) {
    TextSegment texts("KORVATApp");
    // The settings file gives EWOULDBLOCK only when another program kept its lock for longer
    // than a write waits; the system's words for it ("temporarily unavailable") say too little.
    if (reason == std::strerror(EWOULDBLOCK)) {
        TextSegment lock("SettingsLock");
        return texts[0] + "\n" + Utf8ToCodePage(path) + "\n\n" + lock[0] + "\n\n" + lock[1];
    }
    // Paths and system messages are UTF-8; the box shows texts of the language's code page.
    return texts[0] + "\n" + Utf8ToCodePage(path) + "\n\n" + Utf8ToCodePage(reason) + "\n\n" +
           texts[1];
}

std::string SettingsFolderFailureText(const std::string& folder, const std::string& reason) {
    TextSegment texts("SettingsFolder");
    return texts[0] + "\n" + Utf8ToCodePage(folder) + "\n\n" + Utf8ToCodePage(reason) + "\n\n" +
           texts[1];
}

void NoteSettingsFolderFailure(const std::string& folder, const std::string& reason) {
    if (folder.empty())
        folderFailure.reset();
    else
        folderFailure = Failure{folder, reason};
}

void StartSettingsWriteReport() {
    // Also forgets any folder failure, so NoteSettingsFolderFailure has to be called after this.
    textsLoaded = false;
    reported = false;
    waiting.reset();
    folderFailure.reset();
    SetConfigWriteFailureHandler(OnFailure);
}

void SettingsWriteReportTextsLoaded() {
    textsLoaded = true;
    if (waiting) {
        // Copied first, since the reset destroys the object that Show would otherwise refer to.
        const Failure failure = *waiting;
        waiting.reset();
        Show(failure);
    }
}

void StopSettingsWriteReport() {
    SetConfigWriteFailureHandler(nullptr);
    waiting.reset();
    folderFailure.reset();
}
