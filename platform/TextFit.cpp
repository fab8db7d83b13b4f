// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFit.h"

#include "platform/QtText.h"
#include "platform/ListBox.h"
#include "platform/WindowBase.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>

// Lays the text out with the widget's own font metrics, so the height matches what the widget
// would draw. Without a widget there is no font to measure with, and the height is 0.
int WrappedTextHeight(const Window& window, const std::string& text, int width) {
    const QWidget* widget = window.Widget();
    if (!widget)
        return 0;
    // A width of zero or less is raised to 1 to keep the rectangle usable. The height of 100000
    // just leaves room for the wrapped lines; the result is the height of the laid-out text, not
    // of this rectangle.
    const QRect bounds = widget->fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), 100000),
                                                            Qt::TextWordWrap, ToQString(text));
    return bounds.height();
}

std::string ElideMiddle(const Window& window, const std::string& text, int width) {
    const QWidget* widget = window.Widget();
    if (!widget)
        return text;
    const QString whole = ToQString(text);
    const QFontMetrics metrics = widget->fontMetrics();
    if (metrics.horizontalAdvance(whole) <= width)
        return text;
    // The ellipsis is outside 8-bit code pages: three full stops stand for it.
    const QString dots = QStringLiteral("...");
    // When the width is smaller than the dots alone, room is negative, the loop runs down to 0 and
    // the result is the bare dots.
    const int room = width - metrics.horizontalAdvance(dots);
    int keep = static_cast<int>(whole.size());
    // Letters differ in width, so the number to keep is found by measuring, one character fewer at
    // a time. The head gets the odd one: keep 5 leaves 3 characters at the start and 2 at the end.
    while (keep > 0 &&
           metrics.horizontalAdvance(whole.left((keep + 1) / 2) + whole.right(keep / 2)) > room)
        --keep;
    return FromQString(whole.left((keep + 1) / 2) + dots + whole.right(keep / 2));
}

void SetEntryToolTip(ListBox& list, unsigned short pos, const std::string& text) {
    QWidget* widget = list.Widget();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setItemData(pos, ToQString(text), Qt::ToolTipRole);
        // The closed list shows the tool tip of its current entry.
        if (!combo->property("tarvolinEntryToolTips").toBool()) {
            // The property marks the box as connected, so setting tips for many entries still
            // makes one connection.
            combo->setProperty("tarvolinEntryToolTips", true);
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
                combo->setToolTip(combo->itemData(index, Qt::ToolTipRole).toString());
            });
        }
        // The connection reacts to a change of the current entry; a tip set for the entry that is
        // already current has to be copied here.
        if (combo->currentIndex() == pos)
            combo->setToolTip(ToQString(text));
    } else if (auto* plain = qobject_cast<QListWidget*>(widget)) {
        if (QListWidgetItem* item = plain->item(pos))
            item->setToolTip(ToQString(text));
    }
}

std::string ToolkitName() {
    return "Qt";
}

std::string ToolkitVersion() {
    return qVersion();
}
