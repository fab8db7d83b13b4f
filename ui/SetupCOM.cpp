// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SetupCOM.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "context/ApplicationContext.h"
#include "instrument/SerialPort.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/MessageBox.h"
#include "platform/PopupWindow.h"
#include "platform/SerialLine.h"
#include "platform/SettingsKeys.h"
#include "platform/TextFit.h"
#include "ui/ListSelection.h"
#include "ui/PlaceWindow.h"
#include "ui/ShowControls.h"

namespace {

namespace Texts {
constexpr int PortLabel = 5;
constexpr int Title = 8;
constexpr int ClassLabel = 9;
constexpr int OtherPrintoutDevice = 10;
constexpr int BitrateLabel = 11;
constexpr int StopbitsLabel = 12;
constexpr int DatabitsLabel = 13;
constexpr int ParityLabel = 14;
constexpr int NoParity = 15; // then odd, even
constexpr int DeviceLabel = 18;
// Seven states make 19 to 25, which is why the advice starts at 26. A busy device, offset 3, has
// its short text at 22 and its advice at 29. A further state moves the second block.
constexpr int ShortPresent = 19;  // then missing, no permission, busy, not a terminal, other,
                                  // connected
constexpr int AdvicePresent = 26; // in the same order
} // namespace Texts

// Their names are the instruments' own and stay untranslated.
const char* const DeviceClasses[] = {
    "Korvatek Viseon, Lumetta, Q48C, Q486, Q408, KR-47, TRX 52/57/62/140",
    "Korvatek Q550-II (serial)",
    "Korvatek Q550, Q550-II",
    "Korvatek Q331/332/333/334/335/336 (1200 Bps)",
    "Korvatek Series 7700",
    "Korvatek orbis (Orb)",
};

constexpr unsigned short NoSelection = LISTBOX_ENTRY_NOTFOUND;
// What a drop-down list needs beside its text: frame, margins and the arrow.
constexpr int ListChrome = 44;

// An unset value reads as 0, which selects the first entry of a list, for example 19200 for the
// bit rate.
long ReadSettingsInt(const char* key) {
    return TextToLong(
        ApplicationContext::Current().ReadSettingDefault(SettingsKeys::Settings, key, "0"));
}

std::string PortKey(int port) {
    std::string name;
    (void)SerialPort::PortName(port, name); // a port without a name has an empty key
    return name;
}

// The position of the state's texts after the first of their kind.
int StateOffset(SerialOpenFailure state) {
    // The numbers follow the order of the program texts, not that of the enumeration. Other leaves
    // the switch and takes 5, as would a value without a case.
    switch (state) {
    case SerialOpenFailure::None:
        return 0;
    case SerialOpenFailure::Missing:
        return 1;
    case SerialOpenFailure::NoPermission:
        return 2;
    case SerialOpenFailure::Busy:
        return 3;
    case SerialOpenFailure::NotATerminal:
        return 4;
    case SerialOpenFailure::Other:
        break;
    }
    return 5;
}
// Not a result of opening a device, so StateOffset never returns it; StateText chooses it for the
// program's own connection.
constexpr int ConnectedOffset = 6;

} // namespace

