// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on GNOME: mutter's remote-desktop interface on the session bus. One session is held
// for the whole run on a bus connection of our own (mutter ends a session when the connection
// that made it closes); keys are pressed by the seat's own keycodes, with the modifiers that
// choose their level pressed by us, so mutter never has to pick a key or a level itself (it types
// a keysym that it finds on a level it does not handle as the bare key: '°' came out as '0' on
// the German layout).

#include "platform/KeyboardDesktops.h"

#include "platform/KeyboardRemoteDesktop.h"
#include "platform/KeyboardSeat.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QString>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

const QString MutterService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString MutterPath = QStringLiteral("/org/gnome/Mutter/RemoteDesktop");
const QString SessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
// mutter drops the first keys of a new session until its seat has a keyboard: a Shift press and
// release brings the keyboard, and keys sent 50 ms later arrived from the first one on.
constexpr auto SessionSettle = std::chrono::milliseconds(100);
// Calls are queued on the bus without waiting for their replies, in order: mutter took 5,000
// characters/s that way; the pace is for the receiving client (DesktopKeyPace).
constexpr int CallTimeoutMs = RemoteDesktopKeyboard::CallTimeoutMs;

std::string Text(const QString& text) {
    return text.toStdString();
}

class GnomeKeyboard final : public RemoteDesktopKeyboard {
public:
    GnomeKeyboard(std::unique_ptr<WaylandSeat> seat, QDBusConnection bus, QString session,
                  std::chrono::microseconds pace)
        : RemoteDesktopKeyboard(std::move(seat), pace, bus, "GNOME's remote-desktop session",
                                QDBusMessage::createMethodCall(MutterService, session,
                                                               SessionInterface,
                                                               QStringLiteral("Stop"))),
          session(session) {}

protected:
    QDBusMessage KeyCall(unsigned evdevCode, bool pressed) const override {
        QDBusMessage call = QDBusMessage::createMethodCall(
            MutterService, session, SessionInterface, QStringLiteral("NotifyKeyboardKeycode"));
        call << static_cast<uint>(evdevCode) << pressed;
        return call;
    }
    // mutter handles a connection's calls in order.
    QDBusMessage SettleCall() const override {
        QDBusMessage ping = QDBusMessage::createMethodCall(
            MutterService, session, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        ping << SessionInterface << QStringLiteral("SessionId");
        return ping;
    }

private:
    QString session;
};

std::atomic<int> connectionCount{0};

} // namespace

std::unique_ptr<KeyboardBackend> OpenGnomeKeyboard(const char* displayName, std::string* whyNot,
                                                   bool* isGnome, std::chrono::microseconds pace) {
    if (isGnome)
        *isGnome = false;
    auto fail = [whyNot](const std::string& why) -> std::unique_ptr<KeyboardBackend> {
        if (whyNot)
            *whyNot = why;
        return nullptr;
    };
    const QString name = QStringLiteral("tarvolin-remote-desktop-%1").arg(++connectionCount);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    if (!bus.isConnected()) {
        const std::string why = Text(bus.lastError().message());
        QDBusConnection::disconnectFromBus(name);
        return fail("the session bus cannot be reached (" + why + ")");
    }
    const QDBusReply<QDBusObjectPath> created = bus.call(
        QDBusMessage::createMethodCall(MutterService, MutterPath, MutterService,
                                       QStringLiteral("CreateSession")),
        QDBus::Block, CallTimeoutMs);
    if (!created.isValid()) {
        if (isGnome)
            *isGnome = created.error().type() != QDBusError::ServiceUnknown;
        const std::string why = Text(created.error().message());
        QDBusConnection::disconnectFromBus(name);
        return fail("GNOME's remote-desktop interface " + Text(MutterService) +
                    " refused a session (" + why + ")");
    }
    if (isGnome)
        *isGnome = true;
    const QString session = created.value().path();
    const QDBusMessage started = bus.call(
        QDBusMessage::createMethodCall(MutterService, session, SessionInterface,
                                       QStringLiteral("Start")),
        QDBus::Block, CallTimeoutMs);
    if (started.type() == QDBusMessage::ErrorMessage) {
        const std::string why = Text(started.errorMessage());
        QDBusConnection::disconnectFromBus(name);
        return fail("GNOME's remote-desktop session did not start (" + why + ")");
    }
    std::string seatWhyNot;
    std::unique_ptr<WaylandSeat> seat = WaylandSeat::Open(displayName, &seatWhyNot);
    if (!seat) {
        bus.call(QDBusMessage::createMethodCall(MutterService, session, SessionInterface,
                                                QStringLiteral("Stop")));
        QDBusConnection::disconnectFromBus(name);
        return fail(seatWhyNot);
    }
    auto keyboard = std::make_unique<GnomeKeyboard>(std::move(seat), bus, session, pace);
    // The session's keyboard appears on the seat with its first key; before that there is no
    // keymap to look keys up in.
    for (const bool pressed : {true, false}) {
        QDBusMessage shift = QDBusMessage::createMethodCall(MutterService, session, SessionInterface,
                                                            QStringLiteral("NotifyKeyboardKeysym"));
        shift << static_cast<uint>(0xffe1) << pressed; // Shift_L
        bus.send(shift);
    }
    if (!keyboard->Seat().WaitForKeymap(std::chrono::milliseconds(2000)))
        return fail("the Wayland compositor on " + keyboard->Seat().Name() +
                    " reported no keyboard layout for the remote-desktop session");
    std::this_thread::sleep_for(SessionSettle);
    return keyboard;
}
