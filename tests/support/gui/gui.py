#!/usr/bin/python3
"""Drives the Qt 6 Widgets program Zarfin as a user would, over AT-SPI (no screenshots, no OCR).

    import gui
    gui.start(program_folder)              # Xvfb, private D-Bus + AT-SPI bus, openbox, then ./zarfin
    gui.windows()                          # ['Zarfin 19']  titles of visible top-level windows
    gui.menu_entries("Stammdaten")         # [('Kunden bearbeiten', 'entry'), ...]
    gui.click_menu("Stammdaten", "Kunden bearbeiten")
    gui.wait_message_box()                 # {'title', 'text', 'buttons', 'role': 'alert'|'dialog'}
    gui.dismiss("OK")
    gui.stop()                             # also runs at exit and on SIGTERM/SIGINT/SIGHUP

Reading: windows(), mdi_windows(), snapshot(), toplevels(), mdi_children(), main_window(),
  find(role, name, root) / find_all(...), text(obj), table(obj), tree(obj), message_boxes(),
  menu_entries(*path), menu_leaves(*path), log(), program_running().
Acting: click(obj), click_menu(*path), open_menu(*path), close_menus(), press(*keys), type_text(s),
  dismiss(button), close_window(obj), close_program().
Waiting: wait_for(pred, timeout), wait_message_box(timeout), settle().
Roles are AT-SPI role names: 'frame', 'dialog', 'alert', 'label', 'push button', 'menu item',
'text' (line edit), 'table', 'tree', 'table cell', 'check box', 'combo box', ...

Reading goes over AT-SPI (Qt's own bridge, switched on with QT_LINUX_ACCESSIBILITY_ALWAYS_ON);
input goes in as a user's would, through the X server (xdotool: mouse clicks at the object's
screen position, key presses), so a modal dialog never blocks the driver. Every wait is bounded:
a wait that runs out raises gui.Timeout, a single accessibility call gives up after 5 s, and a
program that ends unexpectedly raises RuntimeError with its output.
Typing: letters the X server's US keymap lacks (ä ö ü ß Ä Ö Ü € § °, and any other one the first
time it is typed) get keys of their own, bound with xmodmap; xdotool's own way, remapping a spare
key for each such letter, makes the program lose or change letters ("Mller" for "Müller").
close_window() on an MDI child brings it to the front first; a maximized child has no title bar, so
its close button is the one at the right end of the main window's menu bar.
One session per Python process. Run with Debian's python3 (python3-gi, gir1.2-atspi-2.0) and
xvfb, openbox, xdotool, wmctrl, x11-xserver-utils (xmodmap), dbus-daemon, at-spi2-core installed
(scripts/setup installs them).
Explore a build: gui.py PROGRAM_FOLDER prints the whole accessible tree, menus filled in.
"""
import atexit
import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

DEFAULT_TIMEOUT = 10.0
# What the session's start may take: a machine busy with builds and other sessions starts
# each of the X server, the buses and the window manager slowly.
START_TIMEOUT = 120.0
UNAVAILABLE = "ist in dieser Version nicht verfügbar"

_s = {}  # the session: procs, env, tmp, app pid


class Timeout(Exception):
    pass


# ---------------------------------------------------------------- waiting

def wait_for(pred, timeout=DEFAULT_TIMEOUT, interval=0.1, what=None):
    """Call pred() until it returns something truthy; return that. Raise Timeout after timeout s.
    Exceptions from pred (e.g. an accessible that vanished) count as 'not yet'."""
    end = time.monotonic() + timeout
    last = None
    while True:
        try:
            v = pred()
            if v:
                return v
        except Exception as e:  # objects vanish while the UI changes
            last = e
        _check_program()
        if time.monotonic() >= end:
            raise Timeout("timed out after %.1fs waiting for %s%s" % (
                timeout, what or getattr(pred, "__name__", "condition"),
                " (last error: %s)" % last if last else ""))
        time.sleep(interval)


