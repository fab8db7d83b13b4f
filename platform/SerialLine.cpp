// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SerialLine.h"

#include "platform/ProgramSettings.h"
#include "platform/StopFlag.h"

// termios2 (any bit rate, 28800 included) instead of <termios.h>, which clashes with it.
#include <algorithm>
#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<long>(left.count()) : 0;
}

// Opens the terminal device and takes its lock; the handle, or -1 with the error number.
int OpenLockedTerminal(const std::string& path, int& errorNumber) {
    // Non-blocking: a modem line without carrier must not block the open, and reads and writes
    // are bounded by poll().
    const int handle = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        errorNumber = errno;
        return -1;
    }
    // TIOCEXCL (set by Open) keeps other users out; flock also keeps out root and other
    // SerialLine objects, which TIOCEXCL does not.
    if (!isatty(handle))
        errorNumber = ENOTTY;
    else if (flock(handle, LOCK_EX | LOCK_NB) != 0)
        errorNumber = errno;
    else
        return handle;
    close(handle);
    return -1;
}

} // namespace

SerialOpenFailure SerialOpenFailureOf(int errorNumber) {
    switch (errorNumber) {
    case 0:
        return SerialOpenFailure::None;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
    case EIO: // a serial port without hardware behind it
        return SerialOpenFailure::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return SerialOpenFailure::NoPermission;
    case EBUSY:
    case EWOULDBLOCK:
        return SerialOpenFailure::Busy;
    case ENOTTY:
        return SerialOpenFailure::NotATerminal;
    default:
        return SerialOpenFailure::Other;
    }
}

SerialLine::~SerialLine() {
    Close();
}

bool SerialLine::Open(const std::string& path) {
    Close();
    openErrorNumber = 0;
    const int handle = OpenLockedTerminal(path, openErrorNumber);
    openFailure = SerialOpenFailureOf(openErrorNumber);
    if (handle < 0)
        return false;
    ioctl(handle, TIOCEXCL);
    fd = handle;
    return true;
}

SerialOpenFailure SerialLine::Probe(const std::string& path, int& errorNumber) {
    errorNumber = 0;
    const int handle = OpenLockedTerminal(path, errorNumber);
    if (handle >= 0) {
        flock(handle, LOCK_UN);
        close(handle);
    }
    return SerialOpenFailureOf(errorNumber);
}

void SerialLine::Close() {
    if (fd < 0)
        return;
    int dtr = TIOCM_DTR;
    ioctl(fd, TIOCMBIC, &dtr); // fails on a pseudo-terminal, harmlessly
    ioctl(fd, TCFLSH, TCIOFLUSH);
    // Exclusive mode outlives this descriptor while another one (a simulator) keeps the device
    // open; without this our own next open would be refused.
    ioctl(fd, TIOCNXCL);
    flock(fd, LOCK_UN);
    close(fd);
    fd = -1;
}

bool SerialLine::Configure(const SerialSettings& settings) {
    if (fd < 0)
        return false;
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;

    tcflag_t size;
    switch (settings.dataBits) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        return false;
    }
    if (settings.baudRate == 0)
        return false;

    // Raw bytes in both directions: no echo, no line editing, no character translation.
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                     IXANY | INPCK | IUCLC | IMAXBEL);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= size | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    if (settings.parity != SerialParity::None) {
        tio.c_cflag |= PARENB;
        if (settings.parity == SerialParity::Odd)
            tio.c_cflag |= PARODD;
    }
    if (settings.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    if (settings.softwareHandshake)
        tio.c_iflag |= IXON | IXOFF;
    tio.c_ispeed = settings.baudRate;
    tio.c_ospeed = settings.baudRate;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;

    if (ioctl(fd, TCSETS2, &tio) != 0)
        return false;
    baudRate = settings.baudRate;
    return true;
}

void SerialLine::ClearBuffers() {
    if (fd >= 0)
        ioctl(fd, TCFLSH, TCIOFLUSH);
}

bool SerialLine::Write(const void* data, std::size_t length) {
    if (fd < 0 || InstrumentStop().Requested())
        return false;
    // Ten bits per character covers every frame we configure but 8E2/8O2, and the extra second
    // covers those.
    auto budget = std::chrono::milliseconds(1000 + length * 10 * 1000 / baudRate);
    auto deadline = Clock::now() + budget;
    auto bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = write(fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        if (WaitForDescriptor(fd, POLLOUT, deadline) != WaitResult::Ready)
            return false;
    }
    return true;
}

bool SerialLine::ReadByte(unsigned char& byte, unsigned long timeoutMs) {
    // A stop ends a reception between two characters, buffered ones or not.
    if (fd < 0 || InstrumentStop().Requested())
        return false;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ssize_t n = read(fd, &byte, 1);
        if (n == 1)
            return true;
        if (n == 0)
            return false; // hang-up
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return false;
        // A line that keeps signalling without data must not spin past the deadline.
        if (RemainingMs(deadline) == 0 ||
            WaitForDescriptor(fd, POLLIN, deadline) != WaitResult::Ready)
            return false;
    }
}

std::string SerialLine::PortDevicePath(int port) {
    if (port < 0 || port > 8)
        return {};
    std::string digit(1, static_cast<char>('1' + port));
    return ReadProgramSettingDefault("Ports", "COM" + digit, "/dev/ttyS" + std::to_string(port));
}
