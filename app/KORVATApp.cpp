#include "app/KORVATApp.h"

#include "app/CommandLine.h"
#include "app/FontSettings.h"
#include "app/LanguageSelector.h"
#include "platform/SettingsKeys.h"
#include "app/SettingsWriteReport.h"
#include "platform/CodePage.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/InternalError.h"
#include "platform/International.h"
#include "platform/Misc.h"
#include "platform/ProgramSettings.h"
#include "platform/Resources.h"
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
std::unique_ptr<LanguageSelector> languageSelector;
std::unique_ptr<FontSettings> fontSettings;
std::unique_ptr<Help> helpFile;
StartupLogo* startupLogo = nullptr;
int colorSystem = 1;
bool commandBusy = false;
TRXLib* instrumentLibrary = nullptr;
void (*destroyInstrumentLibrary)(TRXLib*) = nullptr;

const char* Module = "kvapp";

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
    settingsFile = std::make_unique<std::string>(
        ChooseSettingsFile(beside, SettingsEnvironment::FromProcess(), "tarvolin"));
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
    return GetBaseDir() + "/LNG";
}
std::string KORVATApp::GetDocDir() {
    return GetBaseDir() + "/DOC";
}

void KORVATApp::LoadTextGroup(const std::string& baseName) {
    unsigned short code = languageSelector ? languageSelector->GetCountryCode() : 1;
    Text::LoadText(GetLanguageDir() + "/" + baseName, code);
}

std::string KORVATApp::ReadSetting(const std::string& group, const std::string& key) {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 714);
    return ReadProgramSetting(group, key);
}

std::string KORVATApp::ReadSettingDefault(const std::string& group, const std::string& key,
                                          const std::string& defaultValue) {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 714);
    return ReadProgramSettingDefault(group, key, defaultValue);
}

void KORVATApp::WriteSetting(const std::string& group, const std::string& key,
                             const std::string& value) {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 740);
    WriteProgramSetting(group, key, value);
}

Config* KORVATApp::GetProgramSettings() {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 885);
    return GetProgramSettingsConfig();
}

int KORVATApp::ReadMeanCount() {
    return static_cast<int>(
        TextToLong(ReadSettingDefault(SettingsKeys::TRX, SettingsKeys::Mean, "1")));
}

void KORVATApp::WriteMeanCount(int count) {
    WriteSetting(SettingsKeys::TRX, SettingsKeys::Mean, std::to_string(count));
}

LanguageSelector* KORVATApp::GetLanguageSelector() {
    return languageSelector.get();
}
FontSettings* KORVATApp::GetFontSettings() {
    return fontSettings.get();
}
int KORVATApp::GetColorSystem() {
    return colorSystem;
}
void KORVATApp::SetColorSystem(int value) {
    colorSystem = value;
}
bool KORVATApp::IsCommandBusy() {
    return commandBusy;
}
void KORVATApp::SetCommandBusy(bool busy) {
    commandBusy = busy;
}

void KORVATApp::SetInstrumentLibrary(TRXLib* library, void (*destroy)(TRXLib*)) {
    if (instrumentLibrary && destroyInstrumentLibrary && instrumentLibrary != library)
        destroyInstrumentLibrary(instrumentLibrary);
    instrumentLibrary = library;
    destroyInstrumentLibrary = destroy;
}

TRXLib* KORVATApp::GetInstrumentLibrary() {
    return instrumentLibrary;
}

void KORVATApp::InitFramework(int argc, const char* const* argv, const std::string& textFileCode) {
    const FrameworkArguments args = ScanFrameworkArguments(argc, argv);
    EnableSVLook(false);
    programFile = std::make_unique<std::string>(ProgramFilePath(argc > 0 ? argv[0] : nullptr));
    // The bitmaps lie beside the program.
    SetResourceFolder(GetProgramDir());
    StartSettingsWriteReport();
    OpenProgramSettings(GetSettingsFileName());

    const std::string availability = GetLanguageDir() + "/" + textFileCode + ".LNG";
    if (args.languageCode != 0) {
        LanguageSelector temporary(*GetProgramSettingsConfig(), availability);
        temporary.SetLanguageByCode(static_cast<unsigned short>(args.languageCode));
    }
    languageSelector =
        std::make_unique<LanguageSelector>(*GetProgramSettingsConfig(), availability);
    SetCodePage(languageSelector->GetCodePage());

    FontSettings::Script script = languageSelector->IsJapanese()  ? FontSettings::Script::Japanese
                                  : languageSelector->IsChinese() ? FontSettings::Script::Chinese
                                                                  : FontSettings::Script::Other;
    fontSettings = std::make_unique<FontSettings>(GetSettingsFileName(), script);
    ChangeAppFont(fontSettings->GetAppFont());

    if (!args.noLogo) {
        startupLogo = new StartupLogo(nullptr);
        startupLogo->Show();
        for (int i = 0; i < 20; ++i)
            Reschedule();
    }

    helpFile = std::make_unique<Help>(GetDocDir() + "/" + textFileCode +
                                      std::to_string(languageSelector->GetCountryCode()) + ".HLP");
    ChangeHelp(helpFile.get());
    EnableHelp(3);

    colorSystem = static_cast<int>(
        TextToLong(ReadSettingDefault(SettingsKeys::Settings, SettingsKeys::ColorSystem, "1")));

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

void KORVATApp::ExitFramework() {
    if (instrumentLibrary && destroyInstrumentLibrary)
        destroyInstrumentLibrary(instrumentLibrary);
    instrumentLibrary = nullptr;
    CloseProgramSettings();
    StopSettingsWriteReport();
    settingsFile.reset();
    ChangeHelp(nullptr);
    helpFile.reset();
    fontSettings.reset();
    languageSelector.reset();
    programFile.reset();
    CloseStartupLogo();
    HideBalloon();
    Text::FreeResources();
}
