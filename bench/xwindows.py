"""The X windows the footprint bench watches, read in-process through libX11: polling
with xwininfo and xdotool costs two processes a look, which both slows the looks and
loads the machine being measured."""
import ctypes
import ctypes.util

_x = ctypes.CDLL(ctypes.util.find_library("X11"))

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _ClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = Window
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                          ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
_x.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
_x.XGetClassHint.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(_ClassHint)]
_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(_WindowAttributes)]
_x.XGetImage.restype = ctypes.POINTER(_Image)
_x.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]
_x.XDestroyImage.argtypes = [ctypes.POINTER(_Image)]
_x.XInternAtom.restype = Atom
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XFree.argtypes = [ctypes.c_void_p]

# A window may go between listing it and reading it: such errors are expected here, and
# Xlib's default handler would end the bench.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
_x.XSetErrorHandler(_ERROR_HANDLER)

_IS_VIEWABLE = 2
_ZPIXMAP = 2
_CLIENT_MESSAGE = 33


class Display:
    def __init__(self):
        self.d = _x.XOpenDisplay(None)
        if not self.d:
            raise RuntimeError("cannot open the X display")
        self.root = _x.XDefaultRootWindow(self.d)

    def _walk(self, w):
        root, parent, n = Window(), Window(), ctypes.c_uint()
        kids = ctypes.POINTER(Window)()
        if not _x.XQueryTree(self.d, w, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                             ctypes.byref(n)):
            return
        found = [kids[i] for i in range(n.value)]
        if kids:
            _x.XFree(kids)
        for k in found:
            yield k
            yield from self._walk(k)

    def _name(self, w):
        name = ctypes.c_char_p()
        if not _x.XFetchName(self.d, w, ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode(errors="replace")
        _x.XFree(name)
        return text

    def _class(self, w):
        hint = _ClassHint()
        if not _x.XGetClassHint(self.d, w, ctypes.byref(hint)):
            return None
        cls = ctypes.string_at(hint.res_class).decode(errors="replace") if hint.res_class else None
        for p in (hint.res_name, hint.res_class):
            if p:
                _x.XFree(p)
        return cls

    def _attributes(self, w):
        attrs = _WindowAttributes()
        return attrs if _x.XGetWindowAttributes(self.d, w, ctypes.byref(attrs)) else None

    def viewable(self, title, classes):
        """The viewable windows with this title whose class is one of `classes`, as
        (window, width, height)."""
        out = []
        for w in self._walk(self.root):
            if self._name(w) != title or self._class(w) not in classes:
                continue
            a = self._attributes(w)
            if a and a.map_state == _IS_VIEWABLE:
                out.append((w, a.width, a.height))
        return out

    def colours(self, w, step=6):
        """How many distinct colours a grid of the window's pixels holds: one for a view
        that has not drawn its page, hundreds once text and pictures are on it."""
        a = self._attributes(w)
        if not a or a.map_state != _IS_VIEWABLE:
            return 0
        image = _x.XGetImage(self.d, w, 0, 0, a.width, a.height, ctypes.c_ulong(-1).value, _ZPIXMAP)
        if not image:
            return 0
        img = image.contents
        try:
            if img.bits_per_pixel != 32:
                return 0
            data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
            seen = set()
            for y in range(0, img.height, step):
                row = y * img.bytes_per_line
                for x in range(0, img.width, step):
                    seen.add(data[row + 4 * x:row + 4 * x + 3])
            return len(seen)
        finally:
            _x.XDestroyImage(image)

    def close(self, w):
        """Asks the window to close as a window manager's close button does."""
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = w
        event.client.message_type = _x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = _x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        _x.XSendEvent(self.d, w, 0, 0, ctypes.byref(event))
        _x.XSync(self.d, 0)
