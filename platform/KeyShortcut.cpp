// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyShortcut.h"

#include "platform/WindowBase.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void OnEscapeKey(Window& window, std::function<void()> handler) {
    // The widget owns the shortcut, and the connection holds the handler, so whatever the handler
    // refers to must live as long.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window.Widget());
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, std::move(handler));
}
