// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TableView.h"

#include "platform/QtText.h"
#include "platform/WindowInternal.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Rows of the view from its end at which it asks for more.
constexpr int NearEndRows = 20;

QTableView* View(const Window* window) {
    return static_cast<QTableView*>(window->Widget());
}

QStandardItemModel* Model(const Window* window) {
    return static_cast<QStandardItemModel*>(View(window)->model());
}

// Builds one row. The key is kept in the first item under Qt::UserRole, where GetRowKey finds it.
// The items belong to the model once it has taken the row.
QList<QStandardItem*> Items(long long key, const std::vector<std::string>& cells) {
    QList<QStandardItem*> items;
    for (const std::string& cell : cells) {
        auto* item = new QStandardItem(ToQString(cell));
        item->setEditable(false);
        items << item;
    }
    // Without cells there would be no item to carry the key, so an empty one is added.
    if (items.isEmpty())
        items << new QStandardItem();
    items.front()->setData(key, Qt::UserRole);
    return items;
}

} // namespace

TableView::TableView(Window* parent, const std::vector<std::string>& headings)
    : Window(parent, new QTableView(ClientArea(parent))) {
    QTableView* view = View(this);
    // The view does not take over a model given to setModel; as its child the model is deleted
    // with it.
    auto* model = new QStandardItemModel(0, static_cast<int>(headings.size()), view);
    for (int i = 0; i < static_cast<int>(headings.size()); ++i)
        model->setHeaderData(i, Qt::Horizontal, ToQString(headings[static_cast<std::size_t>(i)]));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->verticalHeader()->hide();
    // One line per row, as high as the font needs.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // Sized to their content by FitColumns whenever rows change; the header's own mode for that
    // left the columns as narrow as their headings.
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
    // The scroll bar then counts pixels instead of rows, which the sum in CheckNearEnd relies on.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolling brings other rows into view, and the column widths follow the rows in view. With
    // the view as context the connection ends when the view does.
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [this] {
        FitColumns();
        CheckNearEnd();
    });
    // Covers what scrolling alone would miss: rows added or a view made higher. While the rows do
    // not fill the view, there is nothing to scroll, yet more are asked for.
    QObject::connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, view,
                     [this] { CheckNearEnd(); });
}

// Moves every present row down by one, so row numbers held by a caller go stale; the keys do not.
void TableView::PrependRow(long long key, const std::vector<std::string>& cells) {
    Model(this)->insertRow(0, Items(key, cells));
    FitColumns();
}

void TableView::AppendRow(long long key, const std::vector<std::string>& cells) {
    Model(this)->appendRow(Items(key, cells));
    FitColumns();
}

// First fits the other columns, then gives the stretched one the rest, since that rest depends on
// the widths just set.
void TableView::FitColumns() {
    QTableView* view = View(this);
    QHeaderView* header = view->horizontalHeader();
    int stretched = -1;
    for (int column = 0; column < header->count(); ++column) {
        if (header->sectionResizeMode(column) == QHeaderView::Stretch)
            stretched = column;
        else
            view->resizeColumnToContents(column);
    }
    // No column has the Stretch mode before SetStretchColumn; until then the header's stretched
    // last section fills the room.
    if (stretched < 0)
        return;
    // The stretched column takes what the others leave, but a quarter of the view at least (the
    // view scrolls then); where they leave no room the header would keep its old size.
    const int least = std::max(header->sectionSizeHint(stretched), view->viewport()->width() / 4);
    int room = view->viewport()->width();
    for (int column = 0; column < header->count(); ++column)
        if (column != stretched && !header->isSectionHidden(column))
            room -= header->sectionSize(column);
    // In a viewport 400 wide with a size hint of 50, least is 100. Other columns of 160 leave 240,
    // so the column stretches to 240. Other columns of 350 leave 50, so it is held at 100 and the
    // table becomes 450 wide, to be scrolled sideways.
    if (room <= least)
        header->resizeSection(stretched, least);
    else
        header->setSectionResizeMode(stretched, QHeaderView::Stretch);
}

