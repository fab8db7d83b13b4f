// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard through the desktop portal's RemoteDesktop interface, where the desktop's own
// interface is missing or refuses: the portal asks the user in a dialog of its own, at every
// start of a session, so one session is held for the whole run. Keys are pressed by the seat's
// own keycodes, as on GNOME.

#include "platform/KeyboardDesktops.h"
#include "platform/KeyboardRemoteDesktop.h"
#include "platform/KeyboardSeat.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// Obtains a keyboard from the portal in three requests that must run in this order: CreateSession,
// SelectDevices, Start. Each goes through a Request, which subscribes to the answer, makes the
// call and runs an event loop until the answer or a time-out. The session handle from the first
// goes into the later calls and into PortalKeyboard, which turns key events into D-Bus messages
// for its base class to send over the same connection.
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
constexpr uint KeyboardDevice = 1;
constexpr int CallTimeoutMs = RemoteDesktopKeyboard::CallTimeoutMs;
// The user reads the portal's dialog and decides; a dialog left alone this long is a no.
constexpr int ConsentTimeoutMs = 5 * 60 * 1000;
// As with mutter's own interface: keys sent right after the start were lost until the seat had a
// keyboard.
constexpr auto SessionSettle = std::chrono::milliseconds(100);

std::string Text(const QString& text) {
    return text.toStdString();
}

std::function<void(const std::string&)> consentNotice;

class PortalKeyboard final : public RemoteDesktopKeyboard {
public:
    // In the base's initialiser session means the parameter; the member of that name is set only
    // after the base, so the Close call cannot take its path from the member.
    PortalKeyboard(std::unique_ptr<WaylandSeat> seat, QDBusConnection bus, QDBusObjectPath session,
                   std::chrono::microseconds pace)
        : RemoteDesktopKeyboard(std::move(seat), pace, bus,
                                "the desktop portal's remote-desktop session",
                                QDBusMessage::createMethodCall(
                                    PortalService, session.path(),
                                    QStringLiteral("org.freedesktop.portal.Session"),
                                    QStringLiteral("Close"))),
          session(session) {}

protected:
    // evdevCode comes from SeatKeyboard::Press, already reduced by 8: XKB keycode 38 arrives here
    // as 30.
    QDBusMessage KeyCall(unsigned evdevCode, bool pressed) const override {
        QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, RemoteDesktop,
                                                           QStringLiteral("NotifyKeyboardKeycode"));
        call << QVariant::fromValue(session) << QVariantMap() << static_cast<int>(evdevCode)
             << static_cast<uint>(pressed ? 1 : 0);
        return call;
    }
    // Answered after every call queued before it.
    QDBusMessage SettleCall() const override {
        // Reading a property leaves the session as it is, so it can serve as the marker. The value
        // is not used; Settle only looks at whether an error came back.
        QDBusMessage get = QDBusMessage::createMethodCall(
            PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << RemoteDesktop << QStringLiteral("version");
        return get;
    }

private:
    QDBusObjectPath session;
};

// One portal request: the call, then its Response signal on the request's own path.
class Request : public QObject {
    Q_OBJECT
public:
    // The portal forms a request's path from the caller's bus name and token, so it is known
    // before the call: :1.42 with tarvolin2 ends in 1_42/tarvolin2. The token must be the
    // handle_token sent in the call, or the answer goes to a path without a listener.
    Request(QDBusConnection& bus, const QString& token) : bus(bus) {
        QString sender = bus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        // Subscribed before the call, so that a quick answer is not missed.
        bus.connect(PortalService, path, RequestInterface, QStringLiteral("Response"), this,
                    SLOT(OnResponse(uint, QVariantMap)));
    }
    ~Request() override {
        bus.disconnect(PortalService, path, RequestInterface, QStringLiteral("Response"), this,
                       SLOT(OnResponse(uint, QVariantMap)));
    }

    // The call's error, or empty once the portal answered (response 0 is yes).
    std::string Run(QDBusMessage call, int timeoutMs) {
        // This reply only tells that the request was taken up; the decision comes with the signal.
        // The time-out below therefore starts after it.
        const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
        if (reply.type() == QDBusMessage::ErrorMessage)
            return Text(reply.errorMessage());
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        // An answer already taken in must skip the loop: a quit before exec has no effect, and the
        // wait would last until the time-out. While the loop runs, the thread's other events are
        // handled too, so other code can run inside this wait.
        if (!answered)
            loop.exec();
        return answered ? std::string() : "no answer within " + std::to_string(timeoutMs / 1000) + " s";
    }
    uint Response() const { return response; }
    const QVariantMap& Results() const { return results; }

private slots:
    void OnResponse(uint code, const QVariantMap& answer) {
        answered = true;
        response = code;
        results = answer;
        loop.quit();
    }

private:
    QDBusConnection& bus;
    QString path;
    QEventLoop loop;
    bool answered = false;
    // Not 0, so that a request without an answer does not read as a yes.
    uint response = 2;
    QVariantMap results;
};

