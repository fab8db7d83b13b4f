/*
 * Wraps Qt widgets in window, dialog and control classes. A constructor makes the widget and hands
 * it to Window, which keeps it in a QPointer and stores its own address in a property of the
 * widget; events find their object again through FromWidget. Controls are created inside the
 * client area of their parent, which therefore has to exist first. User actions arrive as Qt
 * signals and end in handlers held by the control, while the User methods reach the same handlers
 * from code. Setters that would set off a signal block it, so handlers report the user's changes
 * rather than the program's.
 */
#include "platform/Window.h"

#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/Menu.h"
#include "platform/Misc.h"
#include "platform/QtColor.h"
#include "platform/QtFont.h"
#include "platform/QtText.h"
#include "platform/Responder.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

class WindowPrivate {
public:
    // Becomes null when Qt deletes the widget, for instance together with its parent widget.
    // Widget() can thus be null during the life of a Window, which is why the methods test it.
    QPointer<QWidget> widget;
};

namespace {

const char* WindowProperty = "tarvolinWindow";

// Children of a work window live in its central widget, so positions are client coordinates.
QWidget* ClientArea(Window* parent) {
    // With a null result the new widget has no parent, so Qt makes it a window of its own.
    if (!parent || !parent->Widget())
        return nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(parent->Widget()))
        return main->centralWidget();
    return parent->Widget();
}

// The client area of a work window tells its owner when its size changed.
class ClientWidget : public QWidget {
public:
    ClientWidget(WorkWindow* owner, QWidget* parent) : QWidget(parent), owner(owner) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Runs after Qt's own handling, so the owner sees the new size when it arranges its
        // controls.
        owner->Resize();
    }

private:
    WorkWindow* owner;
};

class MainWindowWidget : public QMainWindow {
public:
    // The owner is still being constructed when this runs, before its Window base exists, so the
    // pointer may be stored here but not used.
    explicit MainWindowWidget(WorkWindow* owner) : owner(owner) {
        setCentralWidget(new ClientWidget(owner, this));
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The owner can refuse: false from Close leaves the window open.
        if (!owner->Close()) {
            event->ignore();
            return;
        }
        event->accept();
        Application* app = Application::Get();
        // Closing the application window ends the program; other work windows just close.
        if (app && app->GetAppWindow() == owner)
            app->Quit();
    }

private:
    WorkWindow* owner;
};

// The toolkit's own handling of the event being reported, for the defaults of Window's handlers.
class EventForwarding {
public:
    // The route of an event is: Qt calls the widget's event method, that calls the virtual handler
    // of the Window, and the handler's default comes back through this interface to the Qt base
    // class. An override that does not call the default thereby suppresses what Qt would have
    // done.
    virtual ~EventForwarding() = default;
    virtual void BaseMouseMove() = 0;
    virtual void BaseMouseButtonDown() = 0;
    virtual void BaseLoseFocus() = 0;
};

// A widget that reports pointer and focus events to its Window object.
template <class Base> class Forwarding : public Base, public EventForwarding {
public:
    using Base::Base;

    void BaseMouseMove() override {
        // The event is known just while it is being reported. Called at another time, this does
        // nothing.
        if (mouse)
            Base::mouseMoveEvent(mouse);
    }
    void BaseMouseButtonDown() override {
        if (mouse)
            Base::mousePressEvent(mouse);
    }
    void BaseLoseFocus() override {
        if (focus)
            Base::focusOutEvent(focus);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        Report(event, [](Window* owner, const MouseEvent& e) { owner->MouseMove(e); });
    }
    void mousePressEvent(QMouseEvent* event) override {
        Report(event, [](Window* owner, const MouseEvent& e) { owner->MouseButtonDown(e); });
    }
    void focusOutEvent(QFocusEvent* event) override {
        Window* owner = Window::FromWidget(this);
        // A widget without a Window object, such as one being destroyed, gets Qt's handling
        // directly.
        if (!owner)
            return Base::focusOutEvent(event);
        // Held for the length of the call so that BaseLoseFocus can pass the same event on, then
        // cleared because Qt owns it.
        focus = event;
        owner->LoseFocus();
        focus = nullptr;
    }

private:
    // Translates a Qt mouse event to a MouseEvent and hands it to the owner through the given
    // call. The position is relative to the widget.
    template <class Call> void Report(QMouseEvent* event, Call call) {
        Window* owner = Window::FromWidget(this);
        if (!owner) // being destroyed
            return;
        const QPoint at = event->position().toPoint();
        // The handler may cause another mouse event before it returns. Putting the outer event
        // back afterwards lets its default still find the right one.
        QMouseEvent* outer = mouse;
        mouse = event;
        call(owner, MouseEvent{at.x(), at.y(), event->buttons() != Qt::NoButton});
        mouse = outer;
    }

    QMouseEvent* mouse = nullptr;
    QFocusEvent* focus = nullptr;
};

} // namespace

