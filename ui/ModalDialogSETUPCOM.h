// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of the port and device-class dialog resource: the serial port with the device
// behind it on this machine, the device class and the line parameters of a generic printout
// device.

#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/TextControls.h"

class ModalDialogSETUPCOM : public ModalDialog {
public:
    static constexpr unsigned short ResId = 349;
    // Wider and taller than the bare port row needs: device paths are long. The derived dialog
    // narrows it to the screen.
    static constexpr int Width = 880, Height = 462;
    // Room the button bar takes at the right of the port row.
    static constexpr int ButtonBarRoom = 185;

    explicit ModalDialogSETUPCOM(Window* parent);
    ~ModalDialogSETUPCOM() override;

    // Sizes the dialog to the width and lays the rows out across it.
    void LayOut(int width);

    // Named after the resource's ids; declared in the order the keyboard visits them.
    FixedText fixedText3;  // port label
    ListBox listBox5;      // serial ports
    FixedText fixedText18; // device label
    ListBox listBox18;     // this machine's serial devices
    FixedText fixedText19; // what the chosen device is now
    FixedText fixedText13; // device-class label
    ListBox listBox12;     // device classes
    FixedText fixedText7;  // bit-rate label
    ListBox listBox7;      // bit rate
    FixedText fixedText9;  // data-bits label
    ListBox listBox9;      // data bits
    FixedText fixedText10; // parity label
    ListBox listBox10;     // parity
    FixedText fixedText16; // stop-bits label
    ListBox listBox16;     // stop bits
};
