// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-probe: connects an instrument the way the program does, prints what it identified and
// its measurement conditions, and optionally the values of the next measurements, for
// technicians and scripts. It works through the device access layer alone; messages that the
// layers show go to standard error and are answered as a person pressing OK would.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "color/ConditionTexts.h"
#include "instrument/DeviceAccess.h"
#include "instrument/DeviceClass.h"
#include "instrument/TRXLib.h"
#include "orbinterface/OrbInterface.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/Licence.h"
#include "platform/ProgramSettings.h"
#include "platform/SerialLine.h"
#include "platform/SettingsLocation.h"
#include "platform/Tick.h"
#include "text/Text.h"
#include "tools/probe/ProbeMessages.h"
#include "tools/probe/ProbeOptions.h"
#include "tools/probe/StderrResponder.h"
#include "tools/probe/ValueLines.h"

namespace {

constexpr int EnglishCountryCode = 1;
// The program's poll rhythm: once a second while nothing waits, at once after a measurement.
constexpr unsigned long IdlePollMs = 1000;
constexpr unsigned long NextPollMs = 1;
// The program gives up an instrument after this many failed polls in a row.
constexpr int FailedPollLimit = 5;

void Fail(const std::string& message) {
    std::fprintf(stderr, "tarvolin-probe: %s\n", message.c_str());
}

// Only the value is converted from the program's code page to UTF-8; the label is printed as it
// stands.
void Print(const std::string& label, const std::string& value) {
    std::printf("%s: %s\n", label.c_str(), CodePageToUtf8(value).c_str());
}

// Progress goes to standard error, which leaves standard output to the results that a script
// reads.
void Tell(const std::string& message) {
    std::fprintf(stderr, "tarvolin-probe: %s\n", message.c_str());
    std::fflush(stderr);
}

// The long name of a condition; its short word where the language file has none.
std::string ConditionName(const char* group, int code, const std::string& shortWord) {
    // Looks the group up by name on each call, so the language files must have been loaded before;
    // Main does that ahead of Run.
    const std::string name = TextSegment(group)[static_cast<unsigned long>(code)];
    return name.empty() ? shortWord : name;
}

std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A device path goes in as COM1 of a private copy of the settings, so that the port opens
// exactly as the program opens its ports and the operator's file stays untouched.
class PortSettings {
public:
    // Uses the form of remove_all that reports through an error code, since an exception leaving a
    // destructor would end the program. An empty folder means that Prepare made none.
    ~PortSettings() {
        if (!folder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    }

    // settingsFile by value: callers pass the variable that receives the copy's path.
    bool Prepare(const std::string settingsFile, const std::string& devicePath, std::string& path) {
        // mkdtemp writes the final name over the six X's in place, hence the writable string.
        // folder is set only after it succeeded, so the destructor removes nothing that was not
        // created here.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvolin-probe-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return false;
        folder = pattern;
        path = folder + "/Tarvolin.ini";
        std::error_code error;
        // A settings file that does not exist is no failure: nothing is copied and the entry for
        // COM1 is written on its own. An existing file that cannot be copied is one.
        if (std::filesystem::exists(settingsFile, error) &&
            !std::filesystem::copy_file(settingsFile, path, error))
            return false;
        Config copy(path);
        copy.SetGroup("Ports");
        return copy.WriteKey("COM1", devicePath);
    }

private:
    std::string folder;
};

// Runs the whole probe inside Main and leaves the outcome in status, which main returns as the
// exit status once Start is back.
class Probe : public Application {
public:
    explicit Probe(ProbeOptions options) : options(std::move(options)) {}

    void Main(int argc, char** argv) override {
        const std::filesystem::path program = ProgramFilePath(argv[0]);
        const std::string folder = program.parent_path().string();
        // The texts must be there before Run, which looks up the names of the conditions.
        for (const char* base : {"Device", "TRXLib", "TRXSTR"})
            Text::LoadText(DataFolder(folder) + "/LNG/" + base, EnglishCountryCode);
        // Run returns on each of its failures instead of exiting, so the two clean-up calls below
        // follow in those cases too.
        status = Run(folder);
        CloseProgramSettings();
        Text::FreeResources();
    }