// Fills the lists and finds the devices; the stored choices are selected later, in Run. Entries
// are shortened to the width of their list, so the layout has to be settled before the device
// texts go in.
SetupCOM::SetupCOM(Window* parent, const std::string& devFolder)
    : ModalDialogSETUPCOM(parent), buttonBar(this, 1), texts("SetupCOM") {
    SetText(texts[Texts::Title]);
    fixedText3.SetText(texts[Texts::PortLabel]);
    fixedText13.SetText(texts[Texts::ClassLabel]);
    fixedText7.SetText(texts[Texts::BitrateLabel]);
    fixedText9.SetText(texts[Texts::DatabitsLabel]);
    fixedText10.SetText(texts[Texts::ParityLabel]);
    fixedText16.SetText(texts[Texts::StopbitsLabel]);
    fixedText18.SetText(texts[Texts::DeviceLabel]);

    buttonBar.AddConfirmCancel(*this);

    // Port numbers start at 0 without gaps, so a position in this list is the port number.
    // UpdatePortEntry, the map of chosen devices and the stored setting rely on that.
    std::string name;
    for (int port = 0; SerialPort::PortName(port, name); ++port)
        listBox5.InsertEntry(name);
    // The position is the device class that is stored: 0 to 5 for the names in the table and 6 for
    // the other printout device that follows.
    for (const char* deviceClass : DeviceClasses)
        listBox12.InsertEntry(deviceClass);
    listBox12.InsertEntry(texts[Texts::OtherPrintoutDevice]);
    // Run stores positions, not rates, so changing the order of this list or the ones below would
    // give existing settings another meaning.
    for (const char* rate : {"19200", "9600", "4800", "2400", "1200", "600", "300"})
        listBox7.InsertEntry(rate);
    for (const char* bits : {"8", "7", "6", "5"})
        listBox9.InsertEntry(bits);
    // Positions 0, 1 and 2 take texts 15, 16 and 17.
    for (int parity = 0; parity < 3; ++parity)
        listBox10.InsertEntry(texts[Texts::NoParity + parity]);
    for (const char* bits : {"1", "2"})
        listBox16.InsertEntry(bits);

    // Order matters: the width is measured from the devices found, and both lists shorten their
    // entries to the resulting width.
    devices = FindSerialDevices(devFolder);
    FitWidthToEntries();
    FillDeviceList();
    // Replaces the bare port names inserted above with entries that also show device and state.
    for (int port = 0; port < listBox5.GetEntryCount(); ++port)
        UpdatePortEntry(port);

    listBox5.SetSelectHdl([this] { ShowDeviceOfSelectedPort(); });
    listBox18.SetSelectHdl([this] { ChooseDevice(); });
    Window::SetTabOrder({&listBox5, &listBox18, &listBox12, &listBox7, &listBox9, &listBox10,
                         &listBox16, buttonBar.FindButton(StandardButton::Confirm),
                         buttonBar.FindButton(StandardButton::Cancel)});
    PlaceWindow(parent, this, PlaceFlags::Cascade);
}

SetupCOM::~SetupCOM() = default;

// Prefers the result of the search made at construction, so the state shown is the one from then.
// Only a path that is not in devices is probed anew.
SerialDevice SetupCOM::Probe(const std::string& path) const {
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const SerialDevice& d) { return d.path == path; });
    return found != devices.end() ? *found : ProbeSerialDevice(path);
}

// Our own connection holds its device as another program would; it is told apart.
int SetupCOM::StateText(const SerialDevice& device) const {
    // Both conditions are needed: another program's device is busy too, and connectedDevice stays
    // as it was set until Run sets it.
    const bool ours = device.state == SerialOpenFailure::Busy && device.path == connectedDevice;
    return ours ? ConnectedOffset : StateOffset(device.state);
}

std::string SetupCOM::ShortState(const SerialDevice& device) const {
    return texts[Texts::ShortPresent + StateText(device)];
}

// The unshortened text, used for measuring. It must keep the same form as the entries InsertFitted
// builds, or the computed width will not fit them.
std::string SetupCOM::DeviceEntry(const SerialDevice& device) const {
    return device.path + "  (" + ShortState(device) + ")";
}

// Takes the widest entry of either list as the wanted width, never below MinWidth, and limits it
// to the screen less its margins. What still does not fit is shortened by InsertFitted.
void SetupCOM::FitWidthToEntries() {
    // The port list stops short of the button bar; the device list runs from margin to margin.
    int wanted = MinWidth;
    std::string name;
    // A port may show its own device or any of the machine's that the operator puts there.
    std::vector<SerialDevice> shown = devices;
    // Adds the device of each port, which may be one the search did not find. Duplicates do no
    // harm, since only the largest width counts.
    for (int port = 0; SerialPort::PortName(port, name); ++port)
        shown.push_back(Probe(DeviceOfPort(port)));
    for (const SerialDevice& device : shown) {
        const std::string entry = DeviceEntry(device);
        wanted = std::max(wanted, 15 + listBox5.GetTextWidth("COM1  " + entry) + ListChrome +
                                      ButtonBarRoom);
        wanted = std::max(wanted, 30 + listBox18.GetTextWidth(entry) + ListChrome);
    }
    const int screenWidth = ScreenBounds(*this).width;
    // The inner maximum keeps the limit from falling below MinWidth, so on a very narrow screen
    // the minimum width wins over the margins.
    LayOut(std::min(wanted, std::max(MinWidth, screenWidth - 2 * ScreenMargin)));
    // Uses the width that LayOut has just set, so the buttons can be moved only now; their
    // vertical places stay.
    const int barX = GetWidth() - KVBitmapButtonBar::DialogButtonSize(1).width - 30;
    for (std::size_t i = 0; i < buttonBar.GetButtonCount(); ++i)
        buttonBar.GetButton(i)->SetPosPixel(barX, buttonBar.GetButton(i)->GetY());
}

