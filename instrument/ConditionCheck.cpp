// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a serial instrument's measurement conditions in step with the operator's: the check
// that asks before it overwrites them, their download and request, and the filter change that
// only the operator can make.

#include <cstdint>
#include <string>

#include "color/ConditionTexts.h"
#include "color/TrxSet.h"
#include "instrument/SerialFamilyDriver.h"
#include "instrument/TRXLib.h"
#include "instrument/UsbConditions.h"
#include "platform/Prompter.h"
#include "platform/StopFlag.h"
#include "text/Text.h"

namespace {

constexpr const char* TextGroupName = "TRXLib";

// Texts of the group.
enum : unsigned long {
    LumettaWhiteStep = 0,
    QuestionHead = 1,
    QuestionIntro = 2,
    IlluminantItem = 3,
    WhiteBaseItem = 4,
    AfterFilterName = 8,
    BeforeFilterName = 9,
    ObserverItem = 17,
    FilterWasSet = 19,
};

constexpr int LumettaDeviceType = 0x400000;
constexpr int PaperWhiteBase = 0;
constexpr int AbsoluteWhiteBase = 1;
// What a serial request reports as the temperature of an illuminant that has none.
constexpr int NoDxxTemperature = 65;
// The instrument keeps the Dxx temperature of illuminant code c in slot c + 80; the operator's
// Dxx is written to the slot of code 16.
constexpr int DxxSlotOffset = 80;
constexpr std::uint8_t OperatorDxxSlot = DxxIlluminantCode + DxxSlotOffset;

// Measurement modes the white measurement after a filter change has to leave as it found them.
constexpr std::uint8_t ModeQuery = 155;
constexpr int TableModeOn = 156;
constexpr int EmissionMode = 157;
constexpr int ReflectanceControl = 155;
constexpr int EmissionControl = 157;

short ShowWarning(int style, const std::string& text) {
    return AskUser(BoxKind::Warning, style, "", text);
}

// One line of the list of changed conditions: a line break, the label, the wanted value.
void AppendItem(std::string& list, const std::string& label, const std::string& value) {
    list.append("\n").append(label).append(" ").append(value).append(" ");
}

} // namespace

bool SerialFamilyDriver::ParameterDownload(int densityStandard, int whiteBase, int illuminant,
                                           int observer) {
    return library.DownloadParameters(
        static_cast<std::uint8_t>(densityStandard), static_cast<std::uint8_t>(whiteBase),
        static_cast<std::uint8_t>(illuminant), static_cast<std::uint8_t>(observer));
}

bool SerialFamilyDriver::SerialDxxTemperature(int illuminant, int& temperature) {
    if (!IsDxxIlluminant(illuminant)) {
        temperature = NoDxxTemperature;
        return true;
    }
    std::uint16_t reported;
    if (!library.RequestDxxTemperature(static_cast<std::uint8_t>(illuminant + DxxSlotOffset),
                                       reported))
        return false;
    temperature = reported;
    return true;
}

bool SerialFamilyDriver::ParameterRequest(MeasurementConditions& conditions) {
    int standard, base, light, temperature, observer, filter;
    if (!library.RequestParameters(standard, base, light, observer, filter))
        return false;
    if (!SerialDxxTemperature(light, temperature))
        return false;
    conditions = MeasurementConditions(filter, base, light, static_cast<std::int16_t>(temperature),
                                       observer, standard);
    return true;
}