    // Starts as failed, so the exit status is 0 only when Run has returned success.
    int status = 1;

private:
    // Settles the settings file first, then tries the port, connects, identifies and measures.
    // Each of the three ways, COM port, device path and USB, opens the program settings exactly
    // once, and before DeviceAccess is created.
    int Run(const std::string& folder) {
        std::string settings =
            options.settingsFile.empty()
                ? ChooseSettingsFile(folder + "/Tarvolin.ini",
                                     SettingsEnvironment::FromProcess(folder), "tarvolin")
                : options.settingsFile;
        std::error_code error;
        // Only a file named with --settings must exist; the program's own may be missing.
        if (!options.settingsFile.empty() && !std::filesystem::is_regular_file(settings, error)) {
            Fail(settings + ": no such settings file (give the path of an existing one, or leave "
                            "--settings out for the program's own)");
            return 1;
        }
        int port = -1;
        PortSettings portSettings;
        if (!options.usb) {
            // 0 to 3 for COM1 to COM4, or -1 for a device path, which becomes port 0 further down.
            port = ComPortNumber(options.port);
            std::string device = options.port;
            if (port >= 0) {
                // Must come before PortDevicePath, which takes the device of the COM port from
                // these settings.
                OpenProgramSettings(settings);
                device = SerialLine::PortDevicePath(port);
            }
            portLabel = PortLabel(options.port, device);
            // Tried here, so that the operator hears why a port does not open.
            SerialLine line;
            if (!line.Open(device)) {
                std::string message =
                    OpenFailureMessage(portLabel, line.OpenFailure(), line.OpenErrorNumber());
                if (port >= 0)
                    message +=
                        " (" + options.port + " is set in the group Ports of " + settings + ")";
                Fail(message);
                return 1;
            }
            // The trial must let go of the port, because the access layer opens it again for the
            // real connection.
            line.Close();
            if (port < 0) {
                // settings goes in as the operator's file and comes back as the path of the copy.
                // portSettings lives until Run returns, so the copy is there during the whole
                // session.
                if (!portSettings.Prepare(settings, device, settings)) {
                    Fail("cannot prepare the settings for " + device);
                    return 1;
                }
                port = 0;
                OpenProgramSettings(settings);
            }
            Tell(SearchMessage(portLabel));
        } else {
            OpenProgramSettings(settings);
            Tell("looking for the USB instrument");
        }

        const std::string plugin = folder + OrbInterface::PluginPath();
        if (options.usb && !std::filesystem::exists(plugin, error)) {
            Fail("no USB instrument plug-in is installed (there is no " + plugin +
                 "); serial instruments are reached with --port");
            return 1;
        }
        TRXLib library;
        // Points to a local of Run, so Identify and Reason may use it only while Run is active.
        serial = &library;
        DeviceAccess access(&library, folder);
        const bool connected =
            options.usb ? access.RefreshUsbState() : access.CheckTRXConnection(port);
        if (!connected) {
            Fail(options.usb ? "no USB instrument is connected"
                             : "no instrument answers on " + portLabel +
                                   "; check that it is switched on and its cable is in");
            return 1;
        }
        // A failed identification does not stop the measurements; they are still tried and
        // printed, but the result stays 1.
        int result = Identify(access) ? 0 : 1;
        if (!options.values.empty() && !PrintMeasurements(access))
            result = 1;
        access.CloseDevice();
        return result;
    }

