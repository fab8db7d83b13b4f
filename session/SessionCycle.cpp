// SPDX-License-Identifier: GPL-3.0-or-later
// The session's measurement cycle: asks the instrument for a new measurement and hands the
// values of the selected output functions to the GUI thread, which types them; or forwards the
// printout of a printing instrument.

#include "color/ColorName.h"
#include "color/FunctionOutput.h"
#include "color/Spectrum.h"
#include "color/ValueText.h"
#include "instrument/DeviceAccess.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/GuiThread.h"
#include "platform/International.h"
#include "platform/Misc.h"
#include "platform/ProgramSettings.h"
#include "platform/Prompter.h"
#include "platform/SerialLine.h"
#include "platform/SettingsKeys.h"
#include "platform/Timer.h"
#include "session/InstrumentSession.h"
#include "session/MeasurementRequests.h"
#include "session/PrintoutTokens.h"
#include "session/SessionTexts.h"
#include "session/SessionView.h"
#include "session/WorkWindowTexts.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>

namespace {

// Differences, and the indices that are differences, are asked for against the instrument's
// reference rather than a measurement.
constexpr std::uint8_t ReferenceNumber = 64;
constexpr int FirstDifferenceIndex = 16;
// Old Lumetta firmware gets a reply time-out of its own for the poll.
constexpr int LastSlowLumettaVersion = 112;
constexpr int SlowLumettaPollTimeoutMs = 3000;
// A silent instrument is given up after so many failed polls in a row.
constexpr int FailedPollsToDisconnect = 5;
// Polls are a second apart; after a measurement the next one comes at once, so that further
// measurements stored in the instrument follow back to back.
constexpr unsigned long PollIntervalMs = 1000;
constexpr unsigned long NextMeasurementIntervalMs = 1;
// The densitometer function asks for the result of the instrument's current function.
constexpr std::uint8_t CurrentFunctionResult = 232;

constexpr int DensitometerFunctionCode = 2;
constexpr int ColourNameCode = 0;

DensitometerNames DensitometerFunctionNames() {
    TextSegment texts(WorkWindowTexts::Group);
    DensitometerNames names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = texts[WorkWindowTexts::FirstDensitometerName + i];
    return names;
}

OutputSteps StepsOf(const MeasurementRequests::Values& values, int count, int decimals,
                    char separator) {
    return ValueSteps(values->data(), count, decimals, separator);
}

} // namespace

void InstrumentSession::MeasurementCycle() {
    // A tick that was on its way when the instrument was let go does nothing.
    if (!connected)
        return;
    // A block the view did not take waits here and is offered again; the instrument is not asked
    // meanwhile, so nothing is typed twice or out of order. (The main window takes every block:
    // its typing queue holds what waits for the focus, and the session goes on fetching.)
    if (waitingBlock) {
        TypeWaitingBlock();
        StartTimer();
        return;
    }
    if (const FunctionEntry* printout = SelectedPrintoutFunction()) {
        PrintoutCycle(*printout);
        failedPolls = 0;
        StartTimer();
        return;
    }

    std::uint8_t status = 0, number = 0;
    const bool polled = PollNewMeasurement(status, number);
    if (polled && status == 1) {
        waitingBlock = WaitingBlock{MakeMeasurement(number), {}};
        TypeWaitingBlock();
    } else {
        SetTimerInterval(PollIntervalMs);
    }

    if (polled) {
        failedPolls = 0;
        StartTimer();
    } else if (++failedPolls < FailedPollsToDisconnect) {
        StartTimer();
    } else {
        const std::string port =
            access->IsaOrbis() ? std::string("USB")
                               : PortName(static_cast<int>(TextToLong(ReadProgramSetting(
                                     SettingsKeys::Settings, SettingsKeys::Port))));
        Disconnect(static_cast<int>(TextToLong(
            ReadProgramSettingDefault(SettingsKeys::Settings, SettingsKeys::DeviceClass, "0"))));
        // Said after the disconnect, which has its own word for the status bar.
        state.messageText = FillIn(
            TextSegment(SessionTexts::Group)[SessionTexts::StoppedAnswering], {port});
        Publish();
        CurrentPrompter().Beep();
    }
}

