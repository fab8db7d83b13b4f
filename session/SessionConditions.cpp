// SPDX-License-Identifier: GPL-3.0-or-later
// The session's measurement mode, measurement conditions and white calibration.

#include "color/ConditionTexts.h"
#include "color/TrxSet.h"
#include "instrument/DeviceAccess.h"
#include "instrument/DeviceClass.h"
#include "instrument/WaitCursor.h"
#include "platform/Config.h"
#include "platform/MessageBox.h"
#include "platform/ProgramSettings.h"
#include "platform/Prompter.h"
#include "platform/SettingsKeys.h"
#include "session/InstrumentSession.h"
#include "session/SessionTexts.h"
#include "session/WorkWindowTexts.h"
#include "text/Text.h"

namespace {

enum Mode { Reflection = 0, Emission = 1, Transmission = 2 };

std::string ModeName(int mode) {
    return TextSegment(WorkWindowTexts::ModeGroup)[WorkWindowTexts::FirstModeName +
                                                   static_cast<unsigned long>(mode)];
}

// Only the measuring instruments have a mode and conditions; the printout classes show none.
bool IsPrintoutClass(int deviceClass) {
    return !IsMeasuringClass(DeviceClassOf(deviceClass));
}

int StoredMode() {
    return static_cast<int>(
        TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings, SettingsKeys::Mode, "0")));
}

// The operator's conditions as stored, for the connected instrument's filters.
std::unique_ptr<TrxSet> StoredConditions(const DeviceAccess& access) {
    return std::make_unique<TrxSet>(GetProgramSettingsConfig(),
                                    static_cast<unsigned long>(access.GetDeviceType()));
}

} // namespace

// The status bar names a mode only when the instrument took it.
void InstrumentSession::ApplyMeasurementMode(int deviceClass, bool ask) {
    if (IsPrintoutClass(deviceClass)) {
        state.modeText.clear();
        return;
    }
    WaitCursor wait;
    wait.Show();
    if (!connected) {
        state.modeText.clear();
        return;
    }
    const int mode = StoredMode();
    if (!access->IsaLumetta() && !access->IsaOrbis()) {
        // These instruments measure reflection only.
        if (mode > Reflection)
            WriteProgramSetting(SettingsKeys::Settings, SettingsKeys::Mode, "0");
        state.modeText = ModeName(Reflection);
        return;
    }
    bool accepted = false;
    switch (mode) {
    case Reflection:
        // The scanning table's mode: one without a table refuses it and still measures.
        (void)access->SetReflectionTableMode();
        accepted = access->SetMeasurementMode(MeasurementMode::Reflectance);
        break;
    case Emission: {
        const long photometrical = TextToLong(
            ReadProgramSettingDefault(TrxSettings::Group, TrxSettings::PhotometricalMode, "0"));
        accepted = access->SetMeasurementMode(MeasurementMode::Emission);
        accepted = access->SetMeasurementMode(photometrical == 0 ? MeasurementMode::Absolute
                                                                 : MeasurementMode::Relative) &&
                   accepted;
        if (ask) {
            // The question is no wait: the cursor is normal while it is open.
            CurrentPrompter().Busy(false);
            const bool ok = Ask(WorkWindowTexts::PlaceOnWhiteStandard);
            CurrentPrompter().Busy(true);
            // The reference reports its own failure; the mode is set either way.
            if (ok)
                (void)access->MeasureEmissionReference();
        }
        break;
    }
    case Transmission:
        accepted = access->EnterTransmissionMode();
        break;
    default:
        return;
    }
    state.modeText = accepted ? ModeName(mode) : std::string();
}

