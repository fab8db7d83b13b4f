// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PopupWindow.h"
#include "platform/StatusBar.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace {

// Builds a frameless tooltip-style window and measures windows in screen pixels, so that a balloon
// can be placed against its target, the usable screen and the status bars. The popup's toolkit
// parent is the owner's top-level window, not the owner's own widget. The measuring functions
// accept a window without a widget and fall back to an empty or default result.
QWidget* TopLevel(Window* owner) {
    QWidget* widget = owner ? owner->Widget() : nullptr;
    return widget ? widget->window() : nullptr;
}

} // namespace

PopupWindow::PopupWindow(Window* owner)
    : Window(owner, new QFrame(TopLevel(owner), Qt::ToolTip | Qt::FramelessWindowHint |
                                                    Qt::WindowDoesNotAcceptFocus)) {
    QWidget* widget = Widget();
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setFocusPolicy(Qt::NoFocus);
}

void PopupWindow::UseHelpColors() {
    // The cast holds because the constructor always passes a QFrame.
    auto* frame = static_cast<QFrame*>(Widget());
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    // The fill uses the Window colour and the plain border uses WindowText, so the tooltip colours
    // are copied into those roles.
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    frame->setPalette(palette);
}

Rect ScreenRect(const Window& window) {
    const QWidget* widget = window.Widget();
    if (!widget)
        return {};
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return {at.x(), at.y(), widget->width(), widget->height()};
}

Rect ScreenBounds(const Window& window) {
    const QWidget* widget = window.Widget();
    // Tries the window's own screen, then the primary one, then a fixed 1024 by 768 area.
    QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return {area.x(), area.y(), area.width(), area.height()};
}

std::vector<Rect> StatusBarRects(const Window& window) {
    std::vector<Rect> rects;
    const QWidget* widget = window.Widget();
    if (!widget)
        return rects;
    // The search covers nested children at every depth. The cast keeps only status bars, and
    // hidden ones are left out as they cover nothing.
    for (const QWidget* child : widget->findChildren<QWidget*>())
        if (const auto* bar = dynamic_cast<const StatusBar*>(Window::FromWidget(child));
            bar && child->isVisible())
            rects.push_back(ScreenRect(*bar));
    return rects;
}