// The widget must not be null, as the property is set on it at once. From then on this object owns
// it, alongside any Qt parent.
Window::Window(Window* parent, QWidget* widget) : parent(parent), d(new WindowPrivate) {
    d->widget = widget;
    widget->setProperty(WindowProperty, QVariant::fromValue(static_cast<void*>(this)));
}

Window::~Window() {
    if (d->widget) {
        // The property goes first: events that Qt sends while the widget is being destroyed then
        // find no owner, instead of calling into a half-destroyed object.
        d->widget->setProperty(WindowProperty, QVariant());
        delete d->widget.data();
    }
    delete d;
}

QWidget* Window::Widget() const {
    return d->widget.data();
}

Window* Window::FromWidget(const QWidget* widget) {
    if (!widget)
        return nullptr;
    QVariant v = widget->property(WindowProperty);
    // Null for a widget that no Window object made or whose Window is being destroyed.
    return v.isValid() ? static_cast<Window*>(v.value<void*>()) : nullptr;
}

void Window::Show() {
    if (QWidget* w = Widget())
        w->show();
}
void Window::Hide() {
    if (QWidget* w = Widget())
        w->hide();
}
bool Window::IsVisible() const {
    // A control that has been shown still counts as invisible while its parent is hidden.
    return Widget() && Widget()->isVisible();
}
void Window::Enable(bool enable) {
    if (QWidget* w = Widget())
        w->setEnabled(enable);
}
bool Window::IsEnabled() const {
    // Also false when a parent widget is disabled, as Qt passes that state down.
    return Widget() && Widget()->isEnabled();
}

// The kind of widget decides where the text goes: into a label or button, as the title of a group,
// or else as the window title. GetText makes the same choices in the same order, so the two must
// be changed together.
void Window::SetText(const std::string& text) {
    QWidget* w = Widget();
    if (!w)
        return;
    QString q = ToQString(text);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(q);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(q);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(q);
    else
        w->setWindowTitle(q);
}

