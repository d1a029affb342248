// What the X server test asks of the X server besides xdotool: a window's outer frame as the
// window manager drew it, a window's text and atom properties, and the clipboard.
//   x_probe frame WINDOW            "X,Y WxH" of the top-level frame holding WINDOW
//   x_probe text WINDOW PROPERTY    a text property (WM_ICON_NAME, _NET_WM_ICON_NAME, ...)
//   x_probe atoms WINDOW PROPERTY   an atom list property, one name a line
//   x_probe clipboard-set           owns the clipboard with standard input until killed;
//                                   prints "ready" once it does, and "served" each time a
//                                   program has been given the text
//   x_probe clipboard-get           writes the clipboard's text
//   x_probe close WINDOW            asks WINDOW to close, as a window manager's close button
#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// After Qt's headers, which Xlib's macros (Bool, Status, CursorShape) would break.
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
// clang-format on

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "x_probe: %s\n", what);
    std::exit(1);
}

Display* Open() {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        Fail("no X display");
    }
    return display;
}

Window WindowArgument(const char* text) {
    return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

int Frame(Window window) {
    Display* const display = Open();
    // Up the tree to the child of the root: the window manager's frame, or the window itself
    // where no window manager runs.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window top = window;
    for (;;) {
        if (XQueryTree(display, top, &root, &parent, &children, &count) == 0) {
            Fail("no such window");
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            break;
        }
        top = parent;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, top, &attributes);
    const int outer_width = attributes.width + 2 * attributes.border_width;
    const int outer_height = attributes.height + 2 * attributes.border_width;
    std::printf("%d,%d %dx%d\n", attributes.x, attributes.y, outer_width, outer_height);
    XCloseDisplay(display);
    return 0;
}

// Prints a property's items: the text of a STRING or UTF8_STRING, or one atom name a line.
int Property(Window window, const char* name, bool atoms) {
    Display* const display = Open();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, 4096, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success) {
        Fail("no such window");
    }
    if (data != nullptr && atoms && format == 32) {
        const auto* list = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* const atom_name = XGetAtomName(display, list[i]);
            std::printf("%s\n", atom_name);
            XFree(atom_name);
        }
    } else if (data != nullptr && format == 8) {
        std::fwrite(data, 1, items, stdout);
        std::printf("\n");
    }
    if (data != nullptr) {
        XFree(data);
    }
    XCloseDisplay(display);
    return 0;
}

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* const reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) {
        Fail("cannot intern an atom");
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Says "served" once Qt has answered a request for the clipboard's text (not for the list of
// its formats), and the answer has reached the X server: the program that asked has it.
class ServedReporter final : public QAbstractNativeEventFilter {
  public:
    explicit ServedReporter(xcb_connection_t* connection)
        : not_text_{Intern(connection, "TARGETS"), Intern(connection, "TIMESTAMP"),
                    Intern(connection, "MULTIPLE")} {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" ||
            (event->response_type & 0x7F) != XCB_SELECTION_REQUEST) {
            return false;
        }
        const xcb_atom_t target =
            reinterpret_cast<const xcb_selection_request_event_t*>(event)->target;
        for (const xcb_atom_t other : not_text_) {
            if (target == other) {
                return false;
            }
        }
        // Runs once Qt has handled this request.
        QTimer::singleShot(0, [] {
            QGuiApplication::sync();
            std::printf("served\n");
            std::fflush(stdout);
        });
        return false;
    }

  private:
    const xcb_atom_t not_text_[3];
};

int ClipboardSet(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        Fail("cannot read standard input");
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        Fail("no X display");
    }
    ServedReporter reporter(x11->connection());
    application.installNativeEventFilter(&reporter);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(in.readAll()));
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return QGuiApplication::exec();
}

int ClipboardGet(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
}

}  // namespace

// The WM_DELETE_WINDOW message of the window manager protocol.
int Close(Window window) {
    Display* const display = Open();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
        Fail("no such window");
    }
    XCloseDisplay(display);
    return 0;
}

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "frame" && argc == 3) {
        return Frame(WindowArgument(argv[2]));
    }
    if ((command == "text" || command == "atoms") && argc == 4) {
        return Property(WindowArgument(argv[2]), argv[3], command == "atoms");
    }
    if (command == "clipboard-set" && argc == 2) {
        return ClipboardSet(argc, argv);
    }
    if (command == "clipboard-get" && argc == 2) {
        return ClipboardGet(argc, argv);
    }
    if (command == "close" && argc == 3) {
        return Close(WindowArgument(argv[2]));
    }
    Fail("usage: x_probe frame|text|atoms|clipboard-set|clipboard-get|close ...");
}
