// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the families of windows and controls share and no caller sees: the parent widget that a
// child's widget goes into, and the widgets that report pointer and focus events to their Window.

#include "platform/WindowBase.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

// Children of a work window live in its central widget, so positions are client coordinates.
QWidget* ClientArea(Window* parent);

// The toolkit's own handling of the event being reported, for the defaults of Window's handlers.
class EventForwarding {
public:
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
        if (!owner)
            return Base::focusOutEvent(event);
        focus = event;
        owner->LoseFocus();
        focus = nullptr;
    }

private:
    template <class Call> void Report(QMouseEvent* event, Call call) {
        Window* owner = Window::FromWidget(this);
        if (!owner) // being destroyed
            return;
        const QPoint at = event->position().toPoint();
        QMouseEvent* outer = mouse;
        mouse = event;
        call(owner, MouseEvent{at.x(), at.y(), event->buttons() != Qt::NoButton});
        mouse = outer;
    }

    QMouseEvent* mouse = nullptr;
    QFocusEvent* focus = nullptr;
};
