// The main window's measurement mode, measurement conditions and white calibration.

#include "app/KORVATApp.h"
#include "app/MyWorkWindow.h"
#include "app/SettingsKeys.h"
#include "app/WorkWindowTexts.h"
#include "color/ConditionTexts.h"
#include "color/TrxSet.h"
#include "instrument/DeviceAccess.h"
#include "instrument/WaitCursor.h"
#include "platform/Config.h"
#include "platform/MessageBox.h"
#include "text/Text.h"

namespace {

// The numbers are what the Mode setting stores and what ModeName adds to FirstModeName, so the
// mode texts have to stand in this order.
enum Mode { Reflection = 0, Emission = 1, Transmission = 2 };

std::string ModeName(int mode) {
    return TextSegment(WorkWindowTexts::ModeGroup)[WorkWindowTexts::FirstModeName +
                                                   static_cast<unsigned long>(mode)];
}

// Only the measuring instruments have a mode and conditions; the printout classes show none.
bool IsPrintoutClass(int deviceClass) {
    // Class 0 counts as a measuring instrument, which is why Calibrate passes 0 to get past this
    // test.
    return deviceClass > 0 && deviceClass != 5;
}

// The operator's conditions as stored, for the connected instrument's filters.
std::unique_ptr<TrxSet> StoredConditions(const DeviceAccess& access) {
    return std::make_unique<TrxSet>(KORVATApp::GetProgramSettings(),
                                    static_cast<unsigned long>(access.GetDeviceType()));
}

} // namespace

// Brings the instrument into the stored mode and names that mode in the status bar. The parameter
// ask matters in emission only: it decides whether the reference measurement is offered here or
// left to the caller.
void MyWorkWindow::ApplyMeasurementMode(int deviceClass, bool ask) {
    if (IsPrintoutClass(deviceClass)) {
        statusBar->SetItemText(ModeField, "");
        return;
    }
    Application* app = Application::Get();
    WaitCursor wait;
    wait.Show();
    if (!connected) {
        statusBar->SetItemText(ModeField, "");
        return;
    }
    const int mode = ReadSettingsNumber(SettingsKeys::Mode);
    if (!access->IsaLumetta() && !access->IsaOrbis()) {
        // These instruments measure reflection only.
        if (mode > Reflection)
            KORVATApp::WriteSetting(SettingsKeys::Settings, SettingsKeys::Mode, "0");
        statusBar->SetItemText(ModeField, ModeName(Reflection));
        return;
    }
    switch (mode) {
    case Reflection:
        // Results not judged yet: each failure has shown its message.
        (void)access->SetTableMode(0);
        (void)access->MeasControlDownload(155, 0);
        break;
    case Emission: {
        const long photometrical = TextToLong(
            KORVATApp::ReadSettingDefault(TrxSettings::Group, TrxSettings::PhotometricalMode, "0"));
        // Results not judged yet: each failure has shown its message.
        (void)access->MeasControlDownload(157, 0);
        (void)access->MeasControlDownload(photometrical == 0 ? 158 : 159, 0);
        // Calibrate passes false because it takes the reference itself and needs its result.
        if (ask) {
            // The question is no wait: the cursor is normal while it is open.
            if (app)
                app->Wait(false);
            // Declining skips the reference measurement only; the mode is still shown as emission.
            const bool ok = Ask(WorkWindowTexts::PlaceOnWhiteStandard);
            if (app)
                app->Wait(true);
            if (ok)
                (void)access->ExecRefMeasurement(9, 8, true); // not judged yet, as above
        }
        break;
    }
    case Transmission:
        // Results not judged yet: each failure has shown its message.
        (void)access->SetTableMode(1);
        (void)access->ChangeHandshake(1);
        (void)access->ExecRefMeasurement(9, 7, true);
        break;
    default:
        // An unknown stored number sends nothing and leaves the mode field as it was.
        return;
    }
    statusBar->SetItemText(ModeField, ModeName(mode));
}

