/*
 * Looks at and drives another program's window through one Xlib connection, which the constructor
 * opens and the destructor closes. The other methods use that connection unchecked, so connected()
 * has to be true before they are called. A caller first gets a window id from waitForWindow(),
 * then reads its properties, hints, geometry or pixels with it. Input goes through the XTest
 * extension by screen coordinates or keysym, while closing is a message sent to the window itself.
 */
#include "x11session.h"

#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <thread>

namespace {

// Other clients' windows come and go while the tree is searched: Wine makes
// and drops helper windows as it starts. A request about a window that has
// just gone fails with BadWindow; Xlib's own handler would end the test
// process for it (and leave its children holding the test's output), so it
// is taken as the failed call it is, which every caller here checks.
int keepGoing(Display *, XErrorEvent *error)
{
    // Other errors are printed but do not end the process either; the call that caused them
    // reports its own failure, if it can.
    if (error->error_code != BadWindow && error->error_code != BadDrawable)
        std::fprintf(stderr, "X error %d on request %d\n", error->error_code, error->request_code);
    return 0;
}

} // namespace

// A window that could not be photographed leaves width and height set but pixels empty, so the
// index is checked against the vector as well. The widening to size_t comes before the
// multiplication, which then cannot overflow an int.
std::uint32_t X11Session::Image::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height
        || static_cast<std::size_t>(y) * width + x >= pixels.size())
        return outside;
    return pixels[static_cast<std::size_t>(y) * width + x];
}

// The area is in image coordinates and may reach past the edge: a point outside both images counts
// as equal, a point outside just one counts as different. Two images without pixels therefore
// differ in 0 places.
int X11Session::Image::differences(const Image &other, const Rect &area) const
{
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            count += at(x, y) != other.at(x, y);
    return count;
}

X11Session::X11Session(const std::string &name)
    : display(XOpenDisplay(name.c_str()))
{
    // Xlib keeps one error handler for the whole process, not one per connection, so this replaces
    // the handler for other connections too.
    XSetErrorHandler(keepGoing);
}

X11Session::~X11Session()
{
    if (display)
        XCloseDisplay(display);
}

X11Session::Rect X11Session::screenSize() const
{
    const int screen = DefaultScreen(display);
    return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

// Returns the raw bytes, or nothing when the request fails or the property is not set. A property
// of another type comes back with no items, so callers check the size as well as the presence. The
// length 4096 counts 32-bit units, which limits a read to 16384 bytes.
std::optional<std::vector<unsigned char>> X11Session::property(Window window, const char *name,
                                                               const char *type) const
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                           XInternAtom(display, type, False), &actualType, &format, &count,
                           &remaining, &data)
            != Success
        || !data)
        return std::nullopt;
    // Xlib stores items of format 32 as longs, whatever the size of a long: four of them take 32
    // bytes where a long has 8. Items of format 8 take one byte each.
    const std::size_t bytes = format == 32 ? count * sizeof(long) : count * (format / 8);
    std::vector<unsigned char> value(data, data + bytes);
    XFree(data);
    return value;
}

X11Session::Window X11Session::root() const
{
    return DefaultRootWindow(display);
}

std::vector<long> X11Session::cardinals(Window window, const char *name, const char *type) const
{
    const std::optional<std::vector<unsigned char>> value = property(window, name, type);
    std::vector<long> numbers;
    if (!value)
        return numbers;
    // Xlib hands 32-bit values as longs.
    for (std::size_t at = 0; at + sizeof(long) <= value->size(); at += sizeof(long)) {
        // The bytes are copied into a long rather than read through a cast pointer, so their
        // alignment does not matter.
        long number = 0;
        std::memcpy(&number, value->data() + at, sizeof(long));
        numbers.push_back(number);
    }
    return numbers;
}