std::string Window::GetText() const {
    QWidget* w = Widget();
    if (!w)
        return {};
    if (auto* label = qobject_cast<QLabel*>(w))
        return FromQString(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return FromQString(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return FromQString(group->title());
    return FromQString(w->windowTitle());
}

void Window::SetPosSizePixel(int x, int y, int width, int height) {
    if (QWidget* w = Widget()) {
        // For a top-level window, move places the frame and resize sets the area inside it.
        // setGeometry would place the inside instead, and the title bar would end up above y.
        if (w->isWindow()) {
            w->move(x, y);
            w->resize(width, height);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The closed list keeps its own height; the given one is for the opened list.
            const int line = combo->sizeHint().height();
            combo->setGeometry(x, y, width, line);
            // The given height turns into a number of visible entries: 200 with a line of 24 gives
            // 8. A height no larger than one line leaves Qt's own limit.
            if (height > line)
                combo->setMaxVisibleItems(std::max(1, height / line));
        } else {
            w->setGeometry(x, y, width, height);
        }
    }
}
void Window::SetPosPixel(int x, int y) {
    if (QWidget* w = Widget())
        w->move(x, y);
}
void Window::SetSizePixel(int width, int height) {
    if (QWidget* w = Widget())
        w->resize(width, height);
}
// For a top-level window x and y refer to the frame, matching SetPosPixel, while width and height
// are those of the area inside it.
int Window::GetX() const {
    return Widget() ? Widget()->x() : 0;
}
int Window::GetY() const {
    return Widget() ? Widget()->y() : 0;
}
int Window::GetWidth() const {
    return Widget() ? Widget()->width() : 0;
}
int Window::GetHeight() const {
    return Widget() ? Widget()->height() : 0;
}

void Window::SetFont(const Font& font) {
    if (QWidget* w = Widget())
        w->setFont(ToQFont(font));
}

void Window::ToTop() {
    if (QWidget* w = Widget()) {
        w->raise();
        // A child (a help balloon) only comes to the front: activating its window would take
        // the keyboard focus from the application that receives the typed values.
        if (w->isWindow())
            w->activateWindow();
    }
}
void Window::GrabFocus() {
    if (QWidget* w = Widget())
        w->setFocus(Qt::OtherFocusReason);
}
void Window::SetTabOrder(const std::vector<Window*>& order) {
    // Links neighbours in pairs: a, b, c gives a to b and b to c. A null entry or one whose widget
    // is gone drops both of its links, so the chain is not closed over the gap.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (order[i - 1] && order[i] && order[i - 1]->Widget() && order[i]->Widget())
            QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

bool Window::HasFocus() const {
    return Widget() && Widget()->hasFocus();
}
void Window::GetOutputSizePixel(int& width, int& height) const {
    QWidget* w = Widget();
    // A work window's output area is its client area, below the menu bar.
    if (auto* main = qobject_cast<QMainWindow*>(w))
        w = main->centralWidget();
    // The contents rectangle leaves out a frame: a bordered window of 100 by 50 with a line of 1
    // has 98 by 48 inside.
    QSize size = w ? w->contentsRect().size() : QSize();
    width = size.width();
    height = size.height();
}

Color Window::GetBackgroundColor() const {
    QWidget* w = Widget();
    return FromQColor(w ? w->palette().color(w->backgroundRole()) : QColor(Qt::lightGray));
}

double Window::GetScale() const {
    QWidget* w = Widget();
    // Device pixels per pixel, 1.5 on a screen scaled to 150 percent.
    return w ? w->devicePixelRatioF() : 1.0;
}

void Window::CaptureMouse() {
    // The off-screen platform of the tests has no pointer to grab.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // Qt lets just a visible widget grab the mouse.
    if (QWidget* w = Widget(); w && w->isVisible())
        w->grabMouse();
}

void Window::ReleaseMouse() {
    // Releases the grab if it is this widget's own, so a call without a matching CaptureMouse does
    // not end the grab of another widget.
    if (QWidget* w = Widget(); w && QWidget::mouseGrabber() == w)
        w->releaseMouse();
}

void Window::MouseMove(const MouseEvent&) {
    // Finds the interface in widgets built with Forwarding, which are the picture and the bitmap
    // button; for other widgets the default does nothing. The interface is no QObject, hence
    // dynamic_cast.
    if (auto* f = dynamic_cast<EventForwarding*>(Widget()))
        f->BaseMouseMove();
}
void Window::MouseButtonDown(const MouseEvent&) {
    if (auto* f = dynamic_cast<EventForwarding*>(Widget()))
        f->BaseMouseButtonDown();
}
void Window::LoseFocus() {
    if (auto* f = dynamic_cast<EventForwarding*>(Widget()))
        f->BaseLoseFocus();
}

void Window::Invalidate() {
    // Asks for a repaint later, from the event loop; several calls before that end in one paint.
    if (QWidget* w = Widget())
        w->update();
}
int Window::GetTextWidth(const std::string& text) const {
    QWidget* w = Widget();
    return w ? w->fontMetrics().horizontalAdvance(ToQString(text)) : 0;
}
int Window::GetTextHeight() const {
    QWidget* w = Widget();
    return w ? w->fontMetrics().height() : 0;
}

namespace {
// The average character width as dialog resources measure it: over the Latin letters.
double AverageCharWidth(const QFontMetrics& metrics) {
    // The total is divided by the 52 letters without rounding: 364 pixels give 7.0. Rounding here
    // would multiply the error by the number of units.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(letters) / static_cast<double>(letters.size());
}
} // namespace

// A horizontal dialog unit is a quarter of the average character width, and adding 0.5 rounds to
// the nearest pixel: 10 units at width 7 are 17.5, hence 18. Without a widget the units come back
// unchanged.
int Window::AppFontToPixelX(int units) const {
    QWidget* w = Widget();
    return w ? static_cast<int>(units * AverageCharWidth(w->fontMetrics()) / 4.0 + 0.5) : units;
}
// A vertical unit is an eighth of the font height: 10 units at height 16 are 20 pixels.
int Window::AppFontToPixelY(int units) const {
    QWidget* w = Widget();
    return w ? static_cast<int>(units * w->fontMetrics().height() / 8.0 + 0.5) : units;
}

unsigned long Window::GethWnd() const {
    QWidget* w = Widget();
    // Asks the top-level window, since calling winId on a child would turn that child into a
    // native window of its own.
    return w ? static_cast<unsigned long>(w->window()->winId()) : 0;
}

WorkWindow::WorkWindow(Window* parent) : Window(parent, new MainWindowWidget(this)) {
    Application* app = Application::Get();
    // The first work window without a parent becomes the application window, the one whose closing
    // quits the program. Later ones do not displace it.
    if (app && !parent && !app->GetAppWindow())
        app->SetAppWindow(this);
}

WorkWindow::~WorkWindow() {
    Application* app = Application::Get();
    // Withdraws the registration so that the application keeps no pointer to a destroyed window.
    if (app && app->GetAppWindow() == this)
        app->SetAppWindow(nullptr);
    // The menu bar belongs to its MenuBar object, not to this window.
    if (auto* main = qobject_cast<QMainWindow*>(Widget()))
        if (QMenuBar* bar =
                main->menuWidget() ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr) {
            // Has to happen here: the base destructor, which runs next, deletes the main window
            // together with its children, and the bar would go with them.
            bar->setParent(nullptr);
            main->setMenuWidget(nullptr);
        }
}

void WorkWindow::SetMenuBar(MenuBar* menu) {
    auto* main = qobject_cast<QMainWindow*>(Widget());
    if (!main)
        return;
    // QMainWindow deletes a menu widget that gets replaced. Detaching the old bar first keeps it
    // alive for its MenuBar object, which may be set again later.
    if (QWidget* old = main->menuWidget())
        old->setParent(nullptr);
    main->setMenuWidget(nullptr);
    // A null menu leaves the window without a bar.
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
    // The size asked for is that of the client area, so the bar is added on top: 600 by 400 with a
    // bar of 24 resizes the window to 600 by 424. The size hint serves because the bar may not
    // have been laid out yet.
    int menu = main->menuWidget() ? main->menuWidget()->sizeHint().height() : 0;
    main->resize(width, height + menu);
}

namespace {
QDialog* NewDialog(Window* parent) {
    // The parent here is the window's own widget, not its client area, because a dialog is a
    // window above it rather than a control inside it.
    auto* dialog = new QDialog(parent ? parent->Widget() : nullptr);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    return dialog;
}
} // namespace

Dialog::Dialog(Window* parent, bool modal) : Window(parent, NewDialog(parent)) {
    // The cast needs no check, as NewDialog has just made the widget.
    static_cast<QDialog*>(Widget())->setModal(modal);
}

ModalDialog::ModalDialog(Window* parent) : Dialog(parent, true) {}
ModalDialog::~ModalDialog() = default;

// Runs the dialog until it ends and returns its result. A Responder that handles this dialog
// answers in place of the user, and the dialog is then not run through exec.
short ModalDialog::Execute() {
    inExecute = true;
    // Reset for a repeated run. A dialog closed by Escape or its title bar never passes through
    // EndDialog and so returns 0, the same as CancelButton.
    result = 0;
    if (Responder* responder = GetResponder(); responder && responder->HandlesDialog(*this)) {
        // The Responder's return value replaces whatever EndDialog stored in the meantime.
        result = responder->RunDialog(*this);
    } else if (auto* dialog = qobject_cast<QDialog*>(Widget())) {
        // The return value of exec is not needed: EndDialog stores the result before it ends the
        // loop.
        dialog->exec();
    }
    inExecute = false;
    return result;
}

void ModalDialog::EndDialog(short value) {
    // Stored even when the dialog is not visible, as there is then no exec loop to leave but the
    // value still counts.
    result = value;
    if (auto* dialog = qobject_cast<QDialog*>(Widget()); dialog && dialog->isVisible())
        dialog->done(value);
}

ModelessDialog::ModelessDialog(Window* parent, bool border) : Dialog(parent, false) {
    // Replaces the whole set of window flags, including the dialog type. Qt hides a widget when
    // its flags change, so this belongs in the constructor, before Show.
    if (!border)
        Widget()->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
}
ModelessDialog::~ModelessDialog() = default;

BorderWindow::BorderWindow(Window* parent) : Window(parent, new QFrame(ClientArea(parent))) {
    auto* frame = static_cast<QFrame*>(Widget());
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    // Without this a child widget lets its parent's background show through.
    frame->setAutoFillBackground(true);
}

// Puts the tool tip colours on the roles used for window background and text. Children without
// colours of their own inherit the palette, so texts inside the window change along with it.
void BorderWindow::UseHelpColors() {
    QWidget* w = Widget();
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    w->setPalette(palette);
}

FixedText::FixedText(Window* parent, const std::string& text)
    : Window(parent, new QLabel(ToQString(text), ClientArea(parent))) {
    static_cast<QLabel*>(Widget())->setWordWrap(true);
}

GroupBox::GroupBox(Window* parent, const std::string& text)
    : Window(parent, new QGroupBox(ToQString(text), ClientArea(parent))) {}

// Built with Forwarding so that pointer events reach the Window handlers. Mouse tracking stays
// off, so moves are reported while a button is held.
FixedBitmap::FixedBitmap(Window* parent)
    : Window(parent, new Forwarding<QLabel>(ClientArea(parent))) {
    // The picture is drawn centred in the control.
    static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignCenter);
}

void FixedBitmap::SetBitmap(const Bitmap& bitmap) {
    if (auto* label = qobject_cast<QLabel*>(Widget()))
        label->setPixmap(bitmap.Pixmap());
}

namespace {
QWidget* NewEdit(Window* parent, bool multiLine) {
    // The two kinds share no Qt text interface, which is why the methods of Edit try one cast
    // after the other.
    if (multiLine)
        return new QPlainTextEdit(ClientArea(parent));
    return new QLineEdit(ClientArea(parent));
}
} // namespace

Edit::Edit(Window* parent, bool multiLine)
    : Window(parent, NewEdit(parent, multiLine)), multiLine(multiLine) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) {
        // textEdited reports typing but not setText, so a single-line field needs no signal
        // blocker when the program fills it.
        QObject::connect(line, &QLineEdit::textEdited, [this] {
            if (modifyHdl)
                modifyHdl();
        });
        // Sent when Enter is pressed or the field loses the focus. The multi-line field has no
        // such signal and so does not call this handler by itself.
        QObject::connect(line, &QLineEdit::editingFinished, [this] {
            if (editDoneHdl)
                editDoneHdl();
        });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(Widget()))
        QObject::connect(text, &QPlainTextEdit::textChanged, [this] {
            if (modifyHdl)
                modifyHdl();
        });
}

