#include "instrument/SerialPort.h"

#include "instrument/TextGroups.h"
#include "platform/MessageBox.h"
#include "platform/MessageParent.h"
#include "platform/SerialLine.h"
#include "text/Text.h"

namespace {
constexpr unsigned char XON = 0x11;
constexpr unsigned char XOFF = 0x13;
} // namespace

SerialPort::SerialPort(unsigned queueSize)
    : line(std::make_unique<SerialLine>()), queueSize(queueSize) {}

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::PortName(int port, std::string& name) {
    if (port < 0 || port >= Ports)
        return false;
    name = "COM";
    name += static_cast<char>('1' + port);
    return true;
}

bool SerialPort::IsOpen() const {
    return portNumber >= 0 && portNumber < Ports && line->IsOpen();
}

bool SerialPort::Open(int port, bool showError) {
    Close();
    std::string name;
    const std::string path = SerialLine::PortDevicePath(port);
    if (PortName(port, name) && line->Open(path)) {
        portNumber = port;
        return true;
    }
    if (showError && !name.empty()) {
        InfoBox box(GetMessageParent(),
                    name + " (" + path + "):" + TextSegment(TextGroup::DeviceTexts)[0]);
        box.ToTop();
        box.Execute();
    }
    return false;
}

bool SerialPort::Configure(unsigned long newBaudRate, int newDataBits, int newParity,
                           int newStopBits, bool newHandshake) {
    std::string name;
    if (!IsOpen() || !PortName(portNumber, name))
        return false;
    SerialSettings settings;
    settings.baudRate = newBaudRate;
    settings.dataBits = newDataBits;
    settings.parity = newParity == 1   ? SerialParity::Odd
                      : newParity == 2 ? SerialParity::Even
                                       : SerialParity::None;
    settings.stopBits = newStopBits == 2 ? 2 : 1;
    settings.softwareHandshake = newHandshake;
    if (!line->Configure(settings))
        return false;
    baudRate = newBaudRate;
    dataBits = newDataBits;
    parity = newParity;
    stopBits = newStopBits;
    handshake = newHandshake;
    return true;
}

bool SerialPort::Reopen() {
    return Open(portNumber, true) && Configure(baudRate, dataBits, parity, stopBits, handshake);
}

bool SerialPort::Close() {
    line->Close();
    return true;
}

bool SerialPort::Write(const void* data, std::size_t length) {
    if (!IsOpen())
        return false;
    line->ClearBuffers();
    // A write that does not get through shows up as a missing reply, so its outcome is left to
    // the reply time-out.
    line->Write(data, length);
    return true;
}

int SerialPort::ReadByte(unsigned char& byte, unsigned long timeoutMs) {
    if (!IsOpen())
        return 1;
    return line->ReadByte(byte, timeoutMs) ? 0 : 1;
}

int SerialPort::ReadLine(std::string& text, unsigned long timeoutMs, char terminator) {
    text.clear();
    for (;;) {
        unsigned char c;
        if (ReadByte(c, timeoutMs) != 0)
            return 1;
        if (c == XON || c == XOFF)
            continue;
        text += static_cast<char>(c);
        if (c == static_cast<unsigned char>(terminator))
            return 0;
        // Endless noise restarts the time-out with every character.
        if (text.size() >= queueSize)
            return 1;
    }
}
