// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application framework: settings file, folders, language and its texts, help, fonts and
// start logo, all application-wide; what the dialogs share with it is kept in the application
// context below both.

#include "platform/Application.h"

#include <string>

class Config;
class LanguageSelector;
class FontSettings;
class Help;
class StartupLogo;
class TRXLib;

class KORVATApp : public Application {
public:
    bool QueryExit() override { return Application::QueryExit(); }
    // Program folder + program base name + ".ini" when the user may write there, else the
    // same name in the user's configuration folder (see SettingsLocation.h).
    virtual std::string GetSettingsFileName();

    void InitFramework(int argc, const char* const* argv, const std::string& textFileCode);
    void ExitFramework();

    static std::string GetProgramFile();
    static std::string GetProgramDir();
    static std::string GetBaseDir();
    static std::string GetLanguageDir();
    static std::string GetDocDir();
    void LoadTextGroup(const std::string& baseName);

    static std::string ReadSetting(const std::string& group, const std::string& key);
    static std::string ReadSettingDefault(const std::string& group, const std::string& key,
                                          const std::string& defaultValue);
    static void WriteSetting(const std::string& group, const std::string& key,
                             const std::string& value);
    static Config* GetProgramSettings();
    static int ReadMeanCount();
    static void WriteMeanCount(int count);

    static LanguageSelector* GetLanguageSelector();
    static FontSettings* GetFontSettings();
    static int GetColorSystem();
    static void SetColorSystem(int colorSystem);

    static std::string GetProductName() { return "Korvatek Tarvolin"; }
    static std::string GetVersionText() { return "V2.5"; }

    // The instrument library, lent by the instrument session that owns it, for the dialogs that
    // show what it identified; the application context keeps it (ApplicationContext.h).
    static void SetInstrumentLibrary(const TRXLib* library);
    static const TRXLib* GetInstrumentLibrary();

protected:
    // Hides and destroys the start logo, if one is shown.
    static void CloseStartupLogo();
    // The start logo stays until the main window has been drawn, then goes.
    static void CloseStartupLogoWhenPainted(Window& mainWindow);
};