void InstrumentSession::DownloadConditions(int deviceClass) {
    if (IsPrintoutClass(deviceClass)) {
        state.conditionsText.clear();
        return;
    }
    WaitCursor wait;
    wait.Show();
    if (!connected) {
        state.conditionsText.clear();
        return;
    }
    const bool spectral =
        access->IsaTRX() || access->IsaViseon() || access->IsaLumetta() || access->IsaOrbis();
    if (!spectral && !access->IsaDensitometer()) {
        state.conditionsText.clear();
        return;
    }

    std::unique_ptr<TrxSet> conditions = StoredConditions(*access);
    if (spectral) {
        // A refusal is reported by the check itself; what it left in the set is sent.
        (void)access->CheckSettings(*conditions);
        if (access->IsaOrbis()) {
            conditions->Save();
            if (conditions->GetWhiteBase() == 0 && !access->IsPaperDefined()) {
                if (!Ask(WorkWindowTexts::PlaceOnPaper) || !access->MeasurePaper())
                    CalibrationFailed();
            }
        }
    } else {
        // A densitometer's own filter and density standard win over the stored ones.
        MeasurementConditions reported;
        if (access->ParameterRequest(reported)) {
            MeasurementConditions merged;
            conditions->GetConditions(merged);
            merged.filter = reported.filter;
            merged.densityStandard = reported.densityStandard;
            conditions->SetConditions(merged);
        }
        conditions->Save();
    }
    // The download reports its own failure; the window shows what was asked for.
    (void)access->ParameterDownload(conditions->GetDensityStd(), conditions->GetWhiteBase(),
                                    conditions->GetIllumination(), conditions->GetObserver());
    conditions->GetConditions(downloadedConditions);

    std::string text = WhiteBaseDisplayText(conditions->GetWhiteBase()) + " ";
    if (spectral)
        text += IlluminantDisplayText(conditions->GetIllumination(), conditions->GetDxxTempNr()) +
                " " + ObserverDisplayText(conditions->GetObserver()) + " ";
    text += DensityStandardDisplayText(conditions->GetDensityStd()) + " " +
            FilterDisplayText(conditions->GetFilter());
    state.conditionsText = text;
}

void InstrumentSession::Calibrate() {
    const int mode = StoredMode();
    switch (mode) {
    case Reflection: {
        const bool absolute = StoredConditions(*access)->GetWhiteBase() == 1;
        if (absolute && (access->IsaLumetta() || access->IsaTRX() || access->IsaViseon() ||
                         access->IsaOrbis())) {
            ApplyMeasurementMode(0, true);
            Publish();
            // Type 8 calibrates without the operator placing it.
            if (access->GetDeviceType() != 8 && !Ask(WorkWindowTexts::PlaceOnWhiteStandard))
                return CalibrationCancelled();
            if (!access->ExecWhiteMeasurement())
                return CalibrationFailed();
            DownloadConditions(0);
            Publish();
            return CalibrationSucceeded();
        }
        if (access->IsaOrbis()) {
            if (!Ask(WorkWindowTexts::PlaceOnWhiteStandard))
                return CalibrationCancelled();
            if (!access->ExecWhiteMeasurement())
                return CalibrationFailed();
            if (!Ask(WorkWindowTexts::PlaceOnPaper))
                return CalibrationCancelled();
            return access->MeasurePaper() ? CalibrationSucceeded() : CalibrationFailed();
        }
        if (!Ask(WorkWindowTexts::PlaceOnPaper))
            return CalibrationCancelled();
        return access->ExecWhiteMeasurement() ? CalibrationSucceeded() : CalibrationFailed();
    }
    case Emission: {
        if (!Ask(WorkWindowTexts::PlaceOnWhiteStandard))
            return CalibrationCancelled();
        // The white measurement in reflection is a preparation; only the reference counts.
        if (access->SetMeasurementMode(MeasurementMode::Reflectance) &&
            access->DownloadEmissionCalibrationConditions())
            (void)access->ExecWhiteMeasurement();
        ApplyMeasurementMode(0, false);
        DownloadConditions(0);
        Publish();
        bool referenced = false;
        {
            WaitCursor wait;
            wait.Show();
            referenced = access->SetMeasurementMode(MeasurementMode::Emission) &&
                         access->MeasureEmissionReference();
        }
        return referenced ? CalibrationSucceeded() : CalibrationFailed();
    }
    case Transmission:
        return access->ExecWhiteMeasurement() ? CalibrationSucceeded() : CalibrationFailed();
    default:
        return CalibrationFailed();
    }
}

bool InstrumentSession::Ask(unsigned long textIndex) {
    return AskUser(BoxKind::Query, WB_OK_CANCEL, "", TextSegment(WorkWindowTexts::Group)[textIndex],
                   PromptOwner::AppWindow) == RET_OK;
}

void InstrumentSession::CalibrationFailed() {
    (void)AskUser(BoxKind::Error, WB_OK, "",
                  TextSegment(WorkWindowTexts::Group)[WorkWindowTexts::CalibrationFailed],
                  PromptOwner::AppWindow);
}

// The operator said Cancel: nothing failed, so an information box says how to go on.
void InstrumentSession::CalibrationCancelled() {
    (void)AskUser(BoxKind::Info, WB_OK, "",
                  TextSegment(SessionTexts::Group)[SessionTexts::CalibrationCancelled],
                  PromptOwner::AppWindow);
}

void InstrumentSession::CalibrationSucceeded() {
    (void)AskUser(BoxKind::Info, WB_OK, "",
                  TextSegment(WorkWindowTexts::Group)[WorkWindowTexts::CalibrationDone],
                  PromptOwner::AppWindow);
}