void InstrumentSession::ReportIncompleteFunctions(const Measurement& measurement) {
    std::string names;
    for (const MeasuredFunction& function : measurement.functions)
        if (!function.complete)
            names += (names.empty() ? "" : ", ") + function.name;
    // A complete measurement clears the report of an earlier one.
    const std::string text =
        names.empty() ? std::string()
                      : FillIn(TextSegment(SessionTexts::Group)[SessionTexts::FunctionsLeftEmpty],
                               {names});
    if (text != state.messageText) {
        state.messageText = text;
        Publish();
    }
}

bool InstrumentSession::PollNewMeasurement(std::uint8_t& status, std::uint8_t& number) {
    const bool slowFirmware =
        access->IsaLumetta() && access->GetSWVersion() <= LastSlowLumettaVersion;
    const int previousTimeout = slowFirmware ? access->ChangeTimeOut(SlowLumettaPollTimeoutMs) : 0;
    const bool polled = access->NewMeasureRequest(status, number);
    if (slowFirmware)
        access->ChangeTimeOut(previousTimeout);
    return polled;
}

const FunctionEntry* InstrumentSession::SelectedPrintoutFunction() const {
    for (const auto& entry : functionList.Entries())
        if (entry->selected && entry->kind == FunctionKind::Printout)
            return entry.get();
    return nullptr;
}

Measurement InstrumentSession::MakeMeasurement(std::uint8_t number) {
    Measurement measurement;
    measurement.receivedAt = std::chrono::system_clock::now();
    const int deviceClass = static_cast<int>(TextToLong(
        ReadProgramSettingDefault(SettingsKeys::Settings, SettingsKeys::DeviceClass, "0")));
    InstrumentIdentity& instrument = measurement.instrument;
    instrument.name = state.deviceName;
    instrument.deviceType = access->GetDeviceType();
    instrument.softwareVersion = access->GetSWVersion();
    instrument.deviceClass = deviceClass;
    instrument.connection =
        access->IsaOrbis() ? std::string("USB")
                           : SerialLine::PortDevicePath(static_cast<int>(TextToLong(
                                 ReadProgramSetting(SettingsKeys::Settings, SettingsKeys::Port))));
    measurement.conditions = downloadedConditions;
    measurement.conditionsText = state.conditionsText;
    measurement.number = number;

    const bool labels = TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings,
                                                             SettingsKeys::Label, "0")) != 0;
    MeasurementRequests requests(*access, number);
    const int count = static_cast<int>(functionList.Entries().size());
    for (int position = 0; position < count; ++position) {
        const FunctionEntry* entry = functionList.FindAtPosition(position);
        if (!entry)
            continue;
        measurement.functions.push_back(Measure(*entry, requests, measurement, labels));
        Append(measurement.steps, measurement.functions.back().steps);
    }
    measurement.steps.push_back(BlockStep());
    ReportIncompleteFunctions(measurement);
    return measurement;
}