// Shortens only the path in its middle, so that port name and state remain readable. In a list 400
// wide, with 120 for prefix and suffix, the path gets 400 - 44 - 120 = 236 pixels.
void SetupCOM::InsertFitted(ListBox& list, const std::string& prefix, const SerialDevice& device,
                            unsigned short pos) {
    const std::string suffix = "  (" + ShortState(device) + ")";
    const int room = list.GetWidth() - ListChrome - list.GetTextWidth(prefix + suffix);
    const std::string whole = prefix + device.path + suffix;
    const unsigned short at =
        list.InsertEntry(prefix + ElideMiddle(list, device.path, room) + suffix, pos);
    // Uses the position the list returned, because pos may be LISTBOX_APPEND rather than a real
    // row. The tip shows the full path.
    SetEntryToolTip(list, at, whole);
}

std::string SetupCOM::StateAdvice(const SerialDevice& device) const {
    std::string advice = texts[Texts::AdvicePresent + StateText(device)];
    // This state covers every failure without a text of its own, so the system's message for the
    // error number is added.
    if (device.state == SerialOpenFailure::Other)
        advice.append(" ").append(std::strerror(device.errorNumber));
    return advice;
}

// Rows and devices have the same order, and ChooseDevice uses the row as an index into devices.
// Whatever changes one must change the other.
void SetupCOM::FillDeviceList() {
    listBox18.Clear();
    for (const SerialDevice& device : devices)
        InsertFitted(listBox18, "", device, LISTBOX_APPEND);
}

// A device picked in this dialog goes before the stored one, so the lists show choices that are
// not saved yet.
std::string SetupCOM::DeviceOfPort(int port) const {
    const auto chosen = chosenDevices.find(port);
    return chosen != chosenDevices.end() ? chosen->second : SerialLine::PortDevicePath(port);
}

// An entry is changed by removing and reinserting it at the same row. The removal takes the
// selection along, so it is noted first and restored afterwards.
void SetupCOM::UpdatePortEntry(int port) {
    const bool selected = listBox5.GetSelectEntryPos() == port;
    const SerialDevice device = Probe(DeviceOfPort(port));
    const auto pos = static_cast<unsigned short>(port);
    listBox5.RemoveEntry(pos);
    InsertFitted(listBox5, PortKey(port) + "  ", device, pos);
    if (selected)
        listBox5.SelectEntryPos(pos);
}

// Brings the device list and the advice in line with the selected port; without a port both are
// emptied.
void SetupCOM::ShowDeviceOfSelectedPort() {
    const unsigned short port = listBox5.GetSelectEntryPos();
    if (port == NoSelection) {
        listBox18.SetNoSelection();
        fixedText19.SetText("");
        return;
    }
    const SerialDevice device = Probe(DeviceOfPort(port));
    auto shown = std::find_if(devices.begin(), devices.end(),
                              [&](const SerialDevice& d) { return d.path == device.path; });
    if (shown == devices.end()) {
        // A stored device that the machine does not offer now still shows what it is.
        devices.insert(devices.begin(), device);
        // Row 0 matches the insertion at the front of devices, so all later rows and indices move
        // by one together.
        InsertFitted(listBox18, "", device, 0);
        // The insertion invalidated the old iterator, so it has to be set again before the row is
        // computed from it.
        shown = devices.begin();
    }
    listBox18.SelectEntryPos(static_cast<unsigned short>(shown - devices.begin()));
    fixedText19.SetText(StateAdvice(device));
}

// Needs a selection in both lists and otherwise leaves everything as it is.
void SetupCOM::ChooseDevice() {
    const unsigned short port = listBox5.GetSelectEntryPos();
    const unsigned short pos = listBox18.GetSelectEntryPos();
    if (port == NoSelection || pos == NoSelection || pos >= devices.size())
        return;
    // Only remembered here; Run writes it to the settings after the operator confirms. Several
    // ports may each get a device in one session.
    chosenDevices[port] = devices[pos].path;
    UpdatePortEntry(port);
    fixedText19.SetText(StateAdvice(devices[pos]));
}

