// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KORVATApp.h"

#include "app/CommandLine.h"
#include "app/FontSettings.h"
#include "app/SettingsWriteReport.h"
#include "context/ApplicationContext.h"
#include "context/LanguageSelector.h"
#include "platform/CodePage.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/FirstPaint.h"
#include "platform/InternalError.h"
#include "platform/International.h"
#include "platform/MessageBox.h"
#include "platform/Misc.h"
#include "platform/ProgramSettings.h"
#include "platform/Resources.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsLocation.h"
#include "text/Text.h"
#include "ui/BalloonWindow.h"
#include "ui/StartupLogo.h"

#include <filesystem>
#include <memory>

namespace {

// How long start-up waits at most for the start logo to be on the screen.
constexpr int StartupLogoPaintWait = 1000;

} // namespace

// Makes the context current from construction on; InitFramework installs it once more.
KORVATApp::KORVATApp() {
    context.Install();
}

// Defined here because the header only declares FontSettings, Help and StartupLogo, and unique_ptr
// needs the complete types to destroy them.
KORVATApp::~KORVATApp() = default;

std::string KORVATApp::GetSettingsFileName() {
    if (settingsFile)
        return *settingsFile;
    const std::string programFile = context.ProgramFile();
    // The stem drops the folder and the last extension: program file /opt/x/demo.exe in folder
    // /opt/x gives /opt/x/demo.ini.
    const std::string beside = context.ProgramFolder() + "/" +
                               std::filesystem::path(programFile).stem().string() + ".ini";
    // Returned without being remembered, so a call made before InitFramework has set the program
    // file does not fix the choice for the run.
    if (programFile.empty())
        return beside;
    // An installed program's folder is not the user's to write.
    SettingsFolderFailure folderFailure;
    settingsFile = ChooseSettingsFile(beside, SettingsEnvironment::FromProcess(GetProgramDir()),
                                      "tarvolin", &folderFailure);
    NoteSettingsFolderFailure(folderFailure.folder, folderFailure.reason);
    return *settingsFile;
}

void KORVATApp::LoadTextGroup(const std::string& baseName) {
    const LanguageSelector* languageSelector = context.Languages();
    // Without a language selector, as before InitFramework, the texts are loaded for code 1,
    // English.
    unsigned short code = languageSelector ? languageSelector->GetCountryCode() : 1;
    Text::LoadText(GetLanguageDir() + "/" + baseName, code);
    // The boxes' buttons speak the language of the texts, not the toolkit's English.
    const TextSegment buttons("BoxButtons");
    SetBoxButtonTexts({buttons[0], buttons[1], buttons[2], buttons[3]});
}

// The order matters, as each step uses what earlier ones set up: the program file gives the
// folders, the folders lead to the settings file, the settings give the language, and the language
// decides code page, font and help file.
void KORVATApp::InitFramework(int argc, const char* const* argv, const std::string& textFileCode) {
    const FrameworkArguments args = ScanFrameworkArguments(argc, argv);
    EnableSVLook(false);
    // This application's context is the one of the run, also after another one was made.
    context.Install();
    context.SetProgramFile(ProgramFilePath(argc > 0 ? argv[0] : nullptr));
    SetResourceFolder(PictureFolder(GetProgramDir()));
    StartSettingsWriteReport();
    OpenProgramSettings(GetSettingsFileName());

    const std::string availability = GetLanguageDir() + "/" + textFileCode + ".LNG";
    // The temporary selector switches the language in the program settings and is gone at the end
    // of the block. The lasting selector is made afterwards from the same settings, so it starts
    // with the new language.
    if (args.languageCode != 0) {
        LanguageSelector temporary(*GetProgramSettingsConfig(), availability);
        temporary.SetLanguageByCode(static_cast<unsigned short>(args.languageCode));
    }
    context.SetLanguages(
        std::make_unique<LanguageSelector>(*GetProgramSettingsConfig(), availability));
    const LanguageSelector* languageSelector = context.Languages();
    SetCodePage(languageSelector->GetCodePage());

    FontSettings::Script script = languageSelector->IsJapanese()  ? FontSettings::Script::Japanese
                                  : languageSelector->IsChinese() ? FontSettings::Script::Chinese
                                                                  : FontSettings::Script::Other;
    // The font is read from the same file as the other settings, since GetSettingsFileName repeats
    // its remembered choice.
    fontSettings = std::make_unique<FontSettings>(GetSettingsFileName(), script);
    ChangeAppFont(fontSettings->GetAppFont());

    if (!args.noLogo) {
        startupLogo = std::make_unique<StartupLogo>(nullptr);
        startupLogo->Show();
        // A fixed number of dispatches ends before the display server has shown the window.
        WaitUntilPainted(*startupLogo, StartupLogoPaintWait);
    }

    // The country code is part of the name: text file code "ABC" with language 49 gives ABC49.html
    // in the document folder.
    helpFile = std::make_unique<Help>(GetDocDir() + "/" + textFileCode +
                                      std::to_string(languageSelector->GetCountryCode()) + ".html");
    // Only a plain pointer is handed over; helpFile keeps the ownership, so ExitFramework must
    // withdraw the pointer before destroying the object.
    ChangeHelp(helpFile.get());
    EnableHelp(3);

    // The default is text because settings are stored as text; a missing entry gives colour system
    // 1.
    context.SetColorSystem(static_cast<int>(TextToLong(
        context.ReadSettingDefault(SettingsKeys::Settings, SettingsKeys::ColorSystem, "1"))));

    // Starts from the system's formats and changes only the leading zeros, so 5 March is written
    // with 05 and 03.
    International international = International::FromSystem();
    international.ChangeDateDayLeadingZero(true);
    international.ChangeDateMonthLeadingZero(true);
    international.ChangeTimeLeadingZero(true);
    ChangeAppInternational(international);
}

// Does nothing when no logo is left, so it may be called both by the paint callback and by
// ExitFramework.
void KORVATApp::CloseStartupLogo() {
    if (!startupLogo)
        return;
    startupLogo->Hide();
    startupLogo.reset();
}

void KORVATApp::CloseStartupLogoWhenPainted(Window& mainWindow) {
    // The callback holds this, so the application object has to outlive the wait for the main
    // window's painting.
    if (startupLogo)
        WhenPainted(mainWindow, [this] { CloseStartupLogo(); });
}

void KORVATApp::ExitFramework() {
    context.LendInstrumentLibrary(nullptr);
    // The write report is started before the settings are opened and stopped after they are
    // closed, so it covers their whole life.
    CloseProgramSettings();
    StopSettingsWriteReport();
    // Forgets the chosen path, so a later InitFramework decides anew.
    settingsFile.reset();
    ChangeHelp(nullptr);
    helpFile.reset();
    fontSettings.reset();
    context.SetLanguages(nullptr);
    context.SetProgramFile({});
    CloseStartupLogo();
    HideBalloon();
    SetBoxButtonTexts({});
    Text::FreeResources();
}
