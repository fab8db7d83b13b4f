// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application framework: it owns what lives as long as the run (the application context
// with the settings, folders, language and colour system; the fonts, the help file and the start
// logo), starts it from the command line and takes it down again.

#include "context/ApplicationContext.h"
#include "platform/Application.h"

#include <memory>
#include <optional>
#include <string>

class FontSettings;
class Help;
class StartupLogo;

class KORVATApp : public Application {
public:
    KORVATApp();
    ~KORVATApp() override;

    bool QueryExit() override { return Application::QueryExit(); }
    // Program folder + program base name + ".ini" when the user may write there, else the
    // same name in the user's configuration folder (see SettingsLocation.h); decided once.
    virtual std::string GetSettingsFileName();

    void InitFramework(int argc, const char* const* argv, const std::string& textFileCode);
    void ExitFramework();

    ApplicationContext& Context() { return context; }
    std::string GetProgramFile() const { return context.ProgramFile(); }
    std::string GetProgramDir() const { return context.ProgramFolder(); }
    std::string GetLanguageDir() const { return context.LanguageFolder(); }
    std::string GetDocDir() const { return context.DocumentFolder(); }
    void LoadTextGroup(const std::string& baseName);
    FontSettings* GetFontSettings() const { return fontSettings.get(); }

    static std::string GetProductName() { return "Korvatek Tarvolin"; }
    static std::string GetVersionText() { return "V2.5"; }

protected:
    // Hides and destroys the start logo, if one is shown.
    void CloseStartupLogo();
    // The start logo stays until the main window has been drawn, then goes.
    void CloseStartupLogoWhenPainted(Window& mainWindow);

private:
    ApplicationContext context;
    std::optional<std::string> settingsFile;
    std::unique_ptr<FontSettings> fontSettings;
    std::unique_ptr<Help> helpFile;
    std::unique_ptr<StartupLogo> startupLogo;
};