def _check_program():
    p = _s.get("program")
    if p is not None and not _s.get("closing") and p.poll() is not None:
        _s["closing"] = True  # report it once
        raise RuntimeError("the program ended (exit status %s); its output:\n%s" % (p.returncode, log()[-3000:]))


def settle(timeout=3.0, quiet=0.3):
    """Wait until the accessible tree of the program stops changing (bounded)."""
    end = time.monotonic() + timeout
    prev, since = None, time.monotonic()
    while time.monotonic() < end:
        try:
            cur = _signature()
        except Exception:
            cur = None
        if cur != prev:
            prev, since = cur, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return True
        time.sleep(0.05)
    return False


def _signature():
    tops, mdi = [], []
    for w in _children(app()):
        if _showing(w):
            tops.append((w.get_role_name(), w.get_name() or ""))
            if w.get_role() == Atspi.Role.FRAME:
                mdi += [m.get_name() or "" for m in mdi_children(w)]
    return tuple(tops), tuple(mdi)


# ---------------------------------------------------------------- session

def _read_line(fd, timeout, what):
    buf = b""
    end = time.monotonic() + timeout
    while not buf.endswith(b"\n"):
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Timeout("no answer from " + what)
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        buf += chunk
    os.close(fd)
    return buf.decode().strip()


def _spawn(name, argv, env, **kw):
    with open(os.path.join(_s["tmp"], name + ".log"), "wb") as out:
        p = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, **kw)
    _s["procs"].append((name, p))
    return p