    bool Identify(DeviceAccess& access) {
        std::string name;
        access.GetDeviceName(name);
        // Room for "0x", eight hex digits and the terminator, 11 characters in all.
        char type[16];
        std::snprintf(type, sizeof type, "0x%x", static_cast<unsigned>(access.GetDeviceType()));
        Print("device name", TrimTrailingBlanks(name));
        Print("software version", std::to_string(access.GetSWVersion()));
        Print("connection", options.usb ? "USB" : "serial");
        Print("device class", std::to_string(options.usb ? SettingOf(DeviceClass::Usb) : serial->DeviceClass()));
        Print("device type", type);
        Print("scanning table", access.HasaTablor() ? "yes" : "no");

        MeasurementConditions conditions;
        // The lines above are already printed when this request fails, so a script may see the
        // device data without conditions and must check the exit status.
        if (!access.ParameterRequest(conditions)) {
            Fail("the measurement conditions could not be read: " + Reason());
            return false;
        }
        Print("filter", ConditionName(ConditionGroups::FilterNames, conditions.filter,
                                      FilterDisplayText(conditions.filter)));
        Print("white base", ConditionName(ConditionGroups::WhiteBaseNames, conditions.whiteBase,
                                          WhiteBaseDisplayText(conditions.whiteBase)));
        Print("illuminant",
              IlluminantDisplayText(conditions.illuminant, conditions.dxxTemperature));
        Print("observer", ObserverDisplayText(conditions.observer));
        Print("density standard",
              ConditionName(ConditionGroups::DensityStandardNames, conditions.densityStandard,
                            DensityStandardDisplayText(conditions.densityStandard)));
        // Output to a pipe is buffered in blocks; without the flush a script would not see these
        // lines until long after the wait for measurements began.
        std::fflush(stdout);
        return true;
    }

    // Polls until options.count measurements are handled. Returns false when the instrument stops
    // answering or when a group of some measurement could not be read.
    bool PrintMeasurements(DeviceAccess& access) {
        bool allRead = true;
        int printed = 0, failedPolls = 0;
        // Zero lets the first poll go out without a pause.
        unsigned long wait = 0;
        bool told = false;
        while (printed < options.count) {
            // Asks once for each measurement, not at each poll; told is cleared after a
            // measurement is done.
            if (!told) {
                Tell("waiting for a measurement: press the measure key on the instrument");
                told = true;
            }
            WaitMilliseconds(wait);
            // Set before the request, so that a failed poll and one without a measurement are both
            // followed by the idle pause. Only a handled measurement shortens it.
            wait = IdlePollMs;
            std::uint8_t measurementStatus = 0, number = 0;
            if (!access.NewMeasureRequest(measurementStatus, number)) {
                // Only failures in a row count: four failures and one answer start again from
                // zero, while the fifth failure in a row ends the wait.
                if (++failedPolls >= FailedPollLimit) {
                    Fail("the instrument stopped answering: " + Reason());
                    return false;
                }
                continue;
            }
            failedPolls = 0;
            // Any status but 1 is taken as no new measurement, and polling goes on.
            if (measurementStatus != 1)
                continue;
            for (const ValueGroup& group : options.values) {
                std::string line;
                if (ValueLine(access, number, group, line)) {
                    std::printf("%s\n", line.c_str());
                } else {
                    // A group that fails does not hold up the others, and the measurement still
                    // counts towards --count. The fault goes to standard error and turns the final
                    // result to false.
                    Fail("no values for " + group.name + ":" + std::to_string(group.code) + ": " +
                         Reason());
                    allRead = false;
                }
            }
            std::fflush(stdout);
            ++printed;
            wait = NextPollMs;
            told = false;
        }
        return allRead;
    }

    // Why the last request failed, as far as the instrument's side tells.
    std::string Reason() const {
        // The exchange faults belong to the serial library, so they say nothing about a USB
        // request. For a serial instrument the text is that of the latest command, so ask before
        // sending another.
        return options.usb ? "the USB instrument gave none" : ExchangeFaultText(*serial);
    }

    ProbeOptions options;
    std::string portLabel;
    // Not owned; null until Run has created its library.
    const TRXLib* serial = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    ProbeOptions options;
    std::string error;
    // argv + 1 leaves out the program's name. This is the one place that gives exit status 2;
    // later failures give 1.
    if (!ParseProbeOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        Fail(error);
        std::fputs(ProbeUsage, stderr);
        return 2;
    }
    // Help and version are answered before the application is created, so neither needs settings,
    // texts or an instrument.
    if (options.help) {
        std::fputs(ProbeUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tarvolin-probe (Korvatek Tarvolin V%s)\n%s", TARVOLIN_VERSION, LicenceNotice);
        return 0;
    }
    // The probe shows no window, so it needs no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Declared before the probe and registered before Start, so that boxes shown while it runs are
    // answered here. It is unregistered again before this local object goes away.
    StderrResponder responder;
    SetResponder(&responder);
    Probe probe(std::move(options));
    probe.Start(argc, argv);
    SetResponder(nullptr);
    return probe.status;
}
