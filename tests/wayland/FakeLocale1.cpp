// SPDX-License-Identifier: GPL-3.0-or-later
// The system's locale service (org.freedesktop.locale1) as far as a plain mutter asks it: the
// keyboard layout. mutter without a shell takes its keymap from there, so a headless GNOME on a
// private "system" bus gets the layout a test chooses.
//
//     fake_locale1 BUS_ADDRESS LAYOUT READY     (READY is created once the name is owned)

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QVariantMap>
#include <cstdio>

namespace {

// main claims this as the bus name. introspect spells the same string out again as the interface
// name, so the two must change together.
const QString Interface = QStringLiteral("org.freedesktop.locale1");

// Answers each call from one fixed map: the constructor fills it, introspect describes it and
// handleMessage reads it. Nothing changes it afterwards, so the layout holds for the life of the
// process.
class Locale1 final : public QDBusVirtualObject {
public:
    explicit Locale1(const QString& layout) {
        properties = {{QStringLiteral("X11Layout"), layout},
                      {QStringLiteral("X11Model"), QStringLiteral("pc105")},
                      {QStringLiteral("X11Variant"), QString()},
                      {QStringLiteral("X11Options"), QString()},
                      {QStringLiteral("Locale"), QStringList{QStringLiteral("LANG=C.UTF-8")}},
                      {QStringLiteral("VConsoleKeymap"), layout},
                      {QStringLiteral("VConsoleKeymapToggle"), QString()}};
    }
    QString introspect(const QString&) const override {
        QString xml = QStringLiteral("<interface name=\"org.freedesktop.locale1\">");
        // Locale is the one string list here and gets the D-Bus type "as"; the other entries are
        // strings, type "s". An entry of a third type would be announced as a string too.
        for (auto it = properties.begin(); it != properties.end(); ++it)
            xml += QStringLiteral("<property name=\"%1\" type=\"%2\" access=\"read\"/>")
                       .arg(it.key(), it.value().typeId() == QMetaType::QStringList ? "as" : "s");
        return xml + QStringLiteral("</interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QDBusMessage reply;
        // Get carries the interface and then the property name, so the name is argument 1:
        // Get("org.freedesktop.locale1", "X11Layout") yields the layout wrapped in a variant. A
        // property the map lacks, or another method, gets an error reply, so the caller need not
        // wait for its time-out.
        if (message.member() == QLatin1String("GetAll"))
            reply = message.createReply(QVariant::fromValue(properties));
        else if (message.member() == QLatin1String("Get") && message.arguments().size() == 2 &&
                 properties.contains(message.arguments()[1].toString()))
            reply = message.createReply(
                QVariant::fromValue(QDBusVariant(properties[message.arguments()[1].toString()])));
        else
            reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                             message.member());
        return connection.send(reply);
    }

private:
    QVariantMap properties;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: fake_locale1 BUS_ADDRESS LAYOUT READY\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "locale1");
    Locale1 locale(QString::fromLocal8Bit(argv[2]));
    // The object is registered before the name is claimed, so whoever sees the name appear can
    // already call it.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/locale1"), &locale) ||
        !bus.registerService(Interface)) {
        std::fprintf(stderr, "fake_locale1: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QFile ready(QString::fromLocal8Bit(argv[3]));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    return app.exec();
}
