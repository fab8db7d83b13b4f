// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A seat keyboard whose keys go to the compositor as D-Bus calls of a remote-desktop session
// (GNOME's own interface, the desktop portal's): the calls are queued on the bus in order without
// waiting for replies, a settle is one call answered after all of them, and the first failure
// tells the operator once and ends the route for the run.

#include "platform/KeyboardSeat.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <memory>
#include <string>

class RemoteDesktopKeyboard : public SeatKeyboard {
public:
    // routeName names the session in the problem report ("GNOME's remote-desktop session");
    // closeCall ends the session.
    RemoteDesktopKeyboard(std::unique_ptr<WaylandSeat> seat, std::chrono::microseconds pace,
                          QDBusConnection bus, std::string routeName, QDBusMessage closeCall);
    // Ends the session and the bus connection, unless the toolkit is gone already (the process's
    // end closes the connection, which ends the session as well).
    ~RemoteDesktopKeyboard() override;

    // Wait of a call whose reply is awaited.
    static constexpr int CallTimeoutMs = 5000;

protected:
    virtual QDBusMessage KeyCall(unsigned evdevCode, bool pressed) const = 0;
    // A call the service answers after every call queued before it.
    virtual QDBusMessage SettleCall() const = 0;

private:
    void SendKey(unsigned evdevCode, bool pressed) final;
    bool Settle() final;
    bool Broken(const QString& why);

    QDBusConnection bus;
    std::string routeName;
    QDBusMessage closeCall;
    bool broken = false;
};
