// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks that a dialog as shown shows everything: each label its whole text, each button and
// list its text, each table its headings and cells (but in the column that takes the room left),
// every control inside the dialog, and the dialog itself on the screen with room for a window
// manager's title bar.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace dialogfit {

// What a title bar and frame take at most, in pixels of the program.
constexpr int TitleBarAllowance = 30;

inline void ExpectCellsFit(QTableView* table, const std::string& where) {
    const QAbstractItemModel* model = table->model();
    const QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header->isSectionHidden(column) ||
            header->sectionResizeMode(column) == QHeaderView::Stretch)
            continue;
        const int width = header->sectionSize(column);
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(header->sectionSizeHint(column), width)
            << where << "heading " << heading.toStdString();
        // The item's text margins, as the toolkit's item views draw them.
        const int margins =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->index(row, column).data().toString();
            EXPECT_LE(table->fontMetrics().horizontalAdvance(cell) + margins, width)
                << where << "column " << heading.toStdString() << ", " << cell.toStdString();
        }
    }
}

// The number of labels, buttons, lists and tables checked.
inline int ExpectTextsFit(QWidget* dialog, const std::string& where) {
    int checked = 0;
    const QRect inside(QPoint(0, 0), dialog->size());
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(dialog) || child->isWindow())
            continue;
        const std::string what = where + ": " + child->metaObject()->className() + " ";
        const QRect at(child->mapTo(dialog, QPoint(0, 0)), child->size());
        EXPECT_TRUE(inside.contains(at)) << what << "lies outside the dialog";
        if (auto* label = qobject_cast<QLabel*>(child)) {
            ++checked;
            if (label->text().isEmpty())
                continue;
            const std::string text = label->text().toStdString();
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << what << text;
            EXPECT_LE(label->minimumSizeHint().width(), label->width()) << what << text;
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            ++checked;
            if (button->text().isEmpty())
                continue; // a picture button shows its label inside its image
            const int indicator = qobject_cast<QCheckBox*>(button) ? 24 : 8;
            const QString shown = QString(button->text()).remove('&');
            EXPECT_LE(button->fontMetrics().horizontalAdvance(shown) + indicator, button->width())
                << what << button->text().toStdString();
        } else if (auto* table = qobject_cast<QTableView*>(child)) {
            ++checked;
            ExpectCellsFit(table, what);
        } else if (auto* list = qobject_cast<QComboBox*>(child)) {
            ++checked;
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)) + 30,
                          list->width())
                    << what << list->itemText(i).toStdString();
        }
    }
    return checked;
}

inline void ExpectFitsTheScreen(QWidget* dialog, const std::string& where) {
    QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    EXPECT_LE(dialog->width(), area.width())
        << where << " on " << area.width() << " x " << area.height();
    EXPECT_LE(dialog->height() + TitleBarAllowance, area.height())
        << where << " on " << area.width() << " x " << area.height();
    const QRect placed(dialog->pos(), dialog->size());
    EXPECT_TRUE(area.contains(placed)) << where << " placed at " << placed.x() << "," << placed.y();
}

} // namespace dialogfit
