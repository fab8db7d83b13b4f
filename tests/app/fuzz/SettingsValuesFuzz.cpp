// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a settings file of arbitrary bytes read by everything that takes a value from
// it: the choice and place of the output functions, the separators, the font, the measurement
// condition words, the language index and the port paths. Each reader ends with a value it can
// use: a known language, a separator code or none, a font height and a path for every port.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <unistd.h>

#include "app/FontSettings.h"
#include "context/LanguageSelector.h"
#include "app/OutputSeparator.h"
#include "catalogue/FunctionCatalogue.h"
#include "color/TrxSet.h"
#include "platform/Config.h"
#include "platform/ProgramSettings.h"
#include "platform/SerialLine.h"
#include "text/Text.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/settings-values-fuzz-XXXXXX";
        return std::string(::mkdtemp(name));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The condition words and function names are those of the program's own text files.
    const std::string lng = TARVOLIN_SOURCE_DIR "/lng/";
    for (const char* group : {"TRXSTR", "FRBSTR", "TRVL", "Device"})
        Text::LoadText(lng + group, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int deviceClass = in.ConsumeIntegralInRange(0, 7);
    const std::uint32_t deviceType = in.ConsumeIntegral<std::uint32_t>();
    const std::string path = Folder() + "/Tarvolin.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << in.ConsumeRemainingBytesAsString();
    OpenProgramSettings(path);
    Config& settings = *GetProgramSettingsConfig();

    for (int port = 0; port < 4; ++port)
        if (SerialLine::PortDevicePath(port).empty())
            __builtin_trap();
    for (const char* name : {"ItemSeparator", "FunctionSeparator", "BlockSeparator"}) {
        OutputSeparator separator(name, false);
        separator.GetCodeText();
    }
    FontSettings fonts(path, FontSettings::Script::Other);
    fonts.GetAppFont();
    {
        TrxSet conditions(&settings, deviceType);
        MeasurementConditions read;
        conditions.GetConditions(read);
        conditions.GetIllumination();
        conditions.GetDxxTempNr();
    }
    {
        LanguageSelector languages(settings, TARVOLIN_SOURCE_DIR "/lng/TRVL.LNG");
        if (languages.GetCurrent() >= LanguageSelector::Count)
            __builtin_trap();
        languages.GetCountryCode();
    }
    {
        DeviceFacts facts;
        facts.deviceType = deviceType;
        facts.trx = deviceClass == 0;
        facts.orb = deviceClass == 5;
        FunctionCatalogue catalogue;
        catalogue.Rebuild(DeviceClassOf(deviceClass), facts);
        catalogue.Renumber();
    } // stores every choice and place back into the file
    CloseProgramSettings();
    return 0;
}
