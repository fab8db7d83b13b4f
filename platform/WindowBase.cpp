// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowBase.h"

#include "platform/Font.h"
#include "platform/QtColor.h"
#include "platform/QtFont.h"
#include "platform/QtText.h"
#include "platform/WindowInternal.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

// Implements the shared behaviour of windows and controls by forwarding each call to a toolkit
// widget, with pixel geometry, texts, fonts, focus and pointer capture. The constructor ties
// object and widget together in both directions: a guarded pointer leads to the widget, and a
// property on the widget leads back. Since the toolkit may destroy the widget first, the methods
// fetch it through Widget() and fall back to doing nothing or to a neutral value when it is gone.
class WindowPrivate {
public:
    // QPointer resets itself to null when the toolkit deletes the widget, for example along with
    // its parent widget; a raw pointer would dangle.
    QPointer<QWidget> widget;
};

namespace {
const char* WindowProperty = "tarvolinWindow";
} // namespace

// Children of a work window live in its central widget, so positions are client coordinates.
QWidget* ClientArea(Window* parent) {
    // A null result, used as a toolkit parent, means that the new widget has no parent.
    if (!parent || !parent->Widget())
        return nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(parent->Widget()))
        return main->centralWidget();
    return parent->Widget();
}

Window::Window(Window* parent, QWidget* widget) : parent(parent), d(new WindowPrivate) {
    d->widget = widget;
    // The pointer is stored from a Window*, and FromWidget casts back to exactly that type.
    // Storing a derived class's pointer instead could yield a wrong address under multiple
    // inheritance.
    widget->setProperty(WindowProperty, QVariant::fromValue(static_cast<void*>(this)));
}

// The Window owns its widget but deletes it only if the toolkit has not already done so. The
// property is cleared first, so that a lookup through FromWidget during the widget's destruction
// gets null instead of a half-destroyed object.
Window::~Window() {
    if (d->widget) {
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
    // An invalid variant means the property was never set or has been cleared by the destructor.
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
    // The toolkit reports a child as visible only while its ancestors are shown too, so this can
    // be false after Show().
    return Widget() && Widget()->isVisible();
}
void Window::Enable(bool enable) {
    if (QWidget* w = Widget())
        w->setEnabled(enable);
}
bool Window::IsEnabled() const {
    return Widget() && Widget()->isEnabled();
}

// The widget's type decides where the text goes; anything that is not a label, button or group box
// gets a window title. GetText tests the same types in the same order, so keep the two in step.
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
        // For a top-level window, move() places the outer frame whereas setGeometry() would place
        // the area inside it, shifting the window by its title bar and border.
        if (w->isWindow()) {
            w->move(x, y);
            w->resize(width, height);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The closed list keeps its own height; the given one is for the opened list.
            const int line = combo->sizeHint().height();
            combo->setGeometry(x, y, width, line);
            // With a line of 24 pixels, a height of 100 gives 100 / 24 = 4 visible entries. A
            // height of one line or less leaves the entry limit as it was.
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

Font Window::GetFont() const {
    const QWidget* w = Widget();
    return w ? FromQFont(w->font()) : Font();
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
    // Links neighbours from front to back, as the toolkit needs to build a chain: {a, b, c} gives
    // a to b, then b to c. Lists with fewer than two entries change nothing.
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
    return w ? w->devicePixelRatioF() : 1.0;
}

void Window::CaptureMouse() {
    // The off-screen platform of the tests has no pointer to grab.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // The toolkit lets only a visible widget grab the pointer.
    if (QWidget* w = Widget(); w && w->isVisible())
        w->grabMouse();
}

void Window::ReleaseMouse() {
    // Releases only this widget's own grab, so a call without a preceding capture does not disturb
    // another widget's.
    if (QWidget* w = Widget(); w && QWidget::mouseGrabber() == w)
        w->releaseMouse();
}

void Window::MouseMove(const MouseEvent&) {
    // The cast yields null for a missing widget and for one without EventForwarding, so the
    // default then does nothing.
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
    // Only schedules a repaint; the toolkit merges several requests and paints once control
    // returns to the event loop.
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
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The division is done in double to keep the fraction: 52 letters that are 338 pixels wide
    // average 6.5, not 6.
    return metrics.horizontalAdvance(letters) / static_cast<double>(letters.size());
}
} // namespace

int Window::AppFontToPixelX(int units) const {
    QWidget* w = Widget();
    // Adding 0.5 before the cast rounds non-negative values to the nearest pixel: 10 units at an
    // average width of 6.5 give 16.25, hence 16. Without a widget the units come back unconverted.
    return w ? static_cast<int>(units * AverageCharWidth(w->fontMetrics()) / 4.0 + 0.5) : units;
}
int Window::AppFontToPixelY(int units) const {
    QWidget* w = Widget();
    // At a font height of 15, 10 units give 18.75, which rounds to 19.
    return w ? static_cast<int>(units * w->fontMetrics().height() / 8.0 + 0.5) : units;
}

unsigned long Window::GethWnd() const {
    QWidget* w = Widget();
    // Asking window() rather than the widget itself matters: winId() creates a native window where
    // none exists, which would turn a child control into one.
    return w ? static_cast<unsigned long>(w->window()->winId()) : 0;
}
