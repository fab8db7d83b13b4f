// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop portal's RemoteDesktop interface as a desktop offers it, standing in for
// xdg-desktop-portal: sessions, devices, the start that the user grants or refuses, and the keys,
// which it hands on to a session of mutter's remote-desktop interface as GNOME's portal does.
//
//     fake_portal PORTAL_BUS MUTTER_BUS yes|no READY
//
// READY is created once the portal's name is owned; each start it is asked for appends a line
// "start" to READY.starts.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QVariantMap>
#include <cstdio>

namespace {

const QString Mutter = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString MutterSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

// Calls arrive on the portal bus, and handleMessage picks the answer by method name alone. A
// client goes through CreateSession, SelectDevices and Start; a granted Start opens the mutter
// session to which later key calls and Close are passed over the second connection. Only one such
// session is remembered at a time.
class Portal final : public QDBusVirtualObject {
public:
    Portal(QDBusConnection mutter, bool grant, QString startsFile)
        : mutter(mutter), grant(grant), startsFile(startsFile) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        if (member == QLatin1String("Get"))
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(1u))));
        if (member == QLatin1String("CreateSession")) {
            // This path is the portal's own handle for the client, built from the caller's bus
            // name and its token; the member of the same name holds mutter's path instead. The
            // handle is not stored, since later calls are not told apart by it.
            const QVariantMap options = qdbus_cast<QVariantMap>(args.value(0));
            const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                        .arg(Sender(message), options.value("session_handle_token").toString());
            return Answer(message, connection, options, 0, {{QStringLiteral("session_handle"), session}});
        }
        if (member == QLatin1String("SelectDevices"))
            return Answer(message, connection, qdbus_cast<QVariantMap>(args.value(1)), 0, {});
        if (member == QLatin1String("Start")) {
            // The line is written before the grant is looked at, so refused and failed starts
            // count too. Closing the file each time lets a test read the count while the process
            // runs.
            QFile starts(startsFile);
            starts.open(QIODevice::Append);
            starts.write("start\n");
            starts.close();
            // mutter's session must stand before the client hears of success, as keys may follow
            // at once. Response 0 means granted; 1 means the user cancelled, and comes with no
            // results.
            if (grant && !StartMutterSession())
                return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                                                QStringLiteral("no mutter session")));
            return Answer(message, connection, qdbus_cast<QVariantMap>(args.value(2)), grant ? 0 : 1,
                          grant ? QVariantMap{{QStringLiteral("devices"), 1u}} : QVariantMap());
        }
        if (member == QLatin1String("NotifyKeyboardKeycode") || member == QLatin1String("NotifyKeyboardKeysym")) {
            // Arguments 0 and 1 are the portal's session handle and options, which mutter does not
            // take, so (handle, options, 30, 1) becomes (30, true). Both key methods have the same
            // shape and the same name on either side. The call is not waited for, so the empty
            // reply does not say whether mutter accepted the key.
            QDBusMessage call = QDBusMessage::createMethodCall(Mutter, session, MutterSession, member);
            call << static_cast<uint>(args.value(2).toInt()) << (args.value(3).toUInt() != 0);
            mutter.send(call);
            return connection.send(message.createReply());
        }
        if (member == QLatin1String("Close")) {
            mutter.call(QDBusMessage::createMethodCall(Mutter, session, MutterSession, QStringLiteral("Stop")));
            return connection.send(message.createReply());
        }
        return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
    }

private:
    // Turns a unique bus name into a path element: the colon goes and dots become underscores, so
    // ":1.42" gives "1_42". The client knows its own name and token, and can work out the request
    // path beforehand.
    static QString Sender(const QDBusMessage& message) {
        QString sender = message.service().mid(1);
        return sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    // The method returns its request's path; the answer follows as the request's signal.
    static bool Answer(const QDBusMessage& message, const QDBusConnection& connection,
                       const QVariantMap& options, uint response, const QVariantMap& results) {
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(Sender(message), options.value("handle_token").toString());
        // The reply goes out before the signal on the same connection, so the client has the
        // request's path when the answer arrives.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            message.service(), request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        return connection.send(signal);
    }

    // Asks mutter's main object for a session, keeps its path and starts it. Both calls block, so
    // the outcome is known before the client's Start is answered; an error from either gives
    // false.
    bool StartMutterSession() {
        const QDBusReply<QDBusObjectPath> created =
            mutter.call(QDBusMessage::createMethodCall(Mutter, "/org/gnome/Mutter/RemoteDesktop", Mutter,
                                                       QStringLiteral("CreateSession")));
        if (!created.isValid())
            return false;
        session = created.value().path();
        return mutter.call(QDBusMessage::createMethodCall(Mutter, session, MutterSession, QStringLiteral("Start")))
                   .type() != QDBusMessage::ErrorMessage;
    }

    QDBusConnection mutter;
    bool grant;
    QString startsFile;
    QString session;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: fake_portal PORTAL_BUS MUTTER_BUS yes|no READY\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "portal");
    QDBusConnection mutter = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[2]), "mutter");
    Portal portal(mutter, std::string(argv[3]) == "yes", QString::fromLocal8Bit(argv[4]) + ".starts");
    // SubPath also brings calls to the paths below this one, such as the session handles given out
    // by CreateSession, to the same object.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QFile ready(QString::fromLocal8Bit(argv[4]));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    return app.exec();
}