MeasuredFunction InstrumentSession::Measure(const FunctionEntry& entry,
                                            MeasurementRequests& requests,
                                            const Measurement& measurement, bool labels) {
    MeasuredFunction result{entry.name, static_cast<int>(entry.kind), entry.code, {}, {}, true};
    if (labels)
        Append(result.steps, LabelSteps(entry.name));
    const char separator = DecimalSeparator();
    const auto code = static_cast<std::uint8_t>(entry.code);
    const std::uint8_t number = measurement.number;
    // The values of a request that succeeded, with the steps they type.
    const auto typed = [&](const MeasurementRequests::Values& values, OutputSteps steps) {
        result.values = *values;
        Append(result.steps, steps);
    };
    // A function whose request failed twice types its separators with empty values, as many as
    // it would have typed, so that the later values of the row keep their cells.
    const std::array<float, SpectrumSize> none = [] {
        std::array<float, SpectrumSize> values;
        values.fill(std::numeric_limits<float>::quiet_NaN());
        return values;
    }();
    const auto failed = [&](OutputSteps empty) {
        result.complete = false;
        Append(result.steps, empty);
    };

    switch (entry.kind) {
    case FunctionKind::ColourValues:
        if (const auto& values = requests.Colour(code))
            typed(values, StepsOf(values, 3, entry.decimals, separator));
        else
            failed(ValueSteps(none.data(), 3, entry.decimals, separator));
        break;
    case FunctionKind::Difference: {
        const int count = DifferenceValueCount(entry.code);
        if (const auto& values = requests.Difference(ReferenceNumber, code))
            typed(values,
                  count ? StepsOf(values, count, entry.decimals, separator) : OutputSteps{});
        else
            failed(count ? ValueSteps(none.data(), count, entry.decimals, separator)
                         : OutputSteps{});
        break;
    }
    case FunctionKind::Spectrum:
        if (const auto& values = requests.Spectrum(code))
            typed(values, StepsOf(values, SpectrumSize, entry.decimals, separator));
        else
            failed(ValueSteps(none.data(), SpectrumSize, entry.decimals, separator));
        break;
    case FunctionKind::Density: {
        std::uint8_t channel = 0;
        const auto& values = requests.Density(channel);
        if (entry.code != DensitometerFunctionCode) {
            if (values)
                typed(values,
                      DensitySteps(entry.code, values->data(), channel, entry.decimals, separator));
            else
                // With no reply the chosen channel is unknown: the first stands in for it.
                failed(DensitySteps(entry.code, none.data(), 0, entry.decimals, separator));
            break;
        }
        std::uint8_t code = 0, afterResult = 0, last = 0;
        std::uint16_t count = 0;
        float value = 0;
        const auto functionResult = [&] {
            return access->SeqValueRequest(CurrentFunctionResult, 0, code, afterResult, count,
                                           value, last);
        };
        if (!values || !(functionResult() || functionResult())) {
            // The function's own result decides what it types; without it, one empty value.
            failed(ValueSteps(none.data(), 1, entry.decimals, separator));
            break;
        }
        typed(values, DensitometerSteps({code, count, value}, values->data(), channel,
                                        entry.decimals, separator, DensitometerFunctionNames()));
        break;
    }
    case FunctionKind::Index:
        if (const auto& values =
                requests.Index(entry.code < FirstDifferenceIndex ? number : ReferenceNumber, code))
            typed(values, StepsOf(values, 1, entry.decimals, separator));
        else
            failed(ValueSteps(none.data(), 1, entry.decimals, separator));
        break;
    case FunctionKind::Conditions:
        if (const auto& conditions = requests.Conditions())
            Append(result.steps,
                   ConditionSteps(GetConditionOutputTexts(*conditions), access->IsaDensitometer()));
        else
            failed(ConditionSteps(ConditionOutputTexts{}, access->IsaDensitometer()));
        break;
    case FunctionKind::Extra: {
        if (entry.code == ColourNameCode) {
            // The default conditions: no filter, absolute white.
            if (const auto& values = requests.Spectrum(0)) {
                TaggedSpectrum spectrum;
                std::copy(values->begin(), values->end(), spectrum.values);
                typed(values, TextFunctionSteps(ColorNameText(spectrum)));
            } else {
                failed(TextFunctionSteps(""));
            }
            break;
        }
        // Date and time of the moment the measurement reached us, so that they never straddle
        // midnight and stay the same when the block is typed later.
        const International& international = Application::Get()->GetAppInternational();
        const long long when =
            static_cast<long long>(std::chrono::system_clock::to_time_t(measurement.receivedAt));
        Append(result.steps,
               DateTimeSteps(international.GetDate(when), international.GetTime(when)));
        break;
    }
    default:
        break;
    }
    return result;
}

void InstrumentSession::PrintoutCycle(const FunctionEntry& entry) {
    std::string text;
    // The instrument stack hands out whole lines, split only between tokens; nothing while a
    // line is still arriving.
    (void)access->GetDevicePrintout(text);
    bool beep = false;
    OutputSteps steps = PrintoutSteps(entry.code, text, DecimalSeparator(), beep);
    if (!beep)
        return;
    waitingBlock = WaitingBlock{std::nullopt, std::move(steps)};
    TypeWaitingBlock();
}

void InstrumentSession::TypeWaitingBlock() {
    bool typed = false;
    const WaitingBlock& block = *waitingBlock;
    RunOnGuiThread([&] {
        typed = block.measurement ? view.TypeMeasurement(*block.measurement)
                                  : view.TypePrintout(block.printout);
    });
    if (!typed) {
        SetTimerInterval(PollIntervalMs);
        return;
    }
    const bool measurement = block.measurement.has_value();
    waitingBlock.reset();
    if (measurement)
        SetTimerInterval(NextMeasurementIntervalMs);
}