void Edit::SetModifyHdl(Handler handler) {
    modifyHdl = std::move(handler);
}

void Edit::SetEditDoneHdl(Handler handler) {
    editDoneHdl = std::move(handler);
}

// Stands for the user typing the text: SetText is silent, so the handler is called here, once for
// the whole text.
void Edit::UserType(const std::string& text) {
    SetText(text);
    if (modifyHdl)
        modifyHdl();
}

// Reports the end of editing without moving the focus.
void Edit::UserLeave() {
    if (editDoneHdl)
        editDoneHdl();
}

void Edit::SetReadOnly(bool readOnly) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(Widget()))
        text->setReadOnly(readOnly);
}

void Edit::SetMaxTextLen(int length) {
    // Text already in the field is cut to the new limit. A multi-line field has no limit, and the
    // call does nothing there.
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->setMaxLength(length);
}

void Edit::SetText(const std::string& text) {
    SetQText(ToQString(text));
}

// For text that already is UTF-8: it bypasses the conversion of ToQString, which SetText uses.
void Edit::SetUtf8Text(const std::string& text) {
    SetQText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // A line longer than the field is read from its start.
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->setCursorPosition(0);
}

void Edit::SetQText(const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(Widget())) {
        // textChanged is sent for changes by the program too; unblocked, SetText would call the
        // modify handler as if the user had typed.
        QSignalBlocker block(plain);
        plain->setPlainText(text);
    }
}

