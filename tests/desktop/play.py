"""What the desktop session and the lobby round trip share: input scripts, headless runs of the
program, pictures as PNG files, and a virtual X server whose windows are found through the window
tree and played with xdotool."""
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TITLE = "Hoskavel 5 QV"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def note(message):
    print(message, flush=True)


# ---- Input scripts ------------------------------------------------------------------------------
# The headless run's own format (docs/formats.md); a comment "# checkpoint NAME" marks a screen
# the desktop session compares, which the headless parser skips as a comment.

def read_script(path):
    steps = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            words = line.split()
            if not words:
                continue
            if words[0] == "#":
                # "# checkpoint NAME [X0 Y0 X1 Y1]...": the boxes, when given, are left out of the
                # comparison.
                if len(words) >= 3 and (len(words) - 3) % 4 == 0 and words[1] == "checkpoint":
                    numbers = [int(w) for w in words[3:]]
                    boxes = tuple(tuple(numbers[i:i + 4]) for i in range(0, len(numbers), 4))
                    steps.append(("checkpoint", (words[2], boxes), line))
                continue
            if words[0] == "text":
                steps.append(("text", line.split(" ", 1)[1], line))
            elif words[0] == "wait":
                steps.append(("wait", int(words[1]), line))
            elif words[0] in ("click", "rclick", "tap", "move"):
                steps.append((words[0], (int(words[1]), int(words[2])), line))
            elif words[0] == "key":
                steps.append(("key", words[1], line))
            else:
                raise ValueError("unknown step: " + line)
    return steps


def script_text(steps):
    return "".join(s[2] + "\n" for s in steps)


# ---- The player's folders --------------------------------------------------------------------------

class Player:
    """One player's environment: data, settings and lock folders of his own under `root`."""

    def __init__(self, root, name):
        self.root = os.path.join(root, name)
        self.data = os.path.join(self.root, "data")
        self.config = os.path.join(self.root, "config")
        self.runtime = os.path.join(self.root, "run")
        for d in (self.data, self.config, self.runtime):
            os.makedirs(d, mode=0o700, exist_ok=True)

    def env(self, **extra):
        env = dict(os.environ)
        for k in ("RZQQV_PLATFORM", "RZQQV_SCRIPT", "RZQQV_SECONDS", "RZQQV_SCREENSHOT", "RZQQV_RACE",
                  "RZQQV_SOCKETS"):
            env.pop(k, None)
        env.update(XDG_DATA_HOME=self.data, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime,
                   SDL_AUDIODRIVER="dummy")
        env.update(extra)
        return env

    def settings_path(self):
        return os.path.join(self.config, "rzqqv", "settings.txt")


def run_headless(game, player, steps, shot=None, timeout=300, **extra):
    """Plays the steps headless; returns (exit code, stderr text)."""
    fd, script = tempfile.mkstemp(suffix=".txt", dir=player.root)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(script_text(steps))
    env = player.env(RZQQV_PLATFORM="null", RZQQV_SCRIPT=script, **extra)
    if shot:
        env["RZQQV_SCREENSHOT"] = shot
    r = subprocess.run([game], cwd=os.path.dirname(game), env=env, capture_output=True, timeout=timeout)
    return r.returncode, r.stderr.decode("utf-8", "replace")


# ---- Pictures ---------------------------------------------------------------------------------------

def read_png(path):
    """An 8-bit RGB or RGBA PNG as (width, height, RGB bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB(A) without interlace is read")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * bpp
    out = bytearray(width * height * 3)
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 3:
            out[y * width * 3:(y + 1) * width * 3] = line
        else:
            for x in range(width):
                out[(y * width + x) * 3:(y * width + x) * 3 + 3] = line[x * 4:x * 4 + 3]
    return width, height, bytes(out)


def write_png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def differing_pixels(a, b, skip=()):
    """How many pixels of two same-sized RGB pictures differ outside the boxes `skip` (each x0, y0,
    x1, y1, the ends left out), and the box round them."""
    (w, h, pa), (w2, h2, pb) = a, b
    if (w, h) != (w2, h2):
        return w * h, (0, 0, w, h)
    count, box = 0, None
    for y in range(h):
        row = y * w * 3
        if pa[row:row + w * 3] == pb[row:row + w * 3]:
            continue
        for x in range(w):
            i = row + x * 3
            if any(s[0] <= x < s[2] and s[1] <= y < s[3] for s in skip):
                continue
            if pa[i:i + 3] != pb[i:i + 3]:
                count += 1
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x),
                                                         max(box[3], y))
    return count, box


# ---- A virtual X server -------------------------------------------------------------------------------

class VirtualDisplay:
    """Xvfb on a display number it picks itself (-displayfd), ended with the object. `font_path`,
    when given, is the server's font path: a folder of core fonts, or one without any, which
    leaves the server only its built-in "fixed" and "cursor"."""

    def __init__(self, font_path=None):
        read, write = os.pipe()
        fonts = ["-fp", font_path] if font_path else []
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp", "-noreset"] + fonts, pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.close()
            fail("Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def map_typed_characters(display_name, steps):
    """Gives every character the script types a key of its own before the program starts.
    xdotool types a character missing from the keyboard map by binding it to a spare key for the
    moment; a program that reads the key before the map's change reaches it loses the character
    (seen on a busy machine). With every character on a key already, typing never changes the map."""
    from Xlib import display

    chars = sorted({c for kind, arg, _ in steps if kind == "text" for c in arg})
    d = display.Display(display_name)
    first = d.display.info.min_keycode
    mapping = d.get_keyboard_mapping(first, d.display.info.max_keycode - first + 1)
    free = [first + i for i, syms in enumerate(mapping) if not any(syms)]
    if len(free) < len(chars):
        fail("the keyboard map has %d free keys for %d typed characters" % (len(free), len(chars)))
    for code, c in zip(free, chars):
        # A character beyond Latin-1 is the keysym 0x1000000 + its code point.
        keysym = ord(c) if ord(c) < 0x100 else 0x1000000 | ord(c)
        d.change_keyboard_mapping(code, [(keysym, keysym)])
    d.sync()
    d.close()


def window_name(x_display, window):
    """A window's title: _NET_WM_NAME in UTF-8, else WM_NAME."""
    net_name = x_display.intern_atom("_NET_WM_NAME")
    utf8 = x_display.intern_atom("UTF8_STRING")
    prop = window.get_full_property(net_name, utf8)
    value = prop.value if prop else window.get_wm_name()
    if isinstance(value, bytes):
        value = value.decode("utf-8", "replace")
    return value or ""


