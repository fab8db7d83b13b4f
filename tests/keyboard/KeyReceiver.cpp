// SPDX-License-Identifier: GPL-3.0-or-later
// A plain X client for the keyboard tests and the typing benchmark: it takes the keyboard focus
// and appends what every key press gives, as a real application reads it, to a log file.
//   key_receiver LOG [--times]
// LOG.ready receives the window id once the window has the focus; LOG.caps holds 1 while Caps
// Lock is on, else 0. With --times, LOG.times gets the monotonic clock in nanoseconds of every
// key press that gave something, one a line, for latency figures. LOG.events gets "press KEYCODE
// TIME" or "release KEYCODE TIME" for every key event, with the X server's time in ms. Text arrives in UTF-8; Enter as a
// line feed, Tab as a tab, other keys without text as <Name> (for example <Left>); modifier keys
// leave nothing.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

void WriteWhole(const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp";
    if (FILE* file = std::fopen(temporary.c_str(), "w")) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
        std::rename(temporary.c_str(), path.c_str());
    }
}

std::string TextOfKey(XIC ic, XKeyEvent& event) {
    char buffer[64];
    KeySym keysym = 0;
    Status status = 0;
    int length = Xutf8LookupString(ic, &event, buffer, sizeof buffer - 1, &keysym, &status);
    if (status != XLookupKeySym && status != XLookupBoth)
        keysym = XLookupKeysym(&event, 0);
    if (keysym == XK_Return || keysym == XK_KP_Enter)
        return "\n";
    if (IsModifierKey(keysym) || keysym == XK_Caps_Lock || keysym == XK_ISO_Level3_Shift)
        return "";
    bool hasText = (status == XLookupChars || status == XLookupBoth) && length > 0;
    if (hasText && (static_cast<unsigned char>(buffer[0]) >= 0x20 || buffer[0] == '\t') &&
        buffer[0] != 0x7F)
        return std::string(buffer, static_cast<std::size_t>(length));
    const char* name = XKeysymToString(keysym);
    return std::string("<") + (name ? name : "?") + ">";
}

} // namespace

int main(int argc, char** argv) {
    const bool times = argc == 3 && std::strcmp(argv[2], "--times") == 0;
    if (argc != 2 && !times) {
        std::fprintf(stderr, "usage: key_receiver LOG [--times]\n");
        return 2;
    }
    const std::string logPath = argv[1];
    std::setlocale(LC_ALL, "C.UTF-8");
    XSetLocaleModifiers("@im=none");
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_receiver: cannot open the display\n");
        return 1;
    }
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask,
                          XkbModifierLockMask);
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 400, 200, 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window,
                 KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
    XMapWindow(display, window);
    XIM im = XOpenIM(display, nullptr, nullptr, nullptr);
    XIC ic = im ? XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                            window, XNFocusWindow, window, nullptr)
                : nullptr;
    if (!ic) {
        std::fprintf(stderr, "key_receiver: no input context\n");
        return 1;
    }
    FILE* log = std::fopen(logPath.c_str(), "w");
    FILE* events = std::fopen((logPath + ".events").c_str(), "w");
    if (!log || !events)
        return 1;
    FILE* timesLog = times ? std::fopen((logPath + ".times").c_str(), "w") : nullptr;
    int xkbEvent = 0;
    XkbQueryExtension(display, nullptr, &xkbEvent, nullptr, nullptr, nullptr);
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    WriteWhole(logPath + ".caps", (state.locked_mods & LockMask) ? "1" : "0");

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (XFilterEvent(&event, 0))
            continue;
        switch (event.type) {
        case MapNotify:
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
            WriteWhole(logPath + ".ready", std::to_string(window));
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        case KeyPress: {
            std::fprintf(events, "press %u %lu\n", event.xkey.keycode, event.xkey.time);
            std::fflush(events);
            std::string text = TextOfKey(ic, event.xkey);
            std::fputs(text.c_str(), log);
            std::fflush(log);
            if (timesLog && !text.empty()) {
                timespec now;
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(timesLog, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(timesLog);
            }
            break;
        }
        case KeyRelease:
            std::fprintf(events, "release %u %lu\n", event.xkey.keycode, event.xkey.time);
            std::fflush(events);
            break;
        default:
            if (event.type == xkbEvent) {
                auto* xkb = reinterpret_cast<XkbEvent*>(&event);
                if (xkb->any.xkb_type == XkbStateNotify)
                    WriteWhole(logPath + ".caps", (xkb->state.locked_mods & LockMask) ? "1" : "0");
            }
            break;
        }
    }
}
