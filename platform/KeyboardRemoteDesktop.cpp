// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyboardRemoteDesktop.h"

#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QDBusError>

// Queues key events on the bus and looks at the service's answer only in Settle. SendKey and
// Settle both report failures through Broken, whose flag they test first, so after one failure
// neither makes another call.
RemoteDesktopKeyboard::RemoteDesktopKeyboard(std::unique_ptr<WaylandSeat> seat,
                                             std::chrono::microseconds pace, QDBusConnection bus,
                                             std::string routeName, QDBusMessage closeCall)
    : SeatKeyboard(std::move(seat), pace), bus(bus), routeName(std::move(routeName)),
      closeCall(std::move(closeCall)) {}

RemoteDesktopKeyboard::~RemoteDesktopKeyboard() {
    if (!QCoreApplication::instance())
        return;
    // Has to come before the disconnect, as the session is closed over this same connection.
    bus.call(closeCall, QDBus::Block, CallTimeoutMs);
    QDBusConnection::disconnectFromBus(bus.name());
}

void RemoteDesktopKeyboard::SendKey(unsigned evdevCode, bool pressed) {
    if (broken)
        return;
    // False means that the message could not be queued; an error from the service does not show
    // here.
    if (!bus.send(KeyCall(evdevCode, pressed)))
        Broken(bus.lastError().message());
}

bool RemoteDesktopKeyboard::Settle() {
    if (broken)
        return false;
    const QDBusMessage reply = bus.call(SettleCall(), QDBus::Block, CallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Broken(reply.errorMessage());
    return true;
}

bool RemoteDesktopKeyboard::Broken(const QString& why) {
    if (!broken)
        ReportKeyboardProblem(routeName + " stopped taking keys (" + why.toStdString() +
                              "); restart Tarvolin to type again");
    broken = true;
    return false;
}