std::string Edit::GetText() const {
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        return FromQString(line->text());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(Widget()))
        return FromQString(plain->toPlainText());
    return {};
}

SpinField::SpinField(Window* parent) : Window(parent, new QSpinBox(ClientArea(parent))) {
    auto* spin = static_cast<QSpinBox*>(Widget());
    // Qt starts with a range of 0 to 99 and would cut larger values, so the range is opened up to
    // the largest int.
    spin->setRange(0, 0x7FFFFFFF);
    QObject::connect(spin, &QSpinBox::valueChanged, [this] {
        if (modifyHdl)
            modifyHdl();
    });
}

void SpinField::SetMin(long value) {
    // If the current value lies below the new minimum, Qt moves it up and the modify handler runs,
    // as signals are not blocked here. SetMax works the same way downwards.
    static_cast<QSpinBox*>(Widget())->setMinimum(static_cast<int>(value));
}
void SpinField::SetMax(long value) {
    static_cast<QSpinBox*>(Widget())->setMaximum(static_cast<int>(value));
}
void SpinField::SetValue(long value) {
    auto* spin = static_cast<QSpinBox*>(Widget());
    // valueChanged does not tell the program from the user, so it is blocked. A value outside the
    // range is moved to its nearer end.
    QSignalBlocker block(spin);
    spin->setValue(static_cast<int>(value));
}
long SpinField::GetValue() const {
    return static_cast<QSpinBox*>(Widget())->value();
}
void SpinField::SetModifyHdl(Handler handler) {
    modifyHdl = std::move(handler);
}

namespace {
QToolButton* NewArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A button held down keeps sending clicks, so the value keeps stepping.
    button->setAutoRepeat(true);
    // A click must not take the focus from the field being stepped, which would count as the end
    // of editing there.
    button->setFocusPolicy(Qt::NoFocus);
    // With their size hints ignored, the two buttons divide whatever height the control is given.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

// Watches a field's key presses and turns the up and down arrows into steps of the spin button.
class ArrowKeyFilter : public QObject {
public:
    ArrowKeyFilter(QObject* parent, SpinButton* spin) : QObject(parent), spin(spin) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up)
            spin->Up();
        else if (key == Qt::Key_Down)
            spin->Down();
        else
            return false;
        // The arrow key is used up here and does not reach the field, even when the spin button is
        // disabled and no step follows.
        return true;
    }

private:
    SpinButton* spin;
};
} // namespace

SpinButton::SpinButton(Window* parent) : Window(parent, new QWidget(ClientArea(parent))) {
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton* up = NewArrow(Qt::UpArrow, Widget());
    QToolButton* down = NewArrow(Qt::DownArrow, Widget());
    layout->addWidget(up);
    layout->addWidget(down);
    // The arrows call the same methods as the key filter, so both ways of stepping obey the same
    // checks.
    QObject::connect(up, &QToolButton::clicked, [this] { Up(); });
    QObject::connect(down, &QToolButton::clicked, [this] { Down(); });
}