// Classes below UsbClass show only port and device, UsbClass itself shows none of these rows, and
// those above it also show the line parameters.
void SetupCOM::ShowRowsForClass() {
    const unsigned short p = listBox12.GetSelectEntryPos();
    ShowControls({&fixedText7, &listBox7, &fixedText9, &listBox9, &fixedText16, &listBox16,
                  &fixedText10, &listBox10},
                 p > UsbClass);
    ShowControls({&fixedText3, &listBox5, &fixedText18, &listBox18, &fixedText19}, p != UsbClass);
}

// Selects the stored settings, lets the operator edit them and, after OK, writes them before
// renewing the connection. Returns false on cancel, with nothing written and the connection
// untouched.
bool SetupCOM::Run(const bool& connected, PortConnection& mainWindow) {
    const long storedPort = TextToLong(
        ApplicationContext::Current().ReadSetting(SettingsKeys::Settings, SettingsKeys::Port));
    const long storedClass = ReadSettingsInt(SettingsKeys::DeviceClass);
    const std::string storedDevice = SerialLine::PortDevicePath(static_cast<int>(storedPort));

    // The USB class uses no serial port, so no device in the list counts as the program's own
    // then.
    if (connected && storedClass != UsbClass)
        connectedDevice = storedDevice;
    // The entries made in the constructor did not know connectedDevice; filling them again lets
    // the program's own port show as connected instead of busy.
    FillDeviceList();
    for (int port = 0; port < listBox5.GetEntryCount(); ++port)
        UpdatePortEntry(port);

    SelectPosOrNone(listBox5, storedPort);
    SelectPosOrNone(listBox12, storedClass);
    SelectPosOrNone(listBox7, ReadSettingsInt(SettingsKeys::Bitrate));
    SelectPosOrNone(listBox9, ReadSettingsInt(SettingsKeys::Databits));
    SelectPosOrNone(listBox16, ReadSettingsInt(SettingsKeys::Stopbits));
    SelectPosOrNone(listBox10, ReadSettingsInt(SettingsKeys::Parity));
    // Depends on the port selected above and on the refilled device list.
    ShowDeviceOfSelectedPort();

    listBox12.SetSelectHdl([this] { ShowRowsForClass(); });
    ShowRowsForClass();

    if (Execute() != RET_OK)
        return false;

    const unsigned short port = listBox5.GetSelectEntryPos();
    const unsigned short deviceClass = listBox12.GetSelectEntryPos();
    bool deviceChanged = false;
    {
        ConfigBurst settingsBurst; // on disk before the connection is made again
        // Each setting gets the list position as a number, so 9600 is saved as 1.
        for (auto [key, list] : std::initializer_list<std::pair<const char*, ListBox*>>{
                 {SettingsKeys::Port, &listBox5},
                 {SettingsKeys::Bitrate, &listBox7},
                 {SettingsKeys::Databits, &listBox9},
                 {SettingsKeys::Stopbits, &listBox16},
                 {SettingsKeys::Parity, &listBox10},
                 {SettingsKeys::DeviceClass, &listBox12}})
            ApplicationContext::Current().WriteSetting(SettingsKeys::Settings, key,
                                                       std::to_string(list->GetSelectEntryPos()));

        // The device behind the chosen port, when the operator put another one there; a connected
        // instrument then moves to it at once.
        if (port != NoSelection && deviceClass != UsbClass) {
            const std::string device = DeviceOfPort(port);
            // Compared with the device in effect, so picking the same one again neither writes a
            // setting nor forces a new connection.
            if (device != SerialLine::PortDevicePath(port)) {
                ApplicationContext::Current().WriteSetting(SettingsKeys::Ports, PortKey(port),
                                                           device);
                deviceChanged = true;
            }
        }
    }

    // Bit rate, data bits, stop bits and parity are not compared: their rows appear only for
    // classes above UsbClass, and the generic device connects anew in any case.
    const bool unchanged = port == storedPort && deviceClass == storedClass && !deviceChanged;
    // The USB instrument and a generic printout device connect anew even when nothing changed.
    if (!(unchanged && connected && DeviceClassOf(deviceClass) < DeviceClass::Usb)) {
        // The old connection is closed under the class it was stored with, before the new port and
        // class are opened. This also runs when nothing was connected, so OK then acts as a
        // request to connect.
        mainWindow.Disconnect(static_cast<int>(storedClass));
        mainWindow.Connect(port, false, deviceClass);
    }
    return true;
}
