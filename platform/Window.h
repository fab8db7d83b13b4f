#pragma once
// Windows and controls of the platform layer. Positions and sizes are absolute pixels in the
// parent's client area. Texts are 8-bit in the current code page (CodePage.h).

#include "platform/Color.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;
class QString;
class MenuBar;
class Font;
class Bitmap;

using Handler = std::function<void()>;

// A pointer event; the position is relative to the window's top left corner.
struct MouseEvent {
    int x = 0;
    int y = 0;
    bool buttonHeld = false;
};

// Window styles of controls.
constexpr long WB_DEFBUTTON = 0x0100; // the dialog's default button

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Virtual so that a control made of several widgets shows, hides and enables all of them.
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const;
    virtual void Enable(bool enable = true);
    void Disable() { Enable(false); }
    bool IsEnabled() const;
    virtual void SetText(const std::string& text);
    virtual std::string GetText() const;
    void SetPosSizePixel(int x, int y, int width, int height);
    void SetPosPixel(int x, int y);
    void SetSizePixel(int width, int height);
    int GetX() const;
    int GetY() const;
    int GetWidth() const;
    int GetHeight() const;
    void SetFont(const Font& font);
    void ToTop();
    void GrabFocus();
    bool HasFocus() const;
    // The order in which Tab moves the focus through these controls of one window.
    static void SetTabOrder(const std::vector<Window*>& order);
    void Invalidate();
    // Size of the area inside the window's border.
    void GetOutputSizePixel(int& width, int& height) const;
    Color GetBackgroundColor() const;
    // Device pixels per pixel where the window is shown.
    double GetScale() const;
    // Pointer events keep arriving here, also from outside the window, until ReleaseMouse.
    void CaptureMouse();
    void ReleaseMouse();
    // Size in pixels of a text in this window's font.
    int GetTextWidth(const std::string& text) const;
    int GetTextHeight() const;
    // Application-font units in pixels of this window's font: a quarter of the average
    // character width across, an eighth of the character height down.
    int AppFontToPixelX(int units) const;
    int AppFontToPixelY(int units) const;
    Window* GetParent() const { return parent; }
    // The native window handle (X11 window id) of the top-level window that holds this one.
    unsigned long GethWnd() const;

    // The toolkit widget; null once the toolkit has destroyed it.
    QWidget* Widget() const;
    // The Window object of a widget created by this layer, or null.
    static Window* FromWidget(const QWidget* widget);

    // Pointer and focus events of the controls that report them (bitmap buttons, fixed
    // bitmaps). The defaults do the toolkit's own handling, so an override decides whether its
    // own work comes before or after it.
    virtual void MouseMove(const MouseEvent& event);
    virtual void MouseButtonDown(const MouseEvent& event);
    virtual void LoseFocus();

protected:
    Window(Window* parent, QWidget* widget);

private:
    Window* parent;
    class WindowPrivate* d;
};

// A top-level window with a client area, a menu bar and a close request.
class WorkWindow : public Window {
public:
    explicit WorkWindow(Window* parent = nullptr);
    ~WorkWindow() override;
    void SetMenuBar(MenuBar* menu);
    // Called when the user closes the window; return false to keep it open.
    virtual bool Close() { return true; }
    // The client area: everything below the menu bar.
    void SetOutputSizePixel(int width, int height);
    // The picture that stands for the window in title bars and task lists.
    void SetIcon(const Bitmap& icon);
    // Called whenever the client area has changed its size.
    virtual void Resize() {}
};

class Dialog : public Window {
protected:
    Dialog(Window* parent, bool modal);
};

class ModalDialog : public Dialog {
public:
    explicit ModalDialog(Window* parent);
    ~ModalDialog() override;
    // Runs modally in a nested loop (timers and user events go on); returns the value given to
    // EndDialog, 0 when the window was closed. A test responder may act instead of the user.
    virtual short Execute();
    void EndDialog(short result = 0);
    bool IsInExecute() const { return inExecute; }

private:
    bool inExecute = false;
    short result = 0;
};

class ModelessDialog : public Dialog {
public:
    // Without a border the window has no title bar or frame (a start-up picture).
    explicit ModelessDialog(Window* parent, bool border = true);
    ~ModelessDialog() override;
};

// A plain child window with a thin border, for example a help balloon over its siblings.
class BorderWindow : public Window {
public:
    explicit BorderWindow(Window* parent);
    // The background and text colours of help texts.
    void UseHelpColors();
};

class FixedText : public Window {
public:
    explicit FixedText(Window* parent, const std::string& text = "");
};

class GroupBox : public Window {
public:
    explicit GroupBox(Window* parent, const std::string& text = "");
};

class FixedBitmap : public Window {
public:
    explicit FixedBitmap(Window* parent);
    void SetBitmap(const Bitmap& bitmap);
};