// Numbers connection names and tokens alike, so that they do not collide within the process. On a
// first opening the connection takes 1, CreateSession 2 and 3, SelectDevices 4 and Start 5.
std::atomic<int> requestCount{0};

QString Token() {
    return QStringLiteral("tarvolin%1").arg(++requestCount);
}

QDBusMessage PortalCall(const QString& method) {
    return QDBusMessage::createMethodCall(PortalService, PortalPath, RemoteDesktop, method);
}

} // namespace

void SetKeyboardConsentNotice(std::function<void(const std::string&)> notice) {
    consentNotice = std::move(notice);
}

// Blocks the caller through all steps, at Start for up to five minutes while the user decides. On
// failure it returns null, with the reason in whyNot if that is given; why is only shown to the
// operator.
std::unique_ptr<KeyboardBackend> OpenPortalKeyboard(const char* displayName, const std::string& why,
                                                    std::string* whyNot,
                                                    std::chrono::microseconds pace) {
    // For a name already in use Qt returns the existing connection; a fresh name gives one that
    // can be closed without touching others.
    const QString name = QStringLiteral("tarvolin-portal-%1").arg(++requestCount);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    // Dropping the name lets the connection close once the last copy of bus is gone, and a session
    // made on it ends with it.
    auto fail = [&](const std::string& reason) -> std::unique_ptr<KeyboardBackend> {
        QDBusConnection::disconnectFromBus(name);
        if (whyNot)
            *whyNot = reason;
        return nullptr;
    };
    if (!bus.isConnected())
        return fail("the session bus cannot be reached (" + Text(bus.lastError().message()) + ")");
    QDBusMessage version = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    version << RemoteDesktop << QStringLiteral("version");
    const QDBusMessage hasPortal = bus.call(version, QDBus::Block, CallTimeoutMs);
    if (hasPortal.type() == QDBusMessage::ErrorMessage)
        return fail("the desktop portal offers no remote desktop (" + Text(hasPortal.errorMessage()) + ")");

    QDBusObjectPath session;
    {
        const QString token = Token();
        Request request(bus, token);
        QDBusMessage call = PortalCall(QStringLiteral("CreateSession"));
        call << QVariantMap{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("session_handle_token"), Token()}};
        const std::string error = request.Run(call, CallTimeoutMs);
        if (!error.empty() || request.Response() != 0)
            return fail("the desktop portal made no remote-desktop session (" +
                        (error.empty() ? "refused" : error) + ")");
        // The handle arrives as a string, but the later calls pass an object path, so it is
        // converted here once.
        session = QDBusObjectPath(request.Results().value(QStringLiteral("session_handle")).toString());
    }
    {
        const QString token = Token();
        Request request(bus, token);
        QDBusMessage call = PortalCall(QStringLiteral("SelectDevices"));
        call << QVariant::fromValue(session)
             << QVariantMap{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("types"), KeyboardDevice}};
        const std::string error = request.Run(call, CallTimeoutMs);
        if (!error.empty() || request.Response() != 0)
            return fail("the desktop portal offers no keyboard (" + (error.empty() ? "refused" : error) + ")");
    }
    // The portal's dialog comes next; the operator learns first why it appears.
    std::fprintf(stderr,
                 "Tarvolin: %s; the desktop portal now asks whether Tarvolin may control the "
                 "keyboard: allow it, or no values can be typed into its applications.\n",
                 why.c_str());
    if (consentNotice)
        consentNotice(why);
    {
        const QString token = Token();
        Request request(bus, token);
        QDBusMessage call = PortalCall(QStringLiteral("Start"));
        call << QVariant::fromValue(session) << QString()
             << QVariantMap{{QStringLiteral("handle_token"), token}};
        // Only this step waits for a person, hence the longer time-out. No answer and an answer of
        // no are reported separately, as the operator must act differently on them.
        const std::string error = request.Run(call, ConsentTimeoutMs);
        if (!error.empty())
            return fail("the desktop portal did not start the session (" + error + ")");
        if (request.Response() != 0)
            return fail("the user did not allow Tarvolin to control the keyboard in the desktop's dialog");
    }
    std::unique_ptr<WaylandSeat> seat = WaylandSeat::Open(displayName, whyNot);
    if (!seat)
        return fail(whyNot ? *whyNot : std::string());
    // The session's keyboard appears on the seat with its first key.
    for (const uint state : {1u, 0u}) {
        // Shift alone types no character, and a keysym can be sent while the layout's keycodes are
        // still unknown. Down is followed by up, so that Shift does not stay held.
        QDBusMessage shift = PortalCall(QStringLiteral("NotifyKeyboardKeysym"));
        shift << QVariant::fromValue(session) << QVariantMap() << 0xffe1 << state; // Shift_L
        bus.send(shift);
    }
    if (!seat->WaitForKeymap(std::chrono::milliseconds(2000)))
        return fail("the Wayland compositor on " + seat->Name() +
                    " reported no keyboard layout for the portal's session");
    std::this_thread::sleep_for(SessionSettle);
    return std::make_unique<PortalKeyboard>(std::move(seat), bus, session, pace);
}

#include "KeyboardPortal.moc"