void SpinButton::SetUpHdl(Handler handler) {
    upHdl = std::move(handler);
}
void SpinButton::SetDownHdl(Handler handler) {
    downHdl = std::move(handler);
}
void SpinButton::Up() {
    // A disabled tool button sends no clicks by itself; the check is for arrow keys and direct
    // calls, which do not pass through the button.
    if (upHdl && IsEnabled())
        upHdl();
}
void SpinButton::Down() {
    if (downHdl && IsEnabled())
        downHdl();
}
void SpinButton::StepWithArrowKeysOf(Window& field) {
    // The filter belongs to the spin button's widget, so it goes with the spin button.
    if (QWidget* w = field.Widget())
        w->installEventFilter(new ArrowKeyFilter(Widget(), this));
}

DateField::DateField(Window* parent) : Window(parent, new QDateEdit(ClientArea(parent))) {
    static_cast<QDateEdit*>(Widget())->setCalendarPopup(true);
}

void DateField::SetDate(const CalendarDate& date) {
    const QDate q(date.year, date.month, date.day);
    // A date that does not exist, such as 31 April, leaves the field as it was.
    if (q.isValid())
        static_cast<QDateEdit*>(Widget())->setDate(q);
}

CalendarDate DateField::GetDate() const {
    const QDate q = static_cast<QDateEdit*>(Widget())->date();
    return {q.year(), q.month(), q.day()};
}

Button::Button(Window* parent, QWidget* widget) : Window(parent, widget) {
    // A real click and UserClick both come through this signal to Click.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QObject::connect(button, &QAbstractButton::clicked, [this] { Click(); });
}

void Button::SetClickHdl(Handler handler) {
    clickHdl = std::move(handler);
}

void Button::Click() {
    if (clickHdl)
        clickHdl();
}

void Button::UserClick() {
    // Goes through the Qt button, so a check box also toggles before the handler runs. Calling
    // Click directly would run the handler alone, even on a disabled button.
    if (auto* button = qobject_cast<QAbstractButton*>(Widget()); button && button->isEnabled())
        button->click();
}

PushButton::PushButton(Window* parent, const std::string& text)
    : Button(parent, new QPushButton(ToQString(text), ClientArea(parent))) {}

void PushButton::SetDefault(bool isDefault) {
    static_cast<QPushButton*>(Widget())->setDefault(isDefault);
}

OKButton::OKButton(ModalDialog* dialog, const std::string& text) : PushButton(dialog, text) {
    // Ending the dialog is simply the button's click handler. Setting another handler replaces
    // this, and the new one then has to call EndDialog itself.
    SetClickHdl([dialog] { dialog->EndDialog(1); });
}

CancelButton::CancelButton(ModalDialog* dialog, const std::string& text)
    : PushButton(dialog, text) {
    // 0 is also what Execute returns for a dialog closed without a button.
    SetClickHdl([dialog] { dialog->EndDialog(0); });
}

BitmapButton::BitmapButton(Window* parent, long style)
    : Button(parent, new Forwarding<QPushButton>(ClientArea(parent))) {
    auto* button = static_cast<QPushButton*>(Widget());
    // Pointer moves without a button held are reported too (for balloon help).
    button->setMouseTracking(true);
    button->setDefault((style & WB_DEFBUTTON) != 0);
}

void BitmapButton::SetBitmap(const Bitmap& bitmap) {
    auto* button = static_cast<QPushButton*>(Widget());
    QIcon icon;
    icon.addPixmap(bitmap.Pixmap(), QIcon::Normal);
    // Given the same picture for the disabled state, Qt does not make a greyed one of its own.
    icon.addPixmap(bitmap.Pixmap(), QIcon::Disabled);
    button->setIcon(icon);
    // The icon size is in pixels, not device pixels: a picture 48 wide at scale 2 needs 24.
    button->setIconSize(bitmap.Pixmap().deviceIndependentSize().toSize());
}

// The label is not drawn, since the button shows its picture. It supplies the shortcut and the
// name for assistive tools, and is kept as given for GetText.
void BitmapButton::SetText(const std::string& label) {
    text = label;
    auto* button = static_cast<QPushButton*>(Widget());
    QString q = ToQString(label);
    qsizetype mark = q.indexOf(QLatin1Char('~'));
    // The character after the first tilde becomes the shortcut: "~Open" gives Alt+O. A label
    // without a tilde, or with its first one at the very end, clears the shortcut.
    button->setShortcut(mark >= 0 && mark + 1 < q.size()
                            ? QKeySequence::mnemonic(QStringLiteral("&") + q.at(mark + 1))
                            : QKeySequence());
    q.remove(QLatin1Char('~'));
    button->setAccessibleName(q);
}