def start(folder, program="./zarfin", args=(), env=None, screen="1600x1200x24", timeout=START_TIMEOUT):
    """Start the whole stack and the program (run in folder, with extra environment env); wait until
    its first window is on the accessibility bus. HOME is a fresh empty folder unless env sets it.
    Returns the main window's accessible (or, if the program first asks something, that dialog's)."""
    if _s.get("procs"):
        raise RuntimeError("gui session already started (one per process)")
    for tool in ("Xvfb", "openbox", "xdotool", "wmctrl", "xmodmap", "dbus-daemon"):
        if not shutil.which(tool):
            raise RuntimeError("missing tool: " + tool)
    _s.update(procs=[], tmp=tempfile.mkdtemp(prefix="zarfin-gui-"), folder=os.path.abspath(folder),
              screen_size=tuple(int(v) for v in screen.split("x")[:2]))
    # everything we start, and whatever they daemonise, stays our descendant: stop() can end it by pid
    try:
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except Exception:
        pass
    atexit.register(stop)
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(sig, _on_signal)
    extra = dict(env or {})
    base = {k: v for k, v in os.environ.items()
            if not k.startswith(("DBUS_", "AT_SPI", "DISPLAY", "XAUTHORITY", "WAYLAND", "QT_", "XDG_SESSION"))}
    base["XDG_RUNTIME_DIR"] = _s["tmp"]
    # X server on a free display
    r, w = os.pipe()
    _spawn("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
           base, pass_fds=(w,))
    os.close(w)
    base["DISPLAY"] = ":" + _read_line(r, START_TIMEOUT, "Xvfb")
    # private session bus (services it starts, such as the AT-SPI bus launcher, see this DISPLAY)
    r, w = os.pipe()
    _spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--print-address=%d" % w], base, pass_fds=(w,))
    os.close(w)
    base["DBUS_SESSION_BUS_ADDRESS"] = _read_line(r, START_TIMEOUT, "dbus-daemon")
    os.environ.update(DBUS_SESSION_BUS_ADDRESS=base["DBUS_SESSION_BUS_ADDRESS"], DISPLAY=base["DISPLAY"])
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    _s["env"] = base
    # window manager
    _spawn("openbox", ["openbox", "--sm-disable"], base)
    wait_for(lambda: subprocess.run(["wmctrl", "-m"], env=base, capture_output=True, timeout=5).returncode == 0,
             START_TIMEOUT, what="the window manager")
    _bind_keys(KEYS_AT_START)  # before the program starts: it reads the keymap once, no remap to miss
    # accessibility bus: org.a11y.Bus is activated on the private session bus (at-spi-bus-launcher)
    try:
        bus = Gio.DBusConnection.new_for_address_sync(
            base["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                      GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, int(START_TIMEOUT * 1000), None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)
        bus.close_sync(None)
    except GLib.Error as e:
        raise RuntimeError("no AT-SPI bus (is at-spi2-core installed?): %s" % e.message)
    Atspi.init()
    Atspi.set_timeout(5000, 15000)  # no single accessibility call waits longer than 5 s
    # the program
    home = os.path.join(_s["tmp"], "home")
    os.mkdir(home, 0o700)
    penv = dict(base, HOME=home, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                QT_QPA_PLATFORM="xcb", LANG=os.environ.get("LANG") or "C.UTF-8")
    penv.update(extra)
    p = _spawn("program", [program, *args], penv, cwd=_s["folder"])
    _s["app_pid"], _s["program"], _s["closing"] = p.pid, p, False
    # the first window may be a question before the main window (it is then returned instead)
    wait_for(lambda: toplevels(), timeout, what="the program's first window over AT-SPI")
    settle()
    return _main_frame() or toplevels()[0]


def _on_signal(signum, frame):
    stop()
    sys.exit(128 + signum)


def log(name="program"):
    """Text the named process (program, xvfb, openbox, dbus) wrote so far."""
    try:
        with open(os.path.join(_s["tmp"], name + ".log"), "rb") as f:
            return f.read().decode("utf-8", "replace")
    except (OSError, KeyError):
        return ""


def program_running():
    p = _s.get("program")
    return p is not None and p.poll() is None


def _descendants(root):
    kids = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open("/proc/%s/stat" % d) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                kids.setdefault(ppid, []).append(int(d))
            except (OSError, ValueError, IndexError):
                pass
    out, todo = [], [root]
    while todo:
        for c in kids.get(todo.pop(), []):
            out.append(c)
            todo.append(c)
    return out


def close_program(timeout=10):
    """Close the main window as a user would (window manager close button); True if the program ended.
    A question the program asks on closing stays open (and this returns False after timeout)."""
    p = _s.get("program")
    if not p or p.poll() is not None:
        return True
    _s["closing"] = True
    for wid in _xwindows(main_window().get_name())[:1]:
        subprocess.run(["wmctrl", "-i", "-c", wid] if shutil.which("wmctrl") else
                       ["xdotool", "windowclose", wid], env=_s["env"], capture_output=True, timeout=5)
    try:
        p.wait(timeout)
        return True
    except subprocess.TimeoutExpired:
        return False


def _xwindows(title):
    """X window ids of the program's visible windows with that exact title."""
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(_s["app_pid"]), "--name",
                        "^%s$" % re.escape(title)], env=_s["env"], capture_output=True, text=True, timeout=5)
    return r.stdout.split()


def stop():
    """End every process this session started (program first), by pid; remove the temp folder."""
    procs = _s.get("procs")
    if not procs:
        return
    _s["procs"], _s["closing"] = [], True
    me = os.getpid()
    for n, p in sorted(reversed(procs), key=lambda np: np[0] != "program"):  # the program first
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    pass
    # anything they started (activated bus services, daemons) that is still ours
    for sig in (signal.SIGTERM, signal.SIGKILL):
        left = _descendants(me)
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        end = time.monotonic() + 3
        while left and time.monotonic() < end:
            try:
                while os.waitpid(-1, os.WNOHANG)[0]:
                    pass
            except ChildProcessError:
                pass
            left = [pid for pid in left if os.path.exists("/proc/%d" % pid) and not _zombie(pid)]
            time.sleep(0.05)
        if not left:
            break
    shutil.rmtree(_s.get("tmp", ""), ignore_errors=True)


