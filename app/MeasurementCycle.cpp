// The measurement cycle of the main window: asks the instrument for a new measurement and types
// the values of the selected output functions into the application that has the focus, or
// forwards the printout of a printing instrument.

#include "app/MyWorkWindow.h"

#include "app/KeyOutput.h"
#include "app/OutputSeparator.h"
#include "app/PrintoutTokens.h"
#include "app/SettingsKeys.h"
#include "app/TypeSteps.h"
#include "app/WorkWindowTexts.h"
#include "color/ColorName.h"
#include "color/FunctionOutput.h"
#include "color/Spectrum.h"
#include "color/ValueText.h"
#include "instrument/DeviceAccess.h"
#include "platform/Application.h"
#include "platform/DeviceLock.h"
#include "platform/International.h"
#include "platform/Keyboard.h"
#include "platform/Misc.h"
#include "text/Text.h"

#include <ctime>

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

} // namespace

void MyWorkWindow::MeasurementCycle() {
    // A poll posted before the instrument was let go must not start the timer again.
    if (!connected)
        return;
    if (IsDeviceLocked()) {
        measurementTimer.Start();
        return;
    }
    DeviceLock lock;
    // A block made while one of our windows had the focus waits until the focus is elsewhere;
    // the instrument is not asked again meanwhile, so nothing is typed twice or out of order.
    if (waitingBlock) {
        TypeWaitingBlock();
        measurementTimer.Start();
        return;
    }
    if (const FunctionEntry* printout = SelectedPrintoutFunction()) {
        PrintoutCycle(*printout);
        failedPolls = 0;
        measurementTimer.Start();
        return;
    }

    std::uint8_t status = 0, number = 0;
    const bool polled = PollNewMeasurement(status, number);
    if (polled && status == 1) {
        waitingBlock = WaitingBlock{MeasurementSteps(number), true};
        TypeWaitingBlock();
    } else {
        measurementTimer.ChangeTimeout(PollIntervalMs);
    }

    if (polled) {
        failedPolls = 0;
        measurementTimer.Start();
    } else if (++failedPolls < FailedPollsToDisconnect) {
        measurementTimer.Start();
    } else {
        Disconnect(ReadSettingsNumber(SettingsKeys::DeviceClass));
    }
}

bool MyWorkWindow::PollNewMeasurement(std::uint8_t& status, std::uint8_t& number) {
    const bool slowFirmware =
        access->IsaLumetta() && access->GetSWVersion() <= LastSlowLumettaVersion;
    const int previousTimeout = slowFirmware ? access->ChangeTimeOut(SlowLumettaPollTimeoutMs) : 0;
    const bool polled = access->NewMeasureRequest(status, number);
    if (slowFirmware)
        access->ChangeTimeOut(previousTimeout);
    return polled;
}

const FunctionEntry* MyWorkWindow::SelectedPrintoutFunction() const {
    for (const auto& entry : functionList.Entries())
        if (entry->selected && entry->kind == FunctionKind::Printout)
            return entry.get();
    return nullptr;
}

OutputSteps MyWorkWindow::MeasurementSteps(std::uint8_t number) {
    const bool labels = ReadSettingsNumber(SettingsKeys::Label) != 0;
    OutputSteps steps;
    const int count = static_cast<int>(functionList.Entries().size());
    for (int position = 0; position < count; ++position) {
        const FunctionEntry* entry = functionList.FindAtPosition(position);
        if (!entry)
            continue;
        if (labels)
            Append(steps, LabelSteps(entry->name));
        Append(steps, FunctionSteps(*entry, number));
    }
    steps.push_back(BlockStep());
    return steps;
}

OutputSteps MyWorkWindow::FunctionSteps(const FunctionEntry& entry, std::uint8_t number) {
    const char separator = DecimalSeparator();
    const auto code = static_cast<std::uint8_t>(entry.code);
    float values[SpectrumSize];
    std::uint8_t flag = 0;
    switch (entry.kind) {
    case FunctionKind::ColourValues:
        if (!access->CRequest(number, code, values, flag))
            return {};
        return ValueSteps(values, 3, entry.decimals, separator);
    case FunctionKind::Difference:
        if (!access->CDifRequest(ReferenceNumber, code, values, flag))
            return {};
        if (const int count = DifferenceValueCount(entry.code))
            return ValueSteps(values, count, entry.decimals, separator);
        return {};
    case FunctionKind::Spectrum:
        if (!access->SpectrumRequest(number, code, values, flag))
            return {};
        return ValueSteps(values, SpectrumSize, entry.decimals, separator);
    case FunctionKind::Density: {
        std::uint8_t channel = 0;
        if (!access->DensityRequest(number, values, channel, flag))
            return {};
        if (entry.code != DensitometerFunctionCode)
            return DensitySteps(entry.code, values, channel, entry.decimals, separator);
        std::uint8_t result = 0, afterResult = 0, last = 0;
        std::uint16_t count = 0;
        float value = 0;
        if (!access->SeqValueRequest(CurrentFunctionResult, 0, result, afterResult, count, value,
                                     last))
            return {};
        return DensitometerSteps({result, count, value}, values, channel, entry.decimals, separator,
                                 DensitometerFunctionNames());
    }
    case FunctionKind::Index:
        if (!access->IndexValueRequest(entry.code < FirstDifferenceIndex ? number : ReferenceNumber,
                                       code, values, flag))
            return {};
        return ValueSteps(values, 1, entry.decimals, separator);
    case FunctionKind::Conditions: {
        MeasurementConditions conditions;
        if (!access->ParameterRequest(conditions))
            return {};
        return ConditionSteps(GetConditionOutputTexts(conditions), access->IsaDensitometer());
    }
    case FunctionKind::Extra: {
        if (entry.code == ColourNameCode) {
            TaggedSpectrum spectrum; // the default conditions: no filter, absolute white
            if (!access->SpectrumRequest(number, 0, spectrum.values, flag))
                return {};
            return TextFunctionSteps(ColorNameText(spectrum));
        }
        // Date and time of one moment, so that they never straddle midnight.
        const International& international = Application::Get()->GetAppInternational();
        const long long now = static_cast<long long>(std::time(nullptr));
        return DateTimeSteps(international.GetDate(now), international.GetTime(now));
    }
    default:
        return {};
    }
}

void MyWorkWindow::PrintoutCycle(const FunctionEntry& entry) {
    std::string text;
    // Not judged yet: what arrived of an unfinished line is parsed as well, and the parser
    // decides whether it is a printout.
    (void)access->GetDevicePrintout(text);
    bool beep = false;
    OutputSteps steps = PrintoutSteps(entry.code, text, DecimalSeparator(), beep);
    if (!beep)
        return;
    waitingBlock = WaitingBlock{std::move(steps), false};
    TypeWaitingBlock();
}

void MyWorkWindow::TypeWaitingBlock() {
    KeyOutputBurst burst; // reads where the focus is now
    if (IsOwnWindowActive()) {
        measurementTimer.ChangeTimeout(PollIntervalMs);
        return;
    }
    const WaitingBlock block = std::move(*waitingBlock);
    waitingBlock.reset();
    if (block.measurement)
        SetSeparatorKeyCount(0);
    TypeSteps(block.steps, {itemSeparator, functionSeparator, blockSeparator});
    Sound::Beep();
    if (block.measurement)
        measurementTimer.ChangeTimeout(NextMeasurementIntervalMs);
}