std::string BitmapButton::GetText() const {
    return text;
}

CheckBox::CheckBox(Window* parent, const std::string& text)
    : Button(parent, new QCheckBox(ToQString(text), ClientArea(parent))) {}

void CheckBox::Check(bool checked) {
    // setChecked does not send clicked, so the click handler stays silent when the program sets
    // the state.
    static_cast<QCheckBox*>(Widget())->setChecked(checked);
}
bool CheckBox::IsChecked() const {
    return static_cast<QCheckBox*>(Widget())->isChecked();
}

namespace {
QWidget* NewList(Window* parent, bool dropDown, bool multiSelect) {
    if (dropDown)
        return new QComboBox(ClientArea(parent));
    auto* list = new QListWidget(ClientArea(parent));
    // In the multiple mode a click toggles one entry and leaves the others selected.
    list->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::SingleSelection);
    return list;
}
} // namespace

ListBox::ListBox(Window* parent, bool dropDown, bool multiSelect)
    : Window(parent, NewList(parent, dropDown, multiSelect)), dropDown(dropDown),
      multiSelect(multiSelect) {
    if (auto* combo = qobject_cast<QComboBox*>(Widget())) {
        // Sent when the user picks an entry, even the current one again, and not when the program
        // changes it.
        QObject::connect(combo, &QComboBox::activated, [this] {
            if (selectHdl)
                selectHdl();
        });
    } else if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        // This signal is also sent for changes made by the program, which is why the methods that
        // change entries or selection block signals.
        QObject::connect(list, &QListWidget::itemSelectionChanged, [this] {
            if (selectHdl)
                selectHdl();
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, [this] {
            if (doubleClickHdl)
                doubleClickHdl();
        });
    }
}

unsigned short ListBox::InsertEntry(const std::string& text, unsigned short pos) {
    QSignalBlocker block(Widget());
    unsigned short count = GetEntryCount();
    // A position past the end means append: with 3 entries, 7 becomes 3. The caller gets back the
    // position really used.
    unsigned short at = (pos == LISTBOX_APPEND || pos > count) ? count : pos;
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->insertItem(at, ToQString(text));
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->insertItem(at, ToQString(text));
    return at;
}

// takeItem hands the item over to the caller, so it is deleted here. For a position out of range
// it returns null, and nothing happens.
void ListBox::RemoveEntry(unsigned short pos) {
    QSignalBlocker block(Widget());
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->removeItem(pos);
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        delete list->takeItem(pos);
}

void ListBox::Clear() {
    QSignalBlocker block(Widget());
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->clear();
}

unsigned short ListBox::GetEntryCount() const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return static_cast<unsigned short>(combo->count());
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return static_cast<unsigned short>(list->count());
    return 0;
}

std::string ListBox::GetEntry(unsigned short pos) const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return pos < combo->count() ? FromQString(combo->itemText(pos)) : std::string();
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return pos < list->count() ? FromQString(list->item(pos)->text()) : std::string();
    return {};
}

// Compares whole texts, case included, and returns the first match when an entry occurs twice.
unsigned short ListBox::GetEntryPos(const std::string& text) const {
    for (unsigned short i = 0; i < GetEntryCount(); ++i)
        if (GetEntry(i) == text)
            return i;
    return LISTBOX_ENTRY_NOTFOUND;
}

void ListBox::SelectEntryPos(unsigned short pos, bool select) {
    QSignalBlocker block(Widget());
    if (auto* combo = qobject_cast<QComboBox*>(Widget())) {
        // A drop-down list has one current entry or none, so deselecting sets the index to -1.
        if (pos < combo->count())
            combo->setCurrentIndex(select ? pos : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        if (pos >= list->count())
            return;
        if (!multiSelect && select)
            list->clearSelection();
        list->item(pos)->setSelected(select);
        // Moves the keyboard position to the entry so that arrow keys go on from there. NoUpdate
        // keeps this from changing the selection just made.
        if (select)
            list->setCurrentRow(pos, QItemSelectionModel::NoUpdate);
    }
}

void ListBox::SetNoSelection() {
    QSignalBlocker block(Widget());
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->setCurrentIndex(-1);
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->clearSelection();
}

unsigned short ListBox::GetSelectEntryCount() const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return combo->currentIndex() >= 0 ? 1 : 0;
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return static_cast<unsigned short>(list->selectedItems().size());
    return 0;
}

