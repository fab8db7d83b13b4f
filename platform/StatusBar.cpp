// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StatusBar.h"

#include "platform/QtText.h"
#include "platform/WindowInternal.h"

#include <algorithm>
#include <vector>

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>

namespace {

// Keeps a row of labels, one for each id, laid side by side over the whole bar. The StatusBar
// methods get the widget through Bar, look a field up by its id and then read or change it. A
// change of the fields, of a width or of the bar's own size ends in Arrange, which places the
// labels and renews their tool tips. A new text moves nothing and renews just the tool tip of its
// own label. Lookups for an id that is not there give null, which the callers turn into an empty
// result.
class StatusBarWidget : public QFrame {
public:
    struct Field {
        unsigned short id;
        int width;
        QLabel* label;
    };

    StatusBarWidget(QWidget* parent, bool wrapWords) : QFrame(parent), wrapWords(wrapWords) {}

    // The pointer leads into the vector, so it holds just until the next Insert or Remove; use it
    // at once and do not store it.
    Field* Find(unsigned short id) {
        for (Field& field : fields)
            if (field.id == id)
                return &field;
        return nullptr;
    }
    void Insert(unsigned short id, int width) {
        if (Find(id))
            return;
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
        label->setWordWrap(wrapWords);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        label->show();
        fields.push_back({id, width, label});
        Arrange();
    }
    void Remove(unsigned short id) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it->id == id) {
                // Deleting the label also takes it out of the bar's children. The erase makes the
                // iterator invalid, hence the break right after it.
                delete it->label;
                fields.erase(it);
                break;
            }
        Arrange();
    }
    void Resize(unsigned short id, int width) {
        if (Field* field = Find(id)) {
            field->width = width;
            Arrange();
        }
    }
    // The whole text as the tool tip where the field cuts it.
    static void UpdateToolTip(QLabel* label) {
        // Compares with the label's present size, so it has to run after setGeometry or setText,
        // not before.
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                           : label->sizeHint().width() > label->width();
        label->setToolTip(cut ? label->text() : QString());
    }
    std::vector<Field> fields;
    const bool wrapWords;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        Arrange();
    }

private:
    // With the bar 300 wide and fields of 80, 100 and 50, the spans are 80, 100 and 120. At 150
    // wide the last one gets max(150 - 180, 0) = 0 and vanishes. The stored widths stay as given,
    // so a field that is no longer last returns to its own.
    void Arrange() {
        int x = 0;
        for (Field& field : fields) {
            // The last field takes the rest, so the bar is framed to the window's right edge.
            const bool last = &field == &fields.back();
            const int span = last ? std::max(width() - x, 0) : std::max(field.width, 0);
            field.label->setGeometry(x, 0, span, height());
            UpdateToolTip(field.label);
            x += span;
        }
    }
};

// The cast holds because the constructor below creates this very type. A null widget stays null,
// which is why the callers test the result.
StatusBarWidget* Bar(const Window* window) {
    return static_cast<StatusBarWidget*>(window->Widget());
}

} // namespace

StatusBar::StatusBar(Window* parent, bool wrapWords)
    : Window(parent, new StatusBarWidget(ClientArea(parent), wrapWords)) {}

void StatusBar::InsertItem(unsigned short id, int width) {
    if (StatusBarWidget* bar = Bar(this))
        bar->Insert(id, width);
}

void StatusBar::RemoveItem(unsigned short id) {
    if (StatusBarWidget* bar = Bar(this))
        bar->Remove(id);
}

void StatusBar::SetItemWidth(unsigned short id, int width) {
    if (StatusBarWidget* bar = Bar(this))
        bar->Resize(id, width);
}

void StatusBar::SetItemText(unsigned short id, const std::string& text) {
    StatusBarWidget* bar = Bar(this);
    if (auto* field = bar ? bar->Find(id) : nullptr) {
        field->label->setText(ToQString(text));
        StatusBarWidget::UpdateToolTip(field->label);
    }
    // Runs even when no field has this id, and after the label is set, so a handler that calls
    // GetItemText gets the new text.
    if (textHdl)
        textHdl(id);
}

std::string StatusBar::GetItemText(unsigned short id) const {
    StatusBarWidget* bar = Bar(this);
    auto* field = bar ? bar->Find(id) : nullptr;
    return field ? FromQString(field->label->text()) : std::string();
}

int StatusBar::GetItemWidth(unsigned short id) const {
    StatusBarWidget* bar = Bar(this);
    auto* field = bar ? bar->Find(id) : nullptr;
    // The width asked for, not the one on screen: the last field may be wider or narrower than
    // this.
    return field ? field->width : 0;
}

int StatusBar::GetItemFittingWidth(unsigned short id) const {
    StatusBarWidget* bar = Bar(this);
    auto* field = bar ? bar->Find(id) : nullptr;
    return field ? field->label->sizeHint().width() : 0;
}

int StatusBar::GetItemFittingHeight(unsigned short id, int width) const {
    StatusBarWidget* bar = Bar(this);
    auto* field = bar ? bar->Find(id) : nullptr;
    return field ? field->label->heightForWidth(width) : 0;
}

unsigned short StatusBar::GetItemCount() const {
    StatusBarWidget* bar = Bar(this);
    return bar ? static_cast<unsigned short>(bar->fields.size()) : 0;
}
