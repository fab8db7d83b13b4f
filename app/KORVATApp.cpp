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

// The application-wide state, created by InitFramework and destroyed by ExitFramework.
std::unique_ptr<std::string> programFile;
std::unique_ptr<std::string> settingsFile; // decided on first need, for the whole run
std::unique_ptr<FontSettings> fontSettings;
std::unique_ptr<Help> helpFile;
StartupLogo* startupLogo = nullptr;
ApplicationContext& Context() {
    return ApplicationContext::Current();
}

const char* Module = "kvapp";
// How long start-up waits at most for the start logo to be on the screen.
constexpr int StartupLogoPaintWait = 1000;

std::string Parent(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

std::string KORVATApp::GetSettingsFileName() {
    if (settingsFile)
        return *settingsFile;
    std::filesystem::path file(GetProgramFile());
    const std::string beside = GetProgramDir() + "/" + file.stem().string() + ".ini";
    if (!programFile)
        return beside;
    // An installed program's folder is not the user's to write.
    SettingsFolderFailure folderFailure;
    settingsFile = std::make_unique<std::string>(ChooseSettingsFile(
        beside, SettingsEnvironment::FromProcess(GetProgramDir()), "tarvolin", &folderFailure));
    NoteSettingsFolderFailure(folderFailure.folder, folderFailure.reason);
    return *settingsFile;
}

std::string KORVATApp::GetProgramFile() {
    return programFile ? *programFile : std::string();
}

std::string KORVATApp::GetProgramDir() {
    CheckPointer(programFile.get(), Module, __DATE__, __TIME__, 205);
    return programFile ? Parent(*programFile) : std::string();
}

std::string KORVATApp::GetBaseDir() {
    return Parent(GetProgramDir());
}
std::string KORVATApp::GetLanguageDir() {
    return DataFolder(GetProgramDir()) + "/LNG";
}
std::string KORVATApp::GetDocDir() {
    return DataFolder(GetProgramDir()) + "/DOC";
}

void KORVATApp::LoadTextGroup(const std::string& baseName) {
    const LanguageSelector* languageSelector = GetLanguageSelector();
    unsigned short code = languageSelector ? languageSelector->GetCountryCode() : 1;
    Text::LoadText(GetLanguageDir() + "/" + baseName, code);
}

std::string KORVATApp::ReadSetting(const std::string& group, const std::string& key) {
    return Context().ReadSetting(group, key);
}

std::string KORVATApp::ReadSettingDefault(const std::string& group, const std::string& key,
                                          const std::string& defaultValue) {
    return Context().ReadSettingDefault(group, key, defaultValue);
}

void KORVATApp::WriteSetting(const std::string& group, const std::string& key,
                             const std::string& value) {
    Context().WriteSetting(group, key, value);
}

Config* KORVATApp::GetProgramSettings() {
    return Context().ProgramSettings();
}

int KORVATApp::ReadMeanCount() {
    return Context().ReadMeanCount();
}

void KORVATApp::WriteMeanCount(int count) {
    Context().WriteMeanCount(count);
}

LanguageSelector* KORVATApp::GetLanguageSelector() {
    return Context().Languages();
}
FontSettings* KORVATApp::GetFontSettings() {
    return fontSettings.get();
}
int KORVATApp::GetColorSystem() {
    return Context().ColorSystem();
}
void KORVATApp::SetColorSystem(int value) {
    Context().SetColorSystem(value);
}

void KORVATApp::SetInstrumentLibrary(const TRXLib* library) {
    Context().LendInstrumentLibrary(library);
}

const TRXLib* KORVATApp::GetInstrumentLibrary() {
    return Context().InstrumentLibrary();
}

void KORVATApp::InitFramework(int argc, const char* const* argv, const std::string& textFileCode) {
    const FrameworkArguments args = ScanFrameworkArguments(argc, argv);
    EnableSVLook(false);
    programFile = std::make_unique<std::string>(ProgramFilePath(argc > 0 ? argv[0] : nullptr));
    SetResourceFolder(PictureFolder(GetProgramDir()));
    StartSettingsWriteReport();
    OpenProgramSettings(GetSettingsFileName());

    const std::string availability = GetLanguageDir() + "/" + textFileCode + ".LNG";
    if (args.languageCode != 0) {
        LanguageSelector temporary(*GetProgramSettingsConfig(), availability);
        temporary.SetLanguageByCode(static_cast<unsigned short>(args.languageCode));
    }
    Context().SetLanguages(
        std::make_unique<LanguageSelector>(*GetProgramSettingsConfig(), availability));
    const LanguageSelector* languageSelector = GetLanguageSelector();
    SetCodePage(languageSelector->GetCodePage());

    FontSettings::Script script = languageSelector->IsJapanese()  ? FontSettings::Script::Japanese
                                  : languageSelector->IsChinese() ? FontSettings::Script::Chinese
                                                                  : FontSettings::Script::Other;
    fontSettings = std::make_unique<FontSettings>(GetSettingsFileName(), script);
    ChangeAppFont(fontSettings->GetAppFont());

    if (!args.noLogo) {
        startupLogo = new StartupLogo(nullptr);
        startupLogo->Show();
        // A fixed number of dispatches ends before the display server has shown the window.
        WaitUntilPainted(*startupLogo, StartupLogoPaintWait);
    }

    helpFile = std::make_unique<Help>(GetDocDir() + "/" + textFileCode +
                                      std::to_string(languageSelector->GetCountryCode()) + ".html");
    ChangeHelp(helpFile.get());
    EnableHelp(3);

    Context().SetColorSystem(static_cast<int>(
        TextToLong(ReadSettingDefault(SettingsKeys::Settings, SettingsKeys::ColorSystem, "1"))));

    International international = International::FromSystem();
    international.ChangeDateDayLeadingZero(true);
    international.ChangeDateMonthLeadingZero(true);
    international.ChangeTimeLeadingZero(true);
    ChangeAppInternational(international);
}

void KORVATApp::CloseStartupLogo() {
    if (!startupLogo)
        return;
    startupLogo->Hide();
    delete startupLogo;
    startupLogo = nullptr;
}

void KORVATApp::CloseStartupLogoWhenPainted(Window& mainWindow) {
    if (startupLogo)
        WhenPainted(mainWindow, [] { CloseStartupLogo(); });
}

void KORVATApp::ExitFramework() {
    SetInstrumentLibrary(nullptr);
    CloseProgramSettings();
    StopSettingsWriteReport();
    settingsFile.reset();
    ChangeHelp(nullptr);
    helpFile.reset();
    fontSettings.reset();
    Context().SetLanguages(nullptr);
    programFile.reset();
    CloseStartupLogo();
    HideBalloon();
    Text::FreeResources();
}