class Edit : public Window {
public:
    explicit Edit(Window* parent, bool multiLine = false);
    // Called on every change of the text by the user.
    void SetModifyHdl(Handler handler);
    // Called when the user completes an edit: Return, or the field loses the focus.
    void SetEditDoneHdl(Handler handler);
    void SetReadOnly(bool readOnly = true);
    void SetMaxTextLen(int length);
    void SetText(const std::string& text) override;
    std::string GetText() const override;
    // For a text that mixes program wording (converted by the caller) with symbols that the
    // code page lacks.
    void SetUtf8Text(const std::string& text);
    // Act as if the user typed the text in place of the field's content, or left the field.
    void UserType(const std::string& text);
    void UserLeave();

private:
    void SetQText(const QString& text);

    bool multiLine;
    Handler modifyHdl;
    Handler editDoneHdl;
};

// Two small arrow buttons above each other; a press, and each repeat while it is held, calls
// the handler of its direction.
class SpinButton : public Window {
public:
    explicit SpinButton(Window* parent);
    void SetUpHdl(Handler handler);
    void SetDownHdl(Handler handler);
    // The Up and Down keys in the field step as the arrows do, so the keyboard alone suffices.
    void StepWithArrowKeysOf(Window& field);
    // Act as if the user pressed an arrow.
    void Up();
    void Down();

private:
    Handler upHdl;
    Handler downHdl;
};

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// A date entry field in the locale's short date format, with a drop-down calendar.
class DateField : public Window {
public:
    explicit DateField(Window* parent);
    // An impossible date leaves the field unchanged.
    void SetDate(const CalendarDate& date);
    CalendarDate GetDate() const;
};

class SpinField : public Window {
public:
    explicit SpinField(Window* parent);
    void SetMin(long value);
    void SetMax(long value);
    void SetValue(long value);
    long GetValue() const;
    void SetModifyHdl(Handler handler);

private:
    Handler modifyHdl;
};

class Button : public Window {
public:
    void SetClickHdl(Handler handler);
    // Runs the click handler. The toolkit's clicks arrive here, so a derived button may wrap it.
    virtual void Click();
    // Acts as if the user clicked the enabled button (a check box also toggles).
    void UserClick();

protected:
    Button(Window* parent, QWidget* widget);
    Handler clickHdl;
};

class PushButton : public Button {
public:
    explicit PushButton(Window* parent, const std::string& text = "");
    void SetDefault(bool isDefault = true);
};

// Ends its modal dialog with a result (OK 1, Cancel 0) unless a click handler is set.
class OKButton : public PushButton {
public:
    explicit OKButton(ModalDialog* dialog, const std::string& text = "OK");
};
class CancelButton : public PushButton {
public:
    explicit CancelButton(ModalDialog* dialog, const std::string& text = "Cancel");
};

// A push button that shows a bitmap, and the same bitmap when disabled: the program draws its
// own disabled look. Its text is not shown; a "~" in it marks the mnemonic key (Alt+key clicks).
class BitmapButton : public Button {
public:
    explicit BitmapButton(Window* parent, long style = 0);
    void SetBitmap(const Bitmap& bitmap);
    void SetText(const std::string& text) override;
    std::string GetText() const override;

private:
    std::string text;
};

class CheckBox : public Button {
public:
    explicit CheckBox(Window* parent, const std::string& text = "");
    void Check(bool checked = true);
    bool IsChecked() const;
};

// Position reported when no entry is selected or found.
constexpr unsigned short LISTBOX_ENTRY_NOTFOUND = 0xFFFF;
constexpr unsigned short LISTBOX_APPEND = 0xFFFF;

class ListBox : public Window {
public:
    // A drop-down list shows one line and opens on click; otherwise all entries show. The height
    // given to a drop-down list is that of its opened list.
    explicit ListBox(Window* parent, bool dropDown = false, bool multiSelect = false);
    unsigned short InsertEntry(const std::string& text, unsigned short pos = LISTBOX_APPEND);
    void RemoveEntry(unsigned short pos);
    void Clear();
    unsigned short GetEntryCount() const;
    std::string GetEntry(unsigned short pos) const;
    unsigned short GetEntryPos(const std::string& text) const;
    void SelectEntryPos(unsigned short pos, bool select = true);
    void SetNoSelection();
    unsigned short GetSelectEntryCount() const;
    unsigned short GetSelectEntryPos(unsigned short selectIndex = 0) const;
    std::string GetSelectEntry() const;
    bool IsEntryPosSelected(unsigned short pos) const;
    void SetSelectHdl(Handler handler);
    void SetDoubleClickHdl(Handler handler);
    // Acts as if the user chose the entry (runs the select handler).
    void UserSelect(unsigned short pos);

private:
    bool dropDown;
    bool multiSelect;
    Handler selectHdl;
    Handler doubleClickHdl;
};

class MultiListBox : public ListBox {
public:
    explicit MultiListBox(Window* parent) : ListBox(parent, false, true) {}
};

// A bar of text fields placed by its owner like any child window. The fields run from left to
// right in the order they were inserted, each as wide as given.
class StatusBar : public Window {
public:
    explicit StatusBar(Window* parent);
    // Appends a field; an id that is already there is left as it is.
    void InsertItem(unsigned short id, int width);
    void RemoveItem(unsigned short id);
    void SetItemText(unsigned short id, const std::string& text);
    std::string GetItemText(unsigned short id) const;
    // 0 for a field that is not there.
    int GetItemWidth(unsigned short id) const;
    unsigned short GetItemCount() const;
};
