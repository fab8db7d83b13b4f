// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Font.h"
#include "platform/GuiThread.h"
#include "platform/International.h"
#include "platform/Menu.h"
#include "platform/Misc.h"
#include "platform/QtFont.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

Application* theApplication = nullptr;

const QEvent::Type UserEventType = static_cast<QEvent::Type>(QEvent::User + 42);

struct PostedUserEvent : QEvent {
    PostedUserEvent(unsigned long number, void* data)
        : QEvent(UserEventType), number(number), data(data) {}
    unsigned long number;
    void* data;
};

// Receives posted user events on the GUI thread and hands them to the application object.
class UserEventReceiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != UserEventType)
            return QObject::event(e);
        auto* posted = static_cast<PostedUserEvent*>(e);
        if (theApplication)
            theApplication->UserEvent(posted->number, posted->data);
        return true;
    }
};

UserEventReceiver* Receiver() {
    static UserEventReceiver receiver;
    return &receiver;
}

std::vector<QEventLoop*> runningLoops;
bool quitRequested = false;
std::unique_ptr<QApplication> ownedApplication;
int applicationArgc = 0;

// Without XDG_RUNTIME_DIR (a root shell, a service) the toolkit falls back to /tmp/runtime-<user>
// and warns at every start. The same folder, private and named in the environment, spares the
// warning; a folder that is not ours alone is left to the toolkit, which reports it.
void ProvideRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = getpwuid(geteuid());
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (!user || error)
        return;
    const std::string folder = (temp / (std::string("runtime-") + user->pw_name)).string();
    mkdir(folder.c_str(), 0700); // fails harmlessly when it exists
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0)
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace

Application::Application() : international(std::make_unique<International>()) {
    theApplication = this;
}

Application::~Application() {
    if (theApplication == this)
        theApplication = nullptr;
}

Application* Application::Get() {
    return theApplication;
}

int Application::Start(int argc, char** argv) {
    if (!QApplication::instance()) {
        ProvideRuntimeFolder();
        applicationArgc = argc;
        ownedApplication = std::make_unique<QApplication>(applicationArgc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    *international = International::FromSystem();
    Main(argc, argv);
    // The toolkit goes before static destruction begins, while everything it refers to lives.
    ownedApplication.reset();
    return 0;
}

void Application::Execute() {
    if (quitRequested) {
        quitRequested = false;
        return;
    }
    QEventLoop loop;
    runningLoops.push_back(&loop);
    loop.exec();
    runningLoops.pop_back();
    quitRequested = false;
}

void Application::Quit() {
    if (runningLoops.empty())
        quitRequested = true;
    else
        runningLoops.front()->quit();
}

void Application::Reschedule() {
    // The instrument session's thread waits without dispatching: its queue holds the requests
    // that must wait for the one that runs.
    if (!IsGuiThread())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::CloseModalWindows() {
    // Innermost first; each one's own loop returns when the event loop runs next.
    for (int i = 0; i < 32; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            return; // it would not close
    }
}

void Application::Wait(bool on) {
    if (on) {
        if (waitCount++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitCount > 0) {
        if (--waitCount == 0)
            QApplication::restoreOverrideCursor();
    }
}

void Application::PostUserEvent(unsigned long event, void* data) {
    QCoreApplication::postEvent(Receiver(), new PostedUserEvent(event, data));
}

void Application::SetAppMenu(MenuBar* menu) {
    appMenu = menu;
    if (auto* work = dynamic_cast<WorkWindow*>(appWindow))
        work->SetMenuBar(menu);
}

void Application::SetAppWindow(Window* window) {
    appWindow = window;
    if (auto* work = dynamic_cast<WorkWindow*>(window); work && appMenu)
        work->SetMenuBar(appMenu);
}

void Application::ChangeAppFont(const Font& font) {
    QApplication::setFont(ToQFont(font));
}

void Application::SetAppName(const std::string& name) {
    // Only the name: a display name would be appended to every window title.
    QApplication::setApplicationName(ToQString(name));
}

void Application::ChangeHelp(Help* newHelp) {
    help = newHelp;
}

void Application::ChangeAppInternational(const International& intl) {
    *international = intl;
}

const International& Application::GetAppInternational() const {
    return *international;
}

#if defined(__SANITIZE_ADDRESS__)
// Leak reports in sanitizer builds are about our code; the system libraries under the toolkit
// keep a few allocations for the life of the process. Weak: a test program whose windows are on
// Wayland brings its own (tests/sanitizer/QtWaylandClientLeaks.cpp).
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libxkbcommon.so\n";
}
#endif
