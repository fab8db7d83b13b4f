// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application-wide state that the shell and the dialogs share: the program file and the
// folders that follow from it, the program settings (read and written with the internal error
// report when they are missing), the language selector, the colour system, the number of
// measurements to average and the instrument library whose identification the dialogs show.
// The application object owns the one context of the run and installs it for its life; the
// library is only lent: the instrument session owns it, and the application owns the session.

#include <memory>
#include <string>

class Config;
class LanguageSelector;
class TRXLib;

class ApplicationContext {
public:
    ApplicationContext();
    ~ApplicationContext();
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // The context installed by the application object; an internal error when there is none.
    static ApplicationContext& Current();
    // Makes this the context of the run until it is destroyed or another one is installed.
    void Install();

    // The program file as started; empty until the framework has started.
    const std::string& ProgramFile() const { return programFile; }
    void SetProgramFile(std::string file) { programFile = std::move(file); }
    std::string ProgramFolder() const;
    std::string LanguageFolder() const;
    std::string DocumentFolder() const;

    std::string ReadSetting(const std::string& group, const std::string& key) const;
    std::string ReadSettingDefault(const std::string& group, const std::string& key,
                                   const std::string& defaultValue) const;
    void WriteSetting(const std::string& group, const std::string& key,
                      const std::string& value) const;
    Config* ProgramSettings() const;
    int ReadMeanCount() const;
    void WriteMeanCount(int count) const;

    LanguageSelector* Languages() const { return languages.get(); }
    void SetLanguages(std::unique_ptr<LanguageSelector> selector);
    int ColorSystem() const { return colorSystem; }
    void SetColorSystem(int system) { colorSystem = system; }
    const TRXLib* InstrumentLibrary() const { return library; }
    void LendInstrumentLibrary(const TRXLib* lent) { library = lent; }

private:
    std::string programFile;
    std::unique_ptr<LanguageSelector> languages;
    int colorSystem = 1;
    const TRXLib* library = nullptr;
};
