// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/Misc.h"
#include "platform/Responder.h"
#include "platform/WindowInternal.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QResizeEvent>

namespace {

// Builds the Qt widgets behind work windows, dialogs and bordered child windows, and passes Qt's
// events back to the owning objects. A resize of the central widget reaches the owner's Resize(),
// and a close request is put to its Close(). The first work window made without a parent registers
// as the application window, and its accepted closing quits the application. A modal dialog runs
// inside Execute() until EndDialog() or the user closes it.
class ClientWidget : public QWidget {
public:
    ClientWidget(WorkWindow* owner, QWidget* parent) : QWidget(parent), owner(owner) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        owner->Resize();
    }

private:
    WorkWindow* owner;
};

class MainWindowWidget : public QMainWindow {
public:
    explicit MainWindowWidget(WorkWindow* owner) : owner(owner) {
        setCentralWidget(new ClientWidget(owner, this));
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!owner->Close()) {
            event->ignore();
            return;
        }
        event->accept();
        Application* app = Application::Get();
        if (app && app->GetAppWindow() == owner)
            app->Quit();
    }

private:
    WorkWindow* owner;
};

} // namespace

// The widgets are created before this object is complete, so their constructors only store the
// pointer and must not call the owner.
WorkWindow::WorkWindow(Window* parent) : Window(parent, new MainWindowWidget(this)) {
    Application* app = Application::Get();
    if (app && !parent && !app->GetAppWindow())
        app->SetAppWindow(this);
}

WorkWindow::~WorkWindow() {
    Application* app = Application::Get();
    if (app && app->GetAppWindow() == this)
        app->SetAppWindow(nullptr);
    // The menu bar belongs to its MenuBar object, not to this window.
    if (auto* main = qobject_cast<QMainWindow*>(Widget()))
        if (QMenuBar* bar =
                main->menuWidget() ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr) {
            // Detached first, because the main window would otherwise delete the bar as its child.
            bar->setParent(nullptr);
            main->setMenuWidget(nullptr);
        }
}

void WorkWindow::SetMenuBar(MenuBar* menu) {
    auto* main = qobject_cast<QMainWindow*>(Widget());
    if (!main)
        return;
    // setMenuWidget() deletes a menu widget it replaces, so the old bar is taken out beforehand
    // and can be set again later. A null menu just leaves the window without a bar.
    if (QWidget* old = main->menuWidget())
        old->setParent(nullptr);
    main->setMenuWidget(nullptr);
    if (menu && menu->Widget())
        main->setMenuWidget(menu->Widget());
}

void WorkWindow::SetIcon(const Bitmap& icon) {
    if (QWidget* w = Widget())
        w->setWindowIcon(QIcon(icon.Pixmap()));
}

void WorkWindow::SetOutputSizePixel(int width, int height) {
    auto* main = qobject_cast<QMainWindow*>(Widget());
    if (!main)
        return;
    // The size asked for is the client area's: 600 high with a menu of 22 makes a window of 622.
    int menu = main->menuWidget() ? main->menuWidget()->sizeHint().height() : 0;
    main->resize(width, height + menu);
}

namespace {
QDialog* NewDialog(Window* parent) {
    auto* dialog = new QDialog(parent ? parent->Widget() : nullptr);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    return dialog;
}
} // namespace

Dialog::Dialog(Window* parent, bool modal) : Window(parent, NewDialog(parent)) {
    static_cast<QDialog*>(Widget())->setModal(modal);
}

ModalDialog::ModalDialog(Window* parent) : Dialog(parent, true) {}
ModalDialog::~ModalDialog() = default;

short ModalDialog::Execute() {
    inExecute = true;
    // Cleared on each run, so closing the window without EndDialog() returns 0 and not the
    // previous run's value; what exec() returns is ignored.
    result = 0;
    if (Responder* responder = GetResponder(); responder && responder->HandlesDialog(*this)) {
        result = responder->RunDialog(*this);
    } else if (auto* dialog = qobject_cast<QDialog*>(Widget())) {
        dialog->exec();
    }
    inExecute = false;
    return result;
}

void ModalDialog::EndDialog(short value) {
    result = value;
    // A responder may run the dialog without showing it; then the value is only stored, and
    // RunDialog()'s return value replaces it.
    if (auto* dialog = qobject_cast<QDialog*>(Widget()); dialog && dialog->isVisible())
        dialog->done(value);
}

ModelessDialog::ModelessDialog(Window* parent, bool border) : Dialog(parent, false) {
    // Replaces the whole set of flags, including those NewDialog() left.
    if (!border)
        Widget()->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
}
ModelessDialog::~ModelessDialog() = default;

BorderWindow::BorderWindow(Window* parent) : Window(parent, new QFrame(ClientArea(parent))) {
    auto* frame = static_cast<QFrame*>(Widget());
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    // A child widget paints no background by default, so siblings beneath would show through;
    // UseHelpColors() relies on this fill too.
    frame->setAutoFillBackground(true);
}

void BorderWindow::UseHelpColors() {
    QWidget* w = Widget();
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    w->setPalette(palette);
}