def find_window(x_display, title):
    """The id of a shown window titled exactly `title`, looked for through the window tree (a
    title's text needs no font or locale of the server's or of this script's), or None."""
    from Xlib import X, error

    def walk(window):
        try:
            if window_name(x_display, window) == title and window.get_attributes().map_state == X.IsViewable:
                return window.id
            children = window.query_tree().children
        except (error.BadWindow, error.BadDrawable):
            return None   # gone meanwhile
        for child in children:
            found = walk(child)
            if found:
                return found
        return None

    return walk(x_display.screen().root)


def wait_for_window(x_display, title, timeout, ended=lambda: False):
    """The id of the shown window titled `title` once it is there, or None after `timeout` seconds
    or as soon as `ended()` says the program that would show it has ended."""
    deadline = time.monotonic() + timeout
    found = find_window(x_display, title)
    while not found and not ended() and time.monotonic() < deadline:
        time.sleep(0.2)
        found = find_window(x_display, title)
    return found


def grab_window(window):
    """A window's picture as the server holds it: (width, height, 32 bits a pixel, blue first)."""
    from Xlib import X

    g = window.get_geometry()
    image = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
    return g.width, g.height, image.data


def rgb_of(raw):
    """(width, height, RGB of every pixel) of a grabbed picture."""
    width, height, data = raw
    rgb = bytearray(width * height * 3)
    rgb[0::3] = data[2::4]
    rgb[1::3] = data[1::4]
    rgb[2::3] = data[0::4]
    return width, height, bytes(rgb)


class GameWindow:
    """The program's window on a virtual display: xdotool's pointer and keyboard (XTEST, the events
    a person's devices make), and pictures grabbed from the server."""

    def __init__(self, display_name, timeout=60):
        from Xlib import display  # python3-xlib, installed by scripts/install-deps.sh

        self.display_name = display_name
        self.env = dict(os.environ, DISPLAY=display_name)
        self.x_display = display.Display(display_name)
        self.id = wait_for_window(self.x_display, TITLE, timeout)
        if not self.id:
            fail("no window titled " + TITLE)
        self.window = self.x_display.create_resource_object("window", self.id)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True, timeout=30)

    def grab_raw(self):
        return grab_window(self.window)

    def grab(self):
        return rgb_of(self.grab_raw())

    def settle(self, at_least_ms, at_most_ms, still_ms=600):
        """Waits until the picture has stood still for `still_ms` (the program waits for the player)
        after at least `at_least_ms` (a talk may rest a moment before its menu opens), or until
        `at_most_ms` have passed (something moves on its own, a caret blinks). The picture is looked
        at ten times a second, as the server holds it: a grab costs the server and this script a few
        milliseconds of the processor, which the window and the other tests beside it need more."""
        start = time.monotonic()
        last, since = None, start
        while True:
            now = time.monotonic()
            picture = self.grab_raw()[2]
            if picture != last:
                last, since = picture, now
            elif (now - since) * 1000 >= still_ms and (now - start) * 1000 >= at_least_ms:
                return
            if (now - start) * 1000 >= at_most_ms:
                return
            time.sleep(0.1)

    def play(self, step):
        kind, arg, _ = step
        if kind in ("click", "rclick"):
            button = 1 if kind == "click" else 3
            # The button stays down a moment, as under a finger (and as the headless click does).
            self.xdotool("mousemove", "--window", self.id, arg[0], arg[1], "mousedown", button, "sleep", "0.04",
                         "mouseup", button)
        elif kind == "tap":
            # Press and release together, as a touch pad's tap gives them.
            self.xdotool("mousemove", "--window", self.id, arg[0], arg[1], "click", 1)
        elif kind == "move":
            self.xdotool("mousemove", "--window", self.id, arg[0], arg[1])
        elif kind == "key":
            self.xdotool("key", "--clearmodifiers", KEY_NAMES.get(arg.upper(), arg))
        elif kind == "text":
            # Every typed character has a key of its own (map_typed_characters); a moment between
            # the keys still keeps them apart as a person's typing would.
            self.xdotool("type", "--delay", "150", arg)


# The script's key names as X keysyms.
KEY_NAMES = {"RETURN": "Return", "ENTER": "Return", "ESCAPE": "Escape", "ESC": "Escape", "SPACE": "space",
             "TAB": "Tab", "BACK": "BackSpace", "BACKSPACE": "BackSpace", "LEFT": "Left", "UP": "Up",
             "RIGHT": "Right", "DOWN": "Down", "HOME": "Home", "END": "End", "PAGEUP": "Prior",
             "PRIOR": "Prior", "PAGEDOWN": "Next", "NEXT": "Next", "INSERT": "Insert", "DELETE": "Delete",
             "PAUSE": "Pause"}
