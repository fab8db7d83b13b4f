// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WireTrace.h"

#include <QLoggingCategory>
#include <QString>

namespace {
// Prints a block of bytes as hex and readable text in one debug message; the category starts at
// warning level, so TraceWire returns before formatting until debug output is enabled.
Q_LOGGING_CATEGORY(wireCategory, "tarvolin.wire", QtWarningMsg)
}

bool WireTraceEnabled() {
    return wireCategory().isDebugEnabled();
}

void TraceWire(const char* direction, const void* data, std::size_t length) {
    if (!WireTraceEnabled())
        return;
    auto bytes = static_cast<const unsigned char*>(data);
    QString hex;
    QString text;
    // The wake-up run of 0xFF bytes is shown as one count.
    std::size_t i = 0;
    while (i < length && bytes[i] == 0xFF)
        ++i;
    if (i > 0)
        hex += QString::asprintf("FF*%zu ", i);
    for (; i < length; ++i) {
        hex += QString::asprintf("%02X ", bytes[i]);
        // Byte 0x41 adds "41 " to the hex and A to the text, 0x0D a dot.
        text += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? QChar(bytes[i]) : QChar('.');
    }
    qCDebug(wireCategory).noquote()
        << direction << length << "bytes:" << hex.trimmed() << "|" << text;
}