// Searches from the top and changes the first row with the key; an unknown key does nothing.
// Columns beyond the given cells keep their text, and cells beyond the row's items are dropped.
void TableView::UpdateRow(long long key, const std::vector<std::string>& cells) {
    QStandardItemModel* model = Model(this);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (GetRowKey(row) != key)
            continue;
        for (int column = 0; column < static_cast<int>(cells.size()); ++column)
            if (QStandardItem* item = model->item(row, column))
                item->setText(ToQString(cells[static_cast<std::size_t>(column)]));
        FitColumns();
        return;
    }
}

void TableView::Clear() {
    // Removes the rows only; the model's own clear() would take the headings as well.
    Model(this)->removeRows(0, Model(this)->rowCount());
}

int TableView::GetRowCount() const {
    return Model(this)->rowCount();
}

long long TableView::GetRowKey(int row) const {
    QStandardItem* item = Model(this)->item(row, 0);
    // Also 0 for a row that is not there, so a caller that uses 0 as a key cannot tell the two
    // apart.
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

std::string TableView::GetCell(int row, int column) const {
    QStandardItem* item = Model(this)->item(row, column);
    return item ? FromQString(item->text()) : std::string();
}

std::vector<long long> TableView::SelectedKeys() const {
    QModelIndexList rows = View(this)->selectionModel()->selectedRows();
    // The selection model promises no order for its rows, so they are sorted by position.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<long long> keys;
    for (const QModelIndex& index : rows)
        keys.push_back(GetRowKey(index.row()));
    return keys;
}

void TableView::SelectRow(int row, bool select) {
    const QModelIndex index = Model(this)->index(row, 0);
    // Adds to or takes from the present selection without clearing it. The Rows flag covers all
    // the columns, as selectedRows counts only rows that are selected whole.
    View(this)->selectionModel()->select(
        index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
}

// The view's ActionsContextMenu policy makes its menu out of the actions added here, in the order
// of the calls. The handler is called without a test, so it must not be empty.
void TableView::AddCommand(const std::string& text, const std::string& keys,
                           std::function<void()> handler) {
    QTableView* view = View(this);
    auto* action = new QAction(ToQString(text), view);
    if (!keys.empty()) {
        action->setShortcut(QKeySequence(QString::fromStdString(keys)));
        // The keys work only while the table or a child of it has the focus, so another table in
        // the window can use the same ones.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    QObject::connect(action, &QAction::triggered, view,
                     [handler = std::move(handler)] { handler(); });
    view->addAction(action);
}

void TableView::SetStretchColumn(int column) {
    QHeaderView* header = View(this)->horizontalHeader();
    // Otherwise the last column would go on taking room beside the chosen one.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(column, QHeaderView::Stretch);
}

// Does not check at once: the handler first runs at the next scroll or change of range. An empty
// one ends the notices.
void TableView::SetNearEndHdl(std::function<void()> handler) {
    nearEnd = std::move(handler);
}

void TableView::CheckNearEnd() {
    if (!nearEnd)
        return;
    QTableView* view = View(this);
    const QScrollBar* bar = view->verticalScrollBar();
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    // With rows 21 high the limit is 20 * 21 = 420 pixels: at a maximum of 1000 the handler runs
    // from value 580 on. It runs again at each further scroll there, so it must bear repeated
    // calls.
    if (bar->maximum() - bar->value() <= NearEndRows * rowHeight)
        nearEnd();
}

void SetClipboardText(const std::string& text) {
    QApplication::clipboard()->setText(ToQString(text));
}

std::string AskSaveFileName(Window* parent, const std::string& title, const std::string& filter,
                            const std::string& proposedName) {
    // The file name goes in and comes out in the local 8-bit encoding, while title and filter go
    // through ToQString. Cancel gives a null string, which ends up empty.
    const QString chosen = QFileDialog::getSaveFileName(
        parent ? parent->Widget() : nullptr, ToQString(title),
        QString::fromLocal8Bit(proposedName.c_str()), ToQString(filter));
    return chosen.toLocal8Bit().toStdString();
}
