// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextControls.h"

#include "platform/Misc.h"
#include "platform/QtText.h"
#include "platform/WindowInternal.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// Wraps Qt widgets as controls of the Window family. Each control's constructor creates its widget
// in the parent's client area and passes it to the base, and the methods cast Widget() back to
// reach it. What the user does comes as a Qt signal to a lambda, which calls the stored handler if
// one is set. Setting a text or a number from the program does not call the modify handler, so a
// handler may set fields itself without calling itself again.
FixedText::FixedText(Window* parent, const std::string& text)
    : Window(parent, new QLabel(ToQString(text), ClientArea(parent))) {
    static_cast<QLabel*>(Widget())->setWordWrap(true);
}

GroupBox::GroupBox(Window* parent, const std::string& text)
    : Window(parent, new QGroupBox(ToQString(text), ClientArea(parent))) {}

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
// The base class needs the widget before the body of the Edit constructor runs, so the choice is
// made in a function.
QWidget* NewEdit(Window* parent, bool multiLine) {
    if (multiLine)
        return new QPlainTextEdit(ClientArea(parent));
    return new QLineEdit(ClientArea(parent));
}
} // namespace

Edit::Edit(Window* parent, bool multiLine)
    : Window(parent, NewEdit(parent, multiLine)), multiLine(multiLine) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) {
        // textEdited comes only from the user's typing, not from setText, so a single line needs
        // no blocking in SetQText.
        QObject::connect(line, &QLineEdit::textEdited, [this] {
            if (modifyHdl)
                modifyHdl();
        });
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

// SetText is silent, so the handler is called by hand. The edit is not completed by this; that
// takes UserLeave.
void Edit::UserType(const std::string& text) {
    SetText(text);
    if (modifyHdl)
        modifyHdl();
}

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

// Acts on a single line only; a field of several lines stays without a limit.
void Edit::SetMaxTextLen(int length) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->setMaxLength(length);
}

void Edit::SetText(const std::string& text) {
    SetQText(ToQString(text));
}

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
        // Blocks the signals of the widget until the end of the block; without it, textChanged
        // would report the program's text as the user's.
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
    // The spin box itself starts with 0 to 99, which would cut larger values. The upper end,
    // 2147483647, is the largest int.
    spin->setRange(0, 0x7FFFFFFF);
    QObject::connect(spin, &QSpinBox::valueChanged, [this] {
        if (modifyHdl)
            modifyHdl();
    });
}

// The limits are not blocked as SetValue is: a limit that moves the present value calls the modify
// handler. The value must fit an int.
void SpinField::SetMin(long value) {
    static_cast<QSpinBox*>(Widget())->setMinimum(static_cast<int>(value));
}
void SpinField::SetMax(long value) {
    static_cast<QSpinBox*>(Widget())->setMaximum(static_cast<int>(value));
}
void SpinField::SetValue(long value) {
    auto* spin = static_cast<QSpinBox*>(Widget());
    QSignalBlocker block(spin);
    // The spin box holds the value within its range, so set the limits first: after SetMax(10),
    // SetValue(15) gives 10.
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
    // A button held down emits clicked again and again, which makes the repeated steps.
    button->setAutoRepeat(true);
    // A click leaves the focus in the field, so the user can go on typing there.
    button->setFocusPolicy(Qt::NoFocus);
    // Ignoring the size hints lets the layout share the height between the two arrows, however
    // small the control is.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

class ArrowKeyFilter : public QObject {
public:
    ArrowKeyFilter(QObject* parent, SpinButton* spin) : QObject(parent), spin(spin) {}

protected:
    // True ends the event here, so Up and Down never reach the field, even when the spin button is
    // disabled and no step follows. Other keys pass on unchanged.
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
    QObject::connect(up, &QToolButton::clicked, [this] { Up(); });
    QObject::connect(down, &QToolButton::clicked, [this] { Down(); });
}

void SpinButton::SetUpHdl(Handler handler) {
    upHdl = std::move(handler);
}
void SpinButton::SetDownHdl(Handler handler) {
    downHdl = std::move(handler);
}
// Arrow clicks and the key filter both come here. The test for enabled matters for the keys, as
// the field can be enabled while the spin button is not.
void SpinButton::Up() {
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
    // QDate checks the day against month and year: 30 February is invalid and the old date stays.
    if (q.isValid())
        static_cast<QDateEdit*>(Widget())->setDate(q);
}

CalendarDate DateField::GetDate() const {
    const QDate q = static_cast<QDateEdit*>(Widget())->date();
    return {q.year(), q.month(), q.day()};
}
