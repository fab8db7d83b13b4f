// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application-wide state that the shell and the dialogs share, as one object of the run:
// the program settings (read and written with the internal error report when they are missing),
// the language selector, the colour system, the number of measurements to average and the
// instrument library whose identification the dialogs show. The library is only lent: the
// instrument session owns it, and the application owns the session.

#include <memory>
#include <string>

class Config;
class LanguageSelector;
class TRXLib;

class ApplicationContext {
public:
    // The one object of the run.
    static ApplicationContext& Current();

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
    ApplicationContext();
    ~ApplicationContext();

    std::unique_ptr<LanguageSelector> languages;
    int colorSystem = 1;
    const TRXLib* library = nullptr;
};