// Sends the stored conditions to the instrument and shows them in the status bar. Spectral
// instruments have them checked first; a densitometer first has its own filter and density
// standard merged in.
void MyWorkWindow::DownloadConditions(int deviceClass) {
    if (IsPrintoutClass(deviceClass)) {
        statusBar->SetItemText(ConditionsField, "");
        return;
    }
    WaitCursor wait;
    wait.Show();
    if (!connected) {
        statusBar->SetItemText(ConditionsField, "");
        return;
    }
    const bool spectral =
        access->IsaTRX() || access->IsaViseon() || access->IsaLumetta() || access->IsaOrbis();
    if (!spectral && !access->IsaDensitometer()) {
        statusBar->SetItemText(ConditionsField, "");
        return;
    }

    std::unique_ptr<TrxSet> conditions = StoredConditions(*access);
    if (spectral) {
        (void)access->CheckSettings(*conditions); // not judged yet: it has shown its message
        if (access->IsaOrbis()) {
            conditions->Save();
            // White base 0 needs a measured paper. Declining the question skips MeasurePaper, and
            // either way of failing shows the calibration message, after which the download still
            // goes ahead.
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
            // Starts from the stored conditions so that only the two fields below are replaced;
            // passing on the reported set whole would overwrite the others too. If the request
            // fails, the stored conditions are used unchanged.
            conditions->GetConditions(merged);
            merged.filter = reported.filter;
            merged.densityStandard = reported.densityStandard;
            conditions->SetConditions(merged);
        }
        conditions->Save();
    }
    // Not judged yet: a failure has shown its message.
    (void)access->ParameterDownload(conditions->GetDensityStd(), conditions->GetWhiteBase(),
                                    conditions->GetIllumination(), conditions->GetObserver());

    std::string text = WhiteBaseDisplayText(conditions->GetWhiteBase()) + " ";
    // A densitometer's text leaves out illuminant and observer and goes from white base straight
    // to density standard and filter.
    if (spectral)
        text += IlluminantDisplayText(conditions->GetIllumination(), conditions->GetDxxTempNr()) +
                " " + ObserverDisplayText(conditions->GetObserver()) + " ";
    text += DensityStandardDisplayText(conditions->GetDensityStd()) + " " +
            FilterDisplayText(conditions->GetFilter());
    statusBar->SetItemText(ConditionsField, text);
}

// Each path ends in CalibrationSucceeded or CalibrationFailed, so the operator gets an outcome
// even after declining a question. Which steps run depends on the stored mode and, in reflection,
// on white base and instrument.
void MyWorkWindow::Calibrate() {
    const int mode = ReadSettingsNumber(SettingsKeys::Mode);
    switch (mode) {
    case Reflection: {
        // White base 1 is the absolute case: the instruments listed below then calibrate on the
        // white standard alone, without paper.
        const bool absolute = StoredConditions(*access)->GetWhiteBase() == 1;
        if (absolute && (access->IsaLumetta() || access->IsaTRX() || access->IsaViseon() ||
                         access->IsaOrbis())) {
            // Puts the instrument into reflection before the white measurement. No question comes
            // from here, as only the emission case looks at ask.
            ApplyMeasurementMode(0, true);
            // Type 8 calibrates without the operator placing it.
            if (access->GetDeviceType() != 8 && !Ask(WorkWindowTexts::PlaceOnWhiteStandard))
                return CalibrationFailed();
            if (!access->ExecWhiteMeasurement())
                return CalibrationFailed();
            // Sends the conditions again once the white measurement has succeeded.
            DownloadConditions(0);
            return CalibrationSucceeded();
        }
        if (access->IsaOrbis()) {
            // White standard first, then paper; the chain stops at the first refusal or failure,
            // so paper is never measured after a failed white.
            if (Ask(WorkWindowTexts::PlaceOnWhiteStandard) && access->ExecWhiteMeasurement() &&
                Ask(WorkWindowTexts::PlaceOnPaper) && access->MeasurePaper())
                return CalibrationSucceeded();
            return CalibrationFailed();
        }
        // Here the white measurement is taken on the paper itself.
        if (Ask(WorkWindowTexts::PlaceOnPaper) && access->ExecWhiteMeasurement())
            return CalibrationSucceeded();
        return CalibrationFailed();
    }
    case Emission: {
        if (!Ask(WorkWindowTexts::PlaceOnWhiteStandard))
            return CalibrationFailed();
        // The white measurement in reflection is a preparation; only the reference counts.
        if (access->MeasControlDownload(155, 0) && access->ParameterDownload(2, 1, 3, 0))
            (void)access->ExecWhiteMeasurement();
        // The preparation left the instrument in reflection with fixed parameters. This call and
        // the next bring back emission and the stored conditions before the reference is taken.
        ApplyMeasurementMode(0, false);
        DownloadConditions(0);
        bool referenced = false;
        {
            // The block ends the wait cursor's life before the result box opens.
            WaitCursor wait;
            wait.Show();
            // The control code goes out again directly before the reference, which is not
            // attempted if the code is refused.
            referenced =
                access->MeasControlDownload(157, 0) && access->ExecRefMeasurement(9, 8, true);
        }
        return referenced ? CalibrationSucceeded() : CalibrationFailed();
    }
    case Transmission:
        // Transmission asks the operator nothing; the measurement's result alone decides.
        return access->ExecWhiteMeasurement() ? CalibrationSucceeded() : CalibrationFailed();
    default:
        return CalibrationFailed();
    }
}

// Also called by DownloadConditions when the paper measurement is declined or fails.
void MyWorkWindow::CalibrationFailed() {
    ErrorBox box(this, WB_OK,
                 TextSegment(WorkWindowTexts::Group)[WorkWindowTexts::CalibrationFailed]);
    box.Execute();
}

void MyWorkWindow::CalibrationSucceeded() {
    InfoBox box(this, TextSegment(WorkWindowTexts::Group)[WorkWindowTexts::CalibrationDone]);
    box.Execute();
}