def _zombie(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


# ---------------------------------------------------------------- reading the tree

def _children(o):
    try:
        n = o.get_child_count()
    except Exception:
        return []
    out = []
    for i in range(n):
        try:
            c = o.get_child_at_index(i)
        except Exception:
            c = None
        if c is not None:
            out.append(c)
    return out


def _states(o):
    try:
        return o.get_state_set()
    except Exception:
        return None


def _showing(o):
    s = _states(o)
    return bool(s and s.contains(Atspi.StateType.SHOWING))


def app():
    """The program's application accessible (matched by process id)."""
    desk = Atspi.get_desktop(0)
    for a in _children(desk):
        try:
            if a.get_process_id() == _s.get("app_pid"):
                return a
        except Exception:
            pass
    raise LookupError("program not on the accessibility bus")


def _main_frame():
    frames = [w for w in _children(app()) if w.get_role() == Atspi.Role.FRAME]
    return next((w for w in frames if _showing(w)), frames[0] if frames else None)


def main_window():
    """The program's main window (its top-level frame)."""
    return wait_for(_main_frame, 5, what="main window")


def toplevels(showing=True):
    """Top-level windows of the program (frame, dialogs, message boxes) as accessibles."""
    return [w for w in _children(app()) if not showing or _showing(w)]


def windows():
    """Titles of the program's visible top-level windows."""
    return [w.get_name() for w in toplevels()]


def mdi_children(frame=None):
    """MDI child windows inside the main window (accessibles)."""
    frame = frame or main_window()
    level = _children(frame)
    for _ in range(3):  # the MDI area sits at most a few containers below the frame
        nxt = []
        for c in level:
            r = c.get_role_name()
            if r in ("layered pane", "desktop pane"):
                return [m for m in _children(c) if m.get_role_name() in ("window", "internal frame", "frame")]
            if r not in ("menu bar", "tool bar", "status bar", "menu item", "popup menu"):
                nxt += _children(c)
        level = nxt
    return []


def mdi_windows():
    """Titles of the MDI child windows."""
    return [c.get_name() for c in mdi_children()]


def text(o):
    """What an accessible shows: its text contents if it has them, else its name."""
    try:
        t = o.get_text_iface()
        if t:
            return t.get_text(0, t.get_character_count())
    except Exception:
        pass
    return o.get_name() or ""


VIEWS = ("table", "tree table", "tree", "list", "list box")


def _walk(root, max_depth=30):
    """Depth-first (object, depth) under root. Item views (tables, trees, lists) are not entered
    unless they are the root: a grid can have thousands of cells; read those with table()."""
    stack = [(root, 0)]
    while stack:
        o, d = stack.pop()
        yield o, d
        if d < max_depth:
            try:
                if d > 0 and o.get_role_name() in VIEWS:
                    continue
            except Exception:
                continue
            kids = _children(o)
            stack.extend((c, d + 1) for c in reversed(kids))


def find_all(role=None, name=None, root=None, max_depth=30, showing=None, contains=False):
    """All accessibles under root (default: the program) with that role name and/or name.
    name matches exactly, or as a substring with contains=True."""
    root = root if root is not None else app()
    out = []
    for o, _ in _walk(root, max_depth):
        try:
            if role is not None and o.get_role_name() != role:
                continue
            if name is not None:
                n = o.get_name() or ""
                if not ((name in n) if contains else (n == name)):
                    continue
            if showing is not None and _showing(o) != showing:
                continue
            out.append(o)
        except Exception:
            pass
    return out


def find(role=None, name=None, root=None, timeout=DEFAULT_TIMEOUT, **kw):
    """The first accessible with that role and/or name, waiting up to timeout s for it."""
    return wait_for(lambda: (find_all(role, name, root, **kw) or [None])[0], timeout,
                    what="%s %r" % (role or "object", name))


def tree(root=None, max_depth=12):
    """Readable dump of the accessible tree under root (a window, or by default the program)."""
    root = root if root is not None else app()
    lines = []
    for o, d in _walk(root, max_depth):
        try:
            r, n = o.get_role_name(), o.get_name() or ""
            t = text(o)
            extra = "" if t == n or not t else "  text=%r" % t
            st = "" if _showing(o) else "  (hidden)"
            if d > 0 and r in VIEWS:
                st += "  (%d items; read with table())" % o.get_child_count()
            lines.append("%s%s %r%s%s" % ("  " * d, r, n, extra, st))
        except Exception as e:
            lines.append("%s<gone: %s>" % ("  " * d, e))
    return "\n".join(lines)


def table(o, max_rows=1000):
    """Cell texts of a table or tree view (list of rows, at most max_rows), with the column headers
    as first row if it has any."""
    t = o.get_table_iface() if hasattr(o, "get_table_iface") else None
    if not t:
        raise TypeError("not a table: %s %r" % (o.get_role_name(), o.get_name()))
    rows, cols = min(t.get_n_rows(), max_rows), t.get_n_columns()
    out = []
    heads = []
    for c in range(cols):
        h = t.get_column_header(c)
        heads.append(text(h) if h else (t.get_column_description(c) or ""))
    if any(heads):
        out.append(heads)
    for r in range(rows):
        row = []
        for c in range(cols):
            cell = t.get_accessible_at(r, c)
            row.append(text(cell) if cell else "")
        out.append(row)
    return out


# ---------------------------------------------------------------- input

def _xdo(*args):
    try:
        subprocess.run(["xdotool", *args], env=_s["env"], capture_output=True, timeout=10, check=True)
    except subprocess.TimeoutExpired:
        raise Timeout("xdotool %s did not return within 10 s" % " ".join(args))


def _center(o):
    e = o.get_extents(Atspi.CoordType.SCREEN)
    if e.width <= 0 or e.height <= 0:
        raise LookupError("%s %r has no size on screen" % (o.get_role_name(), o.get_name()))
    x, y = e.x + e.width // 2, e.y + e.height // 2
    w, h = _s.get("screen_size", (1 << 30, 1 << 30))
    if not (0 <= x < w and 0 <= y < h):
        raise LookupError("%s %r is off the screen at %d,%d" % (o.get_role_name(), o.get_name(), x, y))
    return x, y


def click(o, button=1, count=1):
    """Click (count=2: double-click) the middle of an accessible with the mouse, as a user would."""
    x, y = _center(o)
    # one xdotool call: the X server handles the move before the click ('mousemove --sync' can hang
    # when the pointer is already there)
    _xdo("mousemove", str(x), str(y), "click", "--repeat", str(count), "--delay", "80", str(button))


def press(*keys):
    """Press keys with xdotool names, e.g. press("Escape"), press("alt+s"), press("Down", "Return")."""
    for k in keys:
        _xdo("key", "--clearmodifiers", k)


# Letters the X server's US keymap lacks. xdotool types such a letter by remapping a spare key for it
# and back; the program can miss the remap and lose or change the letter ("Mller", "Öl" as "öl"). So
# each gets a key of its own instead, bound with xmodmap and never changed again: these before the
# program starts, any other the first time type_text() meets it. Each string: plain, then with Shift.
KEYS_AT_START = ("äÄ", "öÖ", "üÜ", "ß", "€", "§°")
KEEP_SPARE = 2  # the lowest free keycodes stay free for xdotool's own remapping


def _bind_keys(groups):
    """Bind each group of characters to a free keycode; True if a binding was made. Characters left
    over when the free keycodes run out are typed the old way."""
    bound = _s.setdefault("bound_keys", set())
    groups = [g for g in groups if any(c not in bound for c in g)]
    if not groups:
        return False
    r = subprocess.run(["xmodmap", "-pke"], env=_s["env"], capture_output=True, text=True, timeout=5)
    free = [int(m.group(1)) for m in re.finditer(r"^keycode[ \t]+(\d+)[ \t]*=[ \t]*$", r.stdout, re.M)]
    args = []
    for group, code in zip(groups, reversed(free[KEEP_SPARE:])):
        args += ["-e", "keycode %d = %s" % (code, " ".join("U%04X" % ord(c) for c in group))]
        bound.update(group)
    if args:
        subprocess.run(["xmodmap", *args], env=_s["env"], capture_output=True, timeout=5, check=True)
    return bool(args)


def type_text(s):
    """Type text into the focused widget, key by key. Letters not on the keyboard (umlauts, €, accents)
    get keys of their own first (see KEYS_AT_START), so none is lost."""
    new = sorted({c for c in s if ord(c) > 127 and c.isprintable()} - _s.get("bound_keys", set()))
    if _bind_keys([new[i:i + 2] for i in range(0, len(new), 2)]):
        time.sleep(0.3)  # the program reads the changed keymap before the first key of the text
    _xdo("type", "--delay", "20", s)


def _menubar():
    return wait_for(lambda: next((c for c in _children(main_window()) if c.get_role_name() == "menu bar"), None),
                    5, what="the menu bar")


def _popup_of(item):
    for c in _children(item):
        if c.get_role_name() in ("popup menu", "menu"):
            return c
    return None


def _steady(o, timeout=2):
    """Wait until an accessible is on screen and its position stopped moving (menus pop up, windows map)."""
    last = [None]

    def same():
        e = o.get_extents(Atspi.CoordType.SCREEN)
        cur = (e.x, e.y, e.width, e.height)
        ok = cur == last[0] and e.width > 0 and e.height > 0
        last[0] = cur
        return ok
    wait_for(same, timeout, interval=0.05, what="%s %r to be on screen" % (o.get_role_name(), o.get_name()))
    return o


def _entry(parent, label, timeout, path):
    def look():
        for c in _children(parent):
            if (c.get_name() or "").replace("&", "") == label:
                return c
        return None
    return wait_for(look, timeout, what="menu entry %r" % (path,))


def open_menu(*path, timeout=5):
    """Open a menu bar menu (and submenus along path) with the mouse; return the open popup menu."""
    if not path:
        raise ValueError("no menu given")
    parent = _menubar()
    popup = None
    for i, label in enumerate(path):
        item = _entry(parent, label, timeout, path[:i + 1])

        def is_open():
            p = _popup_of(item)
            return p if p is not None and _showing(p) and p.get_child_count() else None
        for attempt in (1, 2):  # a click can get lost while the program is busy: one more try
            if not is_open():  # clicking an open menu's title would close it
                click(_steady(item))
            try:
                popup = wait_for(is_open, timeout / 2, what="menu %r to open" % (path[:i + 1],))
                break
            except Timeout:
                if attempt == 2:
                    raise
        _steady(popup)
        parent = popup
    return popup


def menu_entries(*path, timeout=5):
    """[(name, kind)] of a menu's entries, separators left out; kind is 'entry', 'submenu' or 'disabled'.
    Opens the menu to read it (Qt programs may fill a menu just before showing it), then closes it."""
    popup = open_menu(*path, timeout=timeout)
    out = []
    for c in _children(popup):
        if c.get_role_name() == "separator" or not c.get_name():
            continue
        s = _states(c)
        kind = "submenu" if _popup_of(c) is not None else "entry"
        if s and not s.contains(Atspi.StateType.ENABLED):
            kind = "disabled"
        out.append((c.get_name().replace("&", ""), kind))
    close_menus()
    return out


def menu_leaves(*path, timeout=5):
    """[(path tuple, kind)] of every entry under a menu, submenus walked; kind 'entry' or 'disabled'."""
    out = []
    for label, kind in menu_entries(*path, timeout=timeout):
        if kind == "submenu":
            out.extend(menu_leaves(*path, label, timeout=timeout))
        else:
            out.append(((*path, label), kind))
    return out


def menu_entry(*path, timeout=5):
    """Open the menus up to path[-1] and return that entry's accessible (the menu is left open)."""
    popup = open_menu(*path[:-1], timeout=timeout)
    return _entry(popup, path[-1], timeout, path)


def _open_popups():
    out, items = [], _children(_menubar())
    while items:
        p = _popup_of(items.pop())
        if p is not None and _showing(p):
            out.append(p)
            items += _children(p)
    return out


def close_menus(timeout=3):
    """Close open menus with Escape, and leave the menu bar's keyboard mode too."""
    for _ in range(6):
        if not _open_popups():
            break
        press("Escape")
        try:
            wait_for(lambda: not _open_popups(), timeout / 3, interval=0.05, what="menus to close")
        except Timeout:
            pass
    try:
        mb = _menubar()
        s = _states(mb)
        if s and s.contains(Atspi.StateType.FOCUSED):
            press("Escape")
            wait_for(lambda: not _states(mb).contains(Atspi.StateType.FOCUSED), timeout / 3, interval=0.05,
                     what="menu bar to let go")
    except Timeout:
        pass
    if _open_popups():
        raise Timeout("menus still open")


def click_menu(*path, timeout=5):
    """Choose a menu entry with the mouse, as a user would: click_menu("Stammdaten", "Kunden bearbeiten").
    Returns once the menu has closed (the entry was taken); what the entry does is not waited for."""
    item = menu_entry(*path, timeout=timeout)
    s = _states(item)
    if s and not s.contains(Atspi.StateType.ENABLED):
        close_menus()
        raise RuntimeError("menu entry %r is disabled" % (path,))
    if _popup_of(item) is not None:
        return open_menu(*path, timeout=timeout)
    for attempt in (1, 2):
        click(_steady(item))
        try:
            wait_for(lambda: not _showing(item), timeout / 2, interval=0.05, what="menu %r to close" % (path,))
            return
        except Timeout:
            # the menu is seen open by a program that answers: the click got lost, click once more;
            # a program too busy to answer has taken the entry
            if attempt == 2 and _showing(item):
                raise
            if not _showing(item):
                return


# ---------------------------------------------------------------- windows, dialogs and message boxes

def snapshot():
    """What the user sees at window level: (((role, title) of each visible top-level window, ...),
    (title of each MDI child, ...)). Compare two to see whether something opened or closed."""
    return _signature()


def _is_box(w):
    return w.get_role_name() in ("alert", "dialog") and _showing(w)


def _box_info(w):
    texts, buttons = [], []
    for o, _ in _walk(w, 8):
        r = o.get_role_name()
        if o is not w and r in ("label", "static", "text"):
            t = text(o).strip()
            if t:
                texts.append(t)
        elif r == "push button" and _showing(o):
            buttons.append((o.get_name() or "").replace("&", ""))
    return {"title": w.get_name() or "", "text": "\n".join(texts), "buttons": buttons, "role": w.get_role_name()}


def message_boxes():
    """Visible message boxes and dialogs, oldest first: [{'title', 'text', 'buttons', 'role'}].
    role is 'alert' for a message box, 'dialog' for other dialogs."""
    return [_box_info(w) for w in toplevels() if _is_box(w)]


def wait_message_box(timeout=DEFAULT_TIMEOUT):
    """Wait for a message box or dialog; return the newest one's info."""
    return wait_for(lambda: message_boxes(), timeout, what="a message box")[-1]


CLOSE_BUTTONS = ("Schließen", "Abbrechen", "Nein", "Close", "Cancel", "No", "OK")


def dismiss(button_text=None, timeout=5):
    """Press a button of the newest message box or dialog with the mouse, and wait until it is gone.
    Without button_text: the first of CLOSE_BUTTONS it has, else a message box's only button, else
    Escape (message box) or the window manager's close (dialog).
    Returns the box's info (title, text, buttons) as it was."""
    boxes = wait_for(lambda: [w for w in toplevels() if _is_box(w)], timeout, what="a message box")
    w = boxes[-1]
    info = _box_info(w)
    btns = {}
    for b in find_all(role="push button", root=w, max_depth=8, showing=True):
        btns.setdefault((b.get_name() or "").replace("&", ""), b)
    if button_text is not None:
        if button_text not in btns:
            raise LookupError("no button %r in %r (buttons: %s)" % (button_text, info["title"], info["buttons"]))
        pick = btns[button_text]
    else:
        pick = next((btns[n] for n in CLOSE_BUTTONS if n in btns), None)
        if pick is None and len(btns) == 1 and info["role"] == "alert":
            pick = next(iter(btns.values()))
    if pick is not None:
        click(_steady(pick))
    elif info["role"] == "alert":
        press("Escape")
    else:
        close_window(w, timeout)
    before = len(boxes)
    wait_for(lambda: len([x for x in toplevels() if _is_box(x)]) < before, timeout, what="%r to close" % info["title"])
    return info


def close_window(w, timeout=5):
    """Close a top-level window or an MDI child as a user would: the window manager's close for a
    top-level window. An MDI child is first brought to the front (through the accessibility bridge,
    as choosing it in a window list would; in maximized mode that maximizes it), then closed with the
    close button at the right end of its title bar, or, when it is maximized and has no title bar, with
    the one Qt puts at the right end of the main window's menu bar. A child whose close button lies
    outside the MDI area is maximized first (double-click on its title bar)."""
    parent = w.get_parent()
    if parent is not None and parent.get_role_name() == "application":
        ids = _xwindows(w.get_name() or "")
        if not ids:
            raise LookupError("no X window titled %r" % w.get_name())
        subprocess.run(["wmctrl", "-i", "-c", ids[-1]], env=_s["env"], capture_output=True, timeout=5)
        wait_for(lambda: not _showing(w), timeout, what="window %r to close" % w.get_name())
        return
    name = w.get_name()
    if not _maximized(w):
        maximized_mode = any(_maximized(c) for c in _children(parent) if c is not w and _visible(c))
        w.get_component_iface().grab_focus()
        if maximized_mode:
            wait_for(lambda: _maximized(w), timeout / 2, what="window %r to come to the front" % name)
        else:
            settle(1, 0.2)
    if not _maximized(w):
        e, a = (o.get_extents(Atspi.CoordType.SCREEN) for o in (w, parent))
        bar = _title_bar(w) or 22
        x, y = e.x + e.width - bar // 2 - 4, e.y + bar // 2
        if a.x <= x < a.x + a.width and a.y <= y < a.y + a.height:
            _xdo("mousemove", str(x), str(y), "click", "1")
        else:
            mid = (max(e.x, a.x) + min(e.x + e.width, a.x + a.width)) // 2
            _xdo("mousemove", str(mid), str(y), "click", "--repeat", "2", "--delay", "80", "1")
            wait_for(lambda: _maximized(w), timeout / 2, what="window %r to maximize" % name)
    if _maximized(w):
        m = _menubar().get_extents(Atspi.CoordType.SCREEN)
        _xdo("mousemove", str(m.x + m.width - 10), str(m.y + m.height // 2), "click", "1")
    wait_for(lambda: not _visible(w) or not any(c is w for c in _children(parent)), timeout,
             what="window %r to close" % name)


def _visible(o):
    """False for an accessible that is no longer visible or is gone (an MDI child partly outside the
    MDI area is visible but not 'showing')."""
    s = _states(o)
    return bool(s and s.contains(Atspi.StateType.VISIBLE) and not s.contains(Atspi.StateType.DEFUNCT))


def _title_bar(w):
    """Height of an MDI child's title bar (its content starts that far below its top), 0 if none."""
    kids = _children(w)
    if not kids:
        return 0
    bar = kids[0].get_extents(Atspi.CoordType.SCREEN).y - w.get_extents(Atspi.CoordType.SCREEN).y
    return bar if 8 <= bar <= 60 else 0


def _maximized(w):
    """True for an MDI child that fills the MDI area and has no title bar."""
    e, a = (o.get_extents(Atspi.CoordType.SCREEN) for o in (w, w.get_parent()))
    covers = e.x <= a.x and e.y <= a.y and e.x + e.width >= a.x + a.width and e.y + e.height >= a.y + a.height
    return covers and not _title_bar(w)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: gui.py PROGRAM_FOLDER  (prints the program's accessible tree, menus filled in)")
    start(sys.argv[1])
    for label in [c.get_name() for c in _children(_menubar())]:
        menu_leaves(label)  # Qt programs may fill a menu only when it first opens
    print(tree(max_depth=20))
    stop()
