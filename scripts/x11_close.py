#!/usr/bin/env python3
"""Asks an X11 window (found by its title) to close, as a window manager's close button does."""
import sys

from Xlib import X, display, protocol

def main():
    title = sys.argv[1]
    d = display.Display()
    root = d.screen().root
    wm_protocols = d.intern_atom("WM_PROTOCOLS")
    wm_delete = d.intern_atom("WM_DELETE_WINDOW")

    def find(w):
        name = w.get_wm_name()
        if name and title in (name if isinstance(name, str) else name.decode("latin-1")):
            return w
        for child in w.query_tree().children:
            found = find(child)
            if found:
                return found
        return None

    w = find(root)
    if not w:
        print("no window titled", title)
        return 1
    ev = protocol.event.ClientMessage(window=w, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(ev, event_mask=X.NoEventMask)
    d.flush()
    return 0

if __name__ == "__main__":
    sys.exit(main())
