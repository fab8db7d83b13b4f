// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port and device-class dialog: which instrument is attached, on which serial port and, for
// a generic printout device, with which line parameters. Each port shows the device it stands
// for on this machine; the operator can put another of the machine's serial devices behind the
// chosen port. On OK the dialog stores the choice and reconnects through the main window when
// the connection is affected.

#include <map>
#include <string>
#include <vector>

#include "instrument/DeviceClass.h"
#include "platform/SerialDevices.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonBar.h"
#include "ui/ModalDialogSETUPCOM.h"

// What the dialog needs of the main window.
class PortConnection {
public:
    virtual void Disconnect(int deviceClass) = 0;
    virtual void Connect(int port, bool portSettingEmpty, int deviceClass) = 0;

protected:
    ~PortConnection() = default;
};

class SetupCOM : public ModalDialogSETUPCOM {
public:
    static constexpr int UsbClass = SettingOf(DeviceClass::Usb);

    // devFolder is where the machine's serial devices are looked for.
    explicit SetupCOM(Window* parent, const std::string& devFolder = "/dev");
    ~SetupCOM() override;

    // connected is the main window's flag, read when the dialog ends. True when confirmed.
    bool Run(const bool& connected, PortConnection& mainWindow);

    // The line rows for the generic printout device (or no class), the port rows unless the
    // USB instrument is chosen.
    void ShowRowsForClass();

    KVBitmapButtonBar& ButtonBar() { return buttonBar; }
    FixedText& DeviceLabel() { return fixedText18; }
    // This machine's serial devices, for the selected port.
    ListBox& DeviceList() { return listBox18; }
    // What the selected device is now, and what to do about it.
    FixedText& DeviceState() { return fixedText19; }
    // The device that stands for the port in this dialog: as stored, or as chosen here.
    std::string DeviceOfPort(int port) const;

    // The dialog's width for its longest entries, within the screen.
    static constexpr int MinWidth = 560;
    static constexpr int ScreenMargin = 8;

private:
    void FitWidthToEntries();
    // An entry as it fits its list: the device's path elided in the middle, the whole entry
    // as the entry's tool tip.
    void InsertFitted(ListBox& list, const std::string& prefix, const SerialDevice& device,
                      unsigned short pos);
    void FillDeviceList();
    void ShowDeviceOfSelectedPort();
    void ChooseDevice();
    void UpdatePortEntry(int port);
    int StateText(const SerialDevice& device) const;
    std::string ShortState(const SerialDevice& device) const;
    std::string DeviceEntry(const SerialDevice& device) const;
    std::string StateAdvice(const SerialDevice& device) const;
    SerialDevice Probe(const std::string& path) const;

    KVBitmapButtonBar buttonBar;
    TextSegment texts;
    std::vector<SerialDevice> devices; // as the device list shows them
    std::map<int, std::string> chosenDevices;
    std::string connectedDevice; // held by our own connection
};