std::optional<X11Session::Window> X11Session::waitForWindow(pid_t pid,
                                                            std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Looks again every 20 ms, because the window may be created and mapped at any moment. A
    // timeout of zero returns nothing without looking once.
    while (std::chrono::steady_clock::now() < deadline) {
        // Without a window manager the window is a child of the root; a
        // reparenting one puts it inside a frame of its own.
        if (const auto found = findOwnedBy(DefaultRootWindow(display), pid, 2))
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Searches one level completely before going deeper, so a matching direct child wins over one
// inside a sibling. From the root with depth 2 it looks at the root's children and then at theirs.
// The result is the window that carries the process id, not the frame around it.
std::optional<X11Session::Window> X11Session::findOwnedBy(Window parent, pid_t pid,
                                                          int depth) const
{
    ::Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const auto owner = property(children[i], "_NET_WM_PID", "CARDINAL");
        // The attributes are read last, for a window whose process id matches, and stay unread if
        // that request fails. IsViewable requires the window and its ancestors to be mapped, which
        // passes over hidden helper windows of the same process.
        XWindowAttributes attributes;
        if (owner && owner->size() >= sizeof(long)
            && *reinterpret_cast<const long *>(owner->data()) == pid
            && XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable)
            found = children[i];
    }
    for (unsigned int i = 0; i < count && !found && depth > 1; ++i)
        found = findOwnedBy(children[i], pid, depth - 1);
    // The list belongs to the caller of XQueryTree, and is null when the parent has no children.
    if (children)
        XFree(children);
    return found;
}

std::string X11Session::title(Window window) const
{
    const auto name = property(window, "_NET_WM_NAME", "UTF8_STRING");
    return name ? std::string(name->begin(), name->end()) : std::string();
}

// Both limits must be given: a window with just a minimum size yields nothing, since the other two
// numbers would mean nothing.
std::optional<X11Session::SizeLimits> X11Session::sizeLimits(Window window) const
{
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, &hints, &supplied)
        || (hints.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize))
        return std::nullopt;
    return SizeLimits{hints.min_width, hints.min_height, hints.max_width, hints.max_height};
}

std::optional<X11Session::Rect> X11Session::requestedGeometry(Window window) const
{
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, &hints, &supplied)
        || !(hints.flags & (USPosition | PPosition)))
        return std::nullopt;
    // A position chosen by the user or by the program is enough to get here.
    return Rect{hints.x, hints.y, hints.width, hints.height};
}

std::optional<long> X11Session::allowedFunctions(Window window) const
{
    // flags, functions, decorations, input mode, status
    const auto hints = property(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
    if (!hints || hints->size() < 2 * sizeof(long))
        return std::nullopt;
    const auto *fields = reinterpret_cast<const long *>(hints->data());
    // The first field is a set of bits telling which of the others count. With flags 3 the
    // functions are returned; with flags 2, nothing, even if the functions field holds a number.
    constexpr long functionsGiven = 1;
    if (!(fields[0] & functionsGiven))
        return std::nullopt;
    return fields[1];
}

X11Session::Rect X11Session::geometry(Window window) const
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin to the root gives the place on the screen.
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

X11Session::Image X11Session::screenshot(Window window) const
{
    const Rect area = geometry(window);
    Image image{area.width, area.height, {}};
    XImage *shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    // The image keeps its size but has no pixels, so at() answers outside for each point.
    if (!shot)
        return image;
    // The mask keeps the low 24 bits, so that no real pixel can equal the outside value,
    // 0xFF000000.
    image.pixels.reserve(static_cast<std::size_t>(area.width * area.height));
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            image.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFF);
    XDestroyImage(shot);
    return image;
}

void X11Session::click(int x, int y) const
{
    // The pointer has to arrive before the button goes down, as the press lands wherever the
    // pointer is. The delays of 20 are milliseconds.
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 20);
    XTestFakeButtonEvent(display, 1, False, 20);
    // Sends the queued requests without waiting for their effect; a caller has to watch for the
    // result itself.
    XFlush(display);
}

void X11Session::pressKey(const char *keysym) const
{
    // The keycode names a physical key and no modifier is pressed with it, so "A" types what that
    // key gives without Shift.
    const unsigned int key = XKeysymToKeycode(display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 20);
    XFlush(display);
}

void X11Session::requestClose(Window window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. That program decides whether to close, so the window may still be there afterwards.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}
