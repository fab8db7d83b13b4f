// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HelpWindow.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

namespace {

// The window deletes itself when closed, which turns this pointer null; the next ShowHelpWindow
// then builds a new one.
QPointer<QTextBrowser> helpWindow;

// Sees the help key before any window of ours handles it.
class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(QObject* parent) : QObject(parent) {}
    std::function<void()> handler;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter sees the events of every object. The toolkit
        // delivers a key press to the native window object first and then to the widget, so only
        // widgets count, or one press would call the handler twice.
        if (event->type() != QEvent::KeyPress || !handler || !watched->isWidgetType() ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        const auto call = handler; // the handler may replace itself
        call();
        return true;
    }
};

QPointer<HelpKeyFilter> helpKeyFilter;

} // namespace

bool ShowHelpWindow(const std::string& file, const std::string& title, std::string& reason) {
    const QString path = QString::fromLocal8Bit(file.c_str());
    QFile check(path);
    // Opened only to learn whether the file can be read, and why not; the browser loads it by
    // itself further down.
    if (!check.open(QIODevice::ReadOnly)) {
        reason = FromQString(check.errorString());
        return false;
    }
    check.close();
    if (!helpWindow) {
        helpWindow = new QTextBrowser;
        helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        helpWindow->setOpenExternalLinks(true);
        // The program's font, but a page of text reads better in its normal weight.
        QFont font = QApplication::font();
        font.setBold(false);
        helpWindow->setFont(font);
        // Large enough to read, never larger than the screen.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        // In an area of 800 by 600 this gives 720 by 540, placed at 40, 30 from the area's corner.
        helpWindow->resize(std::min(720, area.width() - 40), std::min(600, area.height() - 60));
        helpWindow->move(area.x() + (area.width() - helpWindow->width()) / 2,
                         area.y() + (area.height() - helpWindow->height()) / 2);
    }
    // A modal dialog blocks every other window: from inside one, the manual belongs to it.
    QWidget* modal = QApplication::activeModalWidget();
    // Without a modal dialog, modal is null and the window is detached from a former parent. The
    // help window may be the active modal widget itself and cannot become its own parent.
    if (modal != helpWindow->parentWidget() && modal != helpWindow.data()) {
        const QRect at = helpWindow->geometry();
        // A new parent hides the window and may move it, hence the saved geometry and the show()
        // below. From here on the window is also destroyed with that dialog.
        helpWindow->setParent(modal, Qt::Window);
        helpWindow->setGeometry(at);
    }
    helpWindow->setWindowTitle(ToQString(title));
    helpWindow->setSource(QUrl::fromLocalFile(path));
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    return true;
}

bool IsHelpWindowShown() {
    return helpWindow && helpWindow->isVisible();
}

std::string HelpWindowFile() {
    return helpWindow ? helpWindow->source().toLocalFile().toStdString() : std::string();
}

std::string HelpWindowTitle() {
    return helpWindow ? FromQString(helpWindow->windowTitle()) : std::string();
}

void CloseHelpWindow() {
    delete helpWindow.data();
}

void SetHelpKeyHandler(std::function<void()> handler) {
    // One filter serves the whole program and belongs to the application; later calls only
    // exchange its handler. Before the application exists, the handler is dropped.
    if (!helpKeyFilter && qApp) {
        helpKeyFilter = new HelpKeyFilter(qApp);
        qApp->installEventFilter(helpKeyFilter);
    }
    if (helpKeyFilter)
        helpKeyFilter->handler = std::move(handler);
}
