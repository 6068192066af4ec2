#!/usr/bin/env python3
"""Refuses one-line forwarders: a second name for a step the code already names.

    check_names.py ROOT

A one-line forwarder is a free function whose whole body calls another function with its own
parameters, in the same order (returning the value or not), such as
`uint32_t GetRating(uint32_t id) { return GetPopularity(id); }`. It gives one step two names, and
readers then look for two things where there is one; callers, and tables of function pointers, call
the kept name instead. A cast is no adaptation: a parameter passed as static_cast<T>(p), (T)p or
T(p) for a built-in T still passes the parameter. Nor is a fixed argument in a file-local function
(unnamed namespace or static) that the file only calls: adding literal arguments (numbers,
characters, true, false, nullptr) to every parameter of its own, as `Sound(w)` for
`PlaySoundEffect(w, 1)`, makes it a forwarder too. A header's such function is the program's name
for what its constant means (`ClearHorseJockey`), and one whose address a table takes gives the
table its signature. A function that adapts its arguments (drops, reorders or computes one, passes
a named value or a string, which is data its name stands for) is no forwarder, nor is one without
parameters, which names a value, nor a class member: an override or a member convenience answers
to its class.

This script reads the C++ sources of the game's folders under ROOT (those of check_message_ids.py,
with the platform, the library and the lobby server), prints every forwarder as
FILE:LINE: NAME forwards to CALLEE with its arguments (cast, or with fixed ones), and exits with 1
when there is one.
"""
import bisect
import re
import sys

from check_message_ids import GAME_FOLDERS, source_files, strip_comments

FOLDERS = ["platform", "quelmarr", "lobby"] + GAME_FOLDERS
# A definition whose body is one call: indent, specifiers, return type, name, parameters, callee,
# arguments (one level of parentheses inside, for a cast). Out-of-line members (Class::Name) never
# match: their name follows '::'.
FORWARDER = re.compile(
    r"(?:^|(?<=[;{}\n]))[ \t]*(?:(?:inline|static|constexpr|\[\[nodiscard\]\])\s+)*"
    r"[\w:<>*&\s,]+?[\s*&](\w+)\s*\(([^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?"
    r"\{\s*(?:return\s+)?([\w:]+)\s*\(((?:[^()]|\([^()]*\))*)\)\s*;\s*\}")
# The built-in types a functional cast T(p) names.
BUILTIN = r"(?:std::)?(?:u?int(?:8|16|32|64)_t|u?intptr_t|size_t|ptrdiff_t|bool|char|short|int|long|unsigned|signed|float|double)"
CASTS = [
    re.compile(r"static_cast\s*<[^()]*>\s*\((.*)\)$", re.S),
    re.compile(r"\(\s*[\w:<>\s*&]+\)\s*(\w+)$"),
    re.compile(BUILTIN + r"\s*\((.*)\)$", re.S),
    re.compile(r"\((.*)\)$", re.S),
]
CAST, FIXED = ", cast", " and fixed ones"
LITERAL = re.compile(
    r"-?(?:0[xX][0-9a-fA-F']+|\d[\d']*(?:\.\d*)?(?:[eE][-+]?\d+)?)[uUlLfF]*|''|true|false|nullptr")
SCOPE = re.compile(r"\b(class|struct|union|namespace|enum)\b([^;{}()]*)\{|\{|\}")
NOT_CALLS = {"if", "while", "for", "switch", "sizeof", "return"} | set(
    "bool char short int long unsigned signed float double size_t".split())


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


def scopes(text):
    """The offsets where the scope changes and, from each one on, whether a class body holds it and
    whether an unnamed namespace does."""
    offsets, inside, local, stack = [0], [False], [False], []
    for m in SCOPE.finditer(text):
        if m.group(0) == "}":
            if stack:
                stack.pop()
        else:
            stack.append(m.group(1) if m.group(1) != "namespace" or m.group(2).strip() else "unnamed")
        offsets.append(m.end())
        inside.append(any(kind in ("class", "struct", "union") for kind in stack))
        local.append("unnamed" in stack)
    return offsets, inside, local


def split_arguments(text):
    """The arguments of a call, split at the commas outside parentheses."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [p.strip() for p in parts if p.strip()]


def uncast(argument):
    """The argument without the casts around it, and whether there was one."""
    cast = False
    while True:
        for pattern in CASTS:
            m = pattern.fullmatch(argument)
            if m and split_arguments(m.group(1)) == [m.group(1).strip()]:
                cast = cast or pattern is not CASTS[-1]
                argument = m.group(1).strip()
                break
        else:
            return argument, cast


def passes_on(names, arguments):
    """How a call passes the parameters on: "" as they are, "cast", "with fixed ones", or None when
    it adapts them."""
    passed, cast, fixed = [], False, False
    for argument in split_arguments(arguments):
        argument, was_cast = uncast(argument)
        if LITERAL.fullmatch(argument):
            fixed = True
        elif argument in names:
            passed.append(argument)
            cast = cast or was_cast
        else:
            return None
    if passed != names or (fixed and not names):
        return None
    return FIXED if fixed else CAST if cast else ""


def forwarders(path, text):
    text = strip_comments(text)
    offsets, inside, local = scopes(text)
    for m in FORWARDER.finditer(text):
        name, parameters, callee, arguments = m.groups()
        if callee in NOT_CALLS or callee.split("::")[-1] == name or name == "operator":
            continue
        names = parameter_names(parameters)
        how = None if names is None else passes_on(names, arguments)
        if how is None:
            continue
        scope = bisect.bisect_right(offsets, m.start(1)) - 1
        if inside[scope]:
            continue
        # A fixed argument is refused in a file-local function the file only calls: elsewhere the
        # name is the program's (a table's entry, a field's accessor) and says what the constant
        # means.
        if how == FIXED and not (
                (local[scope] or re.match(r"\s*static\b", m.group(0).lstrip("\n;{}")))
                and not re.search(r"(?<![\w.:>])%s\b(?!\s*\()" % name, text[:m.start(1)] + text[m.end(1):])):
            continue
        yield path, text.count("\n", 0, m.start(1)) + 1, name, callee, how


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    found, files = [], 0
    for path, text in source_files(argv[1], FOLDERS):
        found += forwarders(path, text)
        files += 1
    for path, line, name, callee, how in found:
        print("%s:%d: %s forwards to %s with its arguments%s" % (path, line, name, callee, how))
    print("%d files, %d one-line forwarders" % (files, len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