unsigned short ListBox::GetSelectEntryPos(unsigned short selectIndex) const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return (selectIndex == 0 && combo->currentIndex() >= 0)
                   ? static_cast<unsigned short>(combo->currentIndex())
                   : LISTBOX_ENTRY_NOTFOUND;
    if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        // Counts selected entries from the top: with rows 2, 5 and 7 selected, index 1 passes row
        // 2 and returns 5. The counter rises on selected rows alone, because the test before it
        // fails for the others.
        unsigned short found = 0;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected() && found++ == selectIndex)
                return static_cast<unsigned short>(i);
    }
    return LISTBOX_ENTRY_NOTFOUND;
}

std::string ListBox::GetSelectEntry() const {
    unsigned short pos = GetSelectEntryPos();
    return pos == LISTBOX_ENTRY_NOTFOUND ? std::string() : GetEntry(pos);
}

bool ListBox::IsEntryPosSelected(unsigned short pos) const {
    // With nothing selected the index is -1, which no unsigned position equals.
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return combo->currentIndex() == pos;
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return pos < list->count() && list->item(pos)->isSelected();
    return false;
}

void ListBox::SetSelectHdl(Handler handler) {
    selectHdl = std::move(handler);
}
void ListBox::SetDoubleClickHdl(Handler handler) {
    doubleClickHdl = std::move(handler);
}

// The selection itself is silent, so the handler is called here, once, and also when the entry was
// already selected.
void ListBox::UserSelect(unsigned short pos) {
    SelectEntryPos(pos, true);
    if (selectHdl)
        selectHdl();
}

namespace {

// Draws the status bar as a row of sunken labels, in the order of insertion. The fields and their
// labels change together, and Arrange must follow such a change.
class StatusBarWidget : public QFrame {
public:
    struct Field {
        unsigned short id;
        int width;
        QLabel* label;
    };

    explicit StatusBarWidget(QWidget* parent) : QFrame(parent) {}

    // The pointer refers into the vector and is good until the next Insert or Remove.
    Field* Find(unsigned short id) {
        for (Field& field : fields)
            if (field.id == id)
                return &field;
        return nullptr;
    }
    void Insert(unsigned short id, int width) {
        // An id already present keeps its field and its width.
        if (Find(id))
            return;
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
        // Qt leaves a child hidden when it is added to a parent that is already visible.
        label->show();
        fields.push_back({id, width, label});
        Arrange();
    }
    void Remove(unsigned short id) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it->id == id) {
                // Deleting the label also takes it out of the widget. The loop must stop after
                // erase, which makes its iterator invalid.
                delete it->label;
                fields.erase(it);
                break;
            }
        Arrange();
    }
    std::vector<Field> fields;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        Arrange();
    }

private:
    // Places the fields from left to right over the full height. In a bar 300 wide, fields of 100,
    // 80 and 50 start at 0, 100 and 180, and the last is stretched to 120. With no fields the loop
    // does not run, so back() is not reached.
    void Arrange() {
        int x = 0;
        for (Field& field : fields) {
            // The last field takes the rest, so the bar is framed to the window's right edge.
            const bool last = &field == &fields.back();
            // When the earlier fields already fill the bar, the last one gets 0 instead of a
            // negative width.
            const int span = last ? std::max(width() - x, 0) : std::max(field.width, 0);
            field.label->setGeometry(x, 0, span, height());
            x += span;
        }
    }
};

// An unchecked cast: pass just a StatusBar, whose constructor makes this type of widget. A null
// widget stays null, and the callers test for it.
StatusBarWidget* Bar(const Window* window) {
    return static_cast<StatusBarWidget*>(window->Widget());
}

} // namespace

StatusBar::StatusBar(Window* parent) : Window(parent, new StatusBarWidget(ClientArea(parent))) {}

void StatusBar::InsertItem(unsigned short id, int width) {
    if (StatusBarWidget* bar = Bar(this))
        bar->Insert(id, width);
}

void StatusBar::RemoveItem(unsigned short id) {
    if (StatusBarWidget* bar = Bar(this))
        bar->Remove(id);
}

void StatusBar::SetItemText(unsigned short id, const std::string& text) {
    StatusBarWidget* bar = Bar(this);
    // An unknown id is ignored; the getters answer it with an empty text or a width of 0.
    if (auto* field = bar ? bar->Find(id) : nullptr)
        field->label->setText(ToQString(text));
}

std::string StatusBar::GetItemText(unsigned short id) const {
    StatusBarWidget* bar = Bar(this);
    auto* field = bar ? bar->Find(id) : nullptr;
    return field ? FromQString(field->label->text()) : std::string();
}

int StatusBar::GetItemWidth(unsigned short id) const {
    StatusBarWidget* bar = Bar(this);
    auto* field = bar ? bar->Find(id) : nullptr;
    // The width given at insertion, not the one on screen: the stretched last field of 50 still
    // answers 50.
    return field ? field->width : 0;
}

unsigned short StatusBar::GetItemCount() const {
    StatusBarWidget* bar = Bar(this);
    return bar ? static_cast<unsigned short>(bar->fields.size()) : 0;
}