bool SerialFamilyDriver::CheckSettings(TrxSet& wanted) {
    const int wantedLight = wanted.GetIllumination();
    const int wantedTemperature = wanted.GetDxxTempNr();
    const int wantedObserver = wanted.GetObserver();
    const int wantedBase = wanted.GetWhiteBase();
    const int wantedFilter = wanted.GetFilter();
    TextSegment texts(TextGroupName);

    int standard, base, light, observer, filter;
    if (!library.RequestParameters(standard, base, light, observer, filter))
        return false;
    bool result = true;
    std::string list;

    if (filter != wantedFilter) {
        if (library.IsaViseon() && library.SetFilter(static_cast<std::uint8_t>(wantedFilter))) {
            list += texts[FilterWasSet] + " " + FilterDisplayText(wantedFilter) + " ";
        } else {
            // Once the operator has fitted the filter, the check goes on as if it had been set.
            if (!AskForFilterChange(wantedFilter))
                return false;
        }
    }
    if (base != wantedBase)
        AppendItem(list, texts[WhiteBaseItem], WhiteBaseDisplayText(wantedBase));

    int temperature;
    if (!SerialDxxTemperature(light, temperature))
        return false;
    if (IsDxxIlluminant(light))
        light = DxxIlluminantCode;
    if (!SameIlluminant(light, temperature, wantedLight, wantedTemperature))
        AppendItem(list, texts[IlluminantItem],
                   IlluminantDisplayText(wantedLight, wantedTemperature));
    if (observer != wantedObserver)
        AppendItem(list, texts[ObserverItem], ObserverDisplayText(wantedObserver));

    if (list.empty())
        return result;

    // A Lumetta takes the operator's settings without being asked.
    if (library.DeviceTypeCode() != LumettaDeviceType) {
        const int style = library.IsaViseon() ? WB_OK : WB_OK_CANCEL;
        const std::string question =
            texts[QuestionHead] + "\n\n" + texts[QuestionIntro] + "\n" + list;
        if (ShowWarning(style, question) == RET_CANCEL)
            return false;
    }
    if (wantedLight == DxxIlluminantCode)
        result = library.SetDxxTemperature(OperatorDxxSlot,
                                           static_cast<std::uint16_t>(wantedTemperature));
    if (result)
        result = library.DownloadParameters(
            static_cast<std::uint8_t>(standard), static_cast<std::uint8_t>(wantedBase),
            static_cast<std::uint8_t>(wantedLight), static_cast<std::uint8_t>(wantedObserver));
    return result;
}

bool SerialFamilyDriver::AskForFilterChange(int wantedFilter) {
    TextSegment texts(TextGroupName);
    const bool lumetta = library.DeviceTypeCode() == LumettaDeviceType;
    const std::string filterText = FilterDisplayText(wantedFilter) + texts[AfterFilterName];
    // The instrument's conditions as last read; until a request succeeds they are unknown and
    // the white measurement leaves the white base alone.
    int standard = -1, base = -1, light = -1, observer = -1;

    for (;;) {
        // A stopped request is no reason to ask the operator for the filter.
        if (InstrumentStop().Requested())
            return false;
        int readStandard, readBase, readLight, readObserver, filter;
        if (library.RequestParameters(readStandard, readBase, readLight, readObserver, filter)) {
            if (filter == wantedFilter)
                return true;
            standard = readStandard;
            base = readBase;
            light = readLight;
            observer = readObserver;
        }

        if (!lumetta) {
            if (ShowWarning(WB_OK_CANCEL, texts[BeforeFilterName] + filterText) == RET_CANCEL)
                return false;
            continue;
        }
        const std::string instruction = library.TablePresent()
                                            ? texts[BeforeFilterName] + filterText
                                            : "1. " + texts[BeforeFilterName] + filterText +
                                                  " !\n\n2. " + texts[LumettaWhiteStep];
        if (ShowWarning(WB_OK_CANCEL, instruction) != RET_OK)
            return false;
        LumettaWhiteAfterFilterChange(standard, base, light, observer);
    }
}

// The outcomes are not judged here: each failing command has shown its message, and the loop
// asks for the instrument's filter again.
void SerialFamilyDriver::LumettaWhiteAfterFilterChange(int densityStandard, int whiteBase,
                                                       int illuminant, int observer) {
    const auto D = static_cast<std::uint8_t>(densityStandard);
    const auto I = static_cast<std::uint8_t>(illuminant);
    const auto O = static_cast<std::uint8_t>(observer);
    const bool table = library.TablePresent();
    const bool paper = whiteBase == PaperWhiteBase;

    std::uint8_t mode = 0;
    (void)library.RequestMode(ModeQuery, mode);
    // The white is measured against the absolute white base, in reflectance.
    if (paper)
        (void)library.DownloadParameters(D, AbsoluteWhiteBase, I, O);
    if (mode == EmissionMode)
        (void)library.MeasurementControl(ReflectanceControl, 0);

    std::uint16_t w1 = 0, w2 = 0;
    if (table) {
        if (mode == TableModeOn)
            (void)library.SetTableMode(0);
        std::uint8_t last;
        (void)library.TableCommand05(0, w1, w2, last);
        (void)library.TableCommand06(0);
        (void)library.TableCommand04();
    }
    (void)library.MeasureWhite();
    if (table) {
        (void)library.TableCommand03();
        (void)library.TableCommand00(0, w1, w2);
        if (mode == TableModeOn)
            (void)library.SetTableMode(1);
    }

    if (mode == EmissionMode)
        (void)library.MeasurementControl(EmissionControl, 0);
    if (paper)
        (void)library.DownloadParameters(D, PaperWhiteBase, I, O);
}
