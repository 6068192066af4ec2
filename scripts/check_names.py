#!/usr/bin/env python3
"""Refuses one-line forwarders: a second name for a step the code already names.

    check_names.py ROOT

A one-line forwarder is a free function whose whole body calls another function with its own
parameters, in the same order and with nothing else (returning the value or not), such as
`uint32_t GetRating(uint32_t id) { return GetPopularity(id); }`. It gives one step two names, and
readers then look for two things where there is one; callers, and tables of function pointers, call
the kept name instead. A function that adapts its arguments (drops, adds, reorders or converts one)
is no forwarder, nor is a class member: an override or a member convenience answers to its class.

This script reads the C++ sources of the game's folders under ROOT (those of check_message_ids.py,
with the platform, the library and the lobby server), prints every forwarder as
FILE:LINE: NAME forwards to CALLEE with its arguments, and exits with 1 when there is one.
"""
import bisect
import os
import re
import sys

from check_message_ids import GAME_FOLDERS, strip_comments

FOLDERS = ["platform", "quelmarr", "lobby"] + GAME_FOLDERS
# A definition whose body is one call: indent, specifiers, return type, name, parameters, callee,
# arguments. Out-of-line members (Class::Name) never match: their name follows '::'.
FORWARDER = re.compile(
    r"(?:^|(?<=[;{}\n]))[ \t]*(?:(?:inline|static|constexpr|\[\[nodiscard\]\])\s+)*"
    r"[\w:<>*&\s,]+?[\s*&](\w+)\s*\(([^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?"
    r"\{\s*(?:return\s+)?([\w:]+)\s*\(([^()]*)\)\s*;\s*\}")
SCOPE = re.compile(r"\b(class|struct|union|namespace|enum)\b[^;{}()]*\{|\{|\}")
NOT_CALLS = {"if", "while", "for", "switch", "sizeof", "return"}


def parameter_names(text):
    """The names of a parameter list, or None when one has no plain name (a function pointer)."""
    text = text.strip()
    if text in ("", "void"):
        return []
    names = []
    for parameter in text.split(","):
        m = re.search(r"(\w+)\s*(?:\[\s*\w*\s*\])?$", parameter.split("=")[0].strip())
        if not m:
            return None
        names.append(m.group(1))
    return names


def class_bodies(text):
    """The offsets where the scope changes and whether a class body holds each one from there."""
    offsets, inside, stack = [0], [False], []
    for m in SCOPE.finditer(text):
        if m.group(0) == "}":
            if stack:
                stack.pop()
        else:
            stack.append(m.group(1) in ("class", "struct", "union"))
        offsets.append(m.end())
        inside.append(any(stack))
    return offsets, inside


def forwarders(path, text):
    text = strip_comments(text)
    offsets, inside = class_bodies(text)
    for m in FORWARDER.finditer(text):
        name, parameters, callee, arguments = m.groups()
        if callee in NOT_CALLS or callee.split("::")[-1] == name or name == "operator":
            continue
        names = parameter_names(parameters)
        if names is None or [a.strip() for a in arguments.split(",") if a.strip()] != names:
            continue
        if inside[bisect.bisect_right(offsets, m.start(1)) - 1]:
            continue
        yield path, text.count("\n", 0, m.start(1)) + 1, name, callee


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    root, found, files = argv[1], [], 0
    for folder in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith((".cpp", ".h", ".inc")):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        found += forwarders(os.path.relpath(path, root), f.read())
                    files += 1
    for path, line, name, callee in found:
        print("%s:%d: %s forwards to %s with its arguments" % (path, line, name, callee))
    print("%d files, %d one-line forwarders" % (files, len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
