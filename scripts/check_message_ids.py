#!/usr/bin/env python3
"""Checks that every message id the game's code names exists in data/messages/.

    check_message_ids.py ROOT

A talk shows the text of a message id; an id with no message shows an empty talk. The ids are
collected from the code in three ways:

- the calls of every function that takes a message id: the functions whose declaration names a
  parameter `message` (or `messageId`, `firstMessage`), with the text getters GetMessageText and
  RunMessage; the argument in that place is read when it is a number, a named constant of the
  code (`constexpr ... kName = 7106;`), a sum of such, or either side of `c ? a : b`;
- every named constant whose name says it is a message (`kMessage...`, `k...Message...`,
  `kMsg...`), and the numbers in the braces of such an array;
- the runs a function says in turn (SayInTurn: its first id and count) and the loops that say
  `for (... m = FIRST; m <= LAST; ...)` with `m` in a call's message place.

Message ids start at 1000 (speakers and counts stay below), so only values from 1000 up are ids.
Prints each id that has no message as FILE:LINE: ID and exits with 1 when there is one; prints a
summary of how many ids and uses were checked.
"""
import os
import re
import sys

GAME_FOLDERS = ["framework", "database", "media", "gamekit", "info", "honours", "events", "race", "breeding",
                "season", "raceday", "magazine", "editors", "customrace", "versus", "game", "app"]
FIRST_ID = 1000
MESSAGE_PARAMS = ("message", "messageId", "firstMessage")
ID_TYPES = ("uint32_t", "int32_t", "uint16_t")
# Functions that take an id under another parameter name (SayInTurn: the first of a run).
EXTRA_TAKERS = {"GetMessageText": {0}, "RunMessage": {0}, "EvalMessage": {0}, "SayInTurn": {2}}

MESSAGE_HEADER = re.compile(r"^@(\d+)", re.M)
CONSTANT = re.compile(
    r"\b(?:constexpr|const)\s+(?:static\s+)?(?:inline\s+)?(?:std::)?(?:u?int(?:8|16|32|64)_t|int|unsigned|long)\s+"
    r"(k\w+)\s*=\s*(\d+)(?:u|U|ull|ULL|ul|UL)?\s*;")
ARRAY = re.compile(
    r"\b(?:constexpr|const)\s+(?:static\s+)?(?:std::)?(?:u?int(?:8|16|32|64)_t|int|unsigned)\s+(?:const\s+)?"
    r"(k\w+)\s*(?:\[[^\]]*\])+\s*=\s*\{([^;]*?)\}\s*;", re.S)
DECLARATION = re.compile(r"\b([A-Z]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?[{;]")
FOR_RANGE = re.compile(r"for\s*\(\s*(?:u?int32_t|int)\s+(\w+)\s*=\s*(\w+)\s*;\s*\1\s*(<=|<)\s*(\w+)\s*;")


def is_message_name(name):
    return re.search(r"Message|Msg", name) is not None and not re.search(r"Count|Bytes|Size|Limit|Box", name)


def strip_comments(text, strings=None):
    """The code without comments and string literals, lines kept in place; the literals' contents
    are added to `strings` when it is a list."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            if strings is not None:
                strings.append(text[i + 1:j])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def source_files(root, folders, skipped=()):
    """The C++ sources below the folders of root, folder by folder in name order, as (path from
    root, text); the folders of `skipped` (paths from root) are left out."""
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames[:] = sorted(d for d in dirnames if os.path.relpath(os.path.join(dirpath, d), root) not in skipped)
            for name in sorted(filenames):
                if name.endswith((".cpp", ".h", ".inc")):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield os.path.relpath(path, root), f.read()


def split_arguments(text, start):
    """The arguments of the call whose '(' is at start, and the index after its ')'."""
    depth, args, current, i = 0, [], [], start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
            if depth > 1:
                current.append(c)
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args, i + 1
            current.append(c)
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    return args, i


class Code:
    def __init__(self, root):
        self.files = {}
        for folder in GAME_FOLDERS:
            for base, _, names in os.walk(os.path.join(root, folder)):
                for name in sorted(names):
                    if name.endswith((".cpp", ".h")):
                        path = os.path.join(base, name)
                        with open(path, encoding="utf-8") as f:
                            self.files[os.path.relpath(path, root)] = strip_comments(f.read())
        self.local = {}
        found = {}
        for path, text in self.files.items():
            self.local[path] = {m.group(1): int(m.group(2)) for m in CONSTANT.finditer(text)}
            for name, value in self.local[path].items():
                found.setdefault(name, set()).add(value)
        # A constant defined once with one value in the whole code resolves anywhere.
        self.shared = {name: next(iter(values)) for name, values in found.items() if len(values) == 1}
        # The functions that take a message id, by name: those a header declares for every file,
        # those a source file declares for that file alone (its own helpers).
        self.takers = {name: set(places) for name, places in EXTRA_TAKERS.items()}
        self.local_takers = {}
        for path, text in self.files.items():
            takers = self.takers if path.endswith(".h") else self.local_takers.setdefault(path, {})
            for m in DECLARATION.finditer(text):
                params = [p.strip() for p in m.group(2).split(",")]
                for index, param in enumerate(params):
                    words = re.findall(r"\w+", param.split("=")[0])
                    if len(words) > 1 and words[-1] in MESSAGE_PARAMS and words[-2] in ID_TYPES:
                        takers.setdefault(m.group(1), set()).add(index)

    def takers_in(self, path):
        merged = {name: set(places) for name, places in self.takers.items()}
        for name, places in self.local_takers.get(path, {}).items():
            merged.setdefault(name, set()).update(places)
        return merged

    def resolve(self, path, expr, names):
        """The values an argument can take, or None when it cannot be read."""
        expr = expr.strip()
        while expr.startswith("(") and expr.endswith(")"):
            expr = expr[1:-1].strip()
        m = re.match(r"static_cast<[^>]*>\((.*)\)$", expr, re.S)
        if m:
            return self.resolve(path, m.group(1), names)
        plain = expr.replace("::", "  ")
        if "?" in plain and ":" in plain.split("?", 1)[1]:
            at = plain.index("?")
            colon = plain.rindex(":")
            a = self.resolve(path, expr[at + 1:colon], names)
            b = self.resolve(path, expr[colon + 1:], names)
            return None if a is None or b is None else a | b
        if "+" in expr:
            total = 0
            for part in expr.split("+"):
                values = self.resolve(path, part, names)
                if values is None or len(values) != 1:
                    return None
                total += next(iter(values))
            return {total}
        if re.fullmatch(r"\d+[uU]?", expr):
            return {int(expr.rstrip("uU"))}
        if expr in names:
            return names[expr]
        if expr in self.local[path]:
            return {self.local[path][expr]}
        if expr in self.shared:
            return {self.shared[expr]}
        return None


def is_declaration(args, text, end):
    """Whether the parentheses hold parameters (each a type and a name) before a body or a ';'."""
    after = re.match(r"\s*(?:const\s*)?(?:override\s*)?([{;])", text[end:])
    return after is not None and bool(args) and all(
        re.fullmatch(r"(?:const\s+)?[\w:<>]+[\s*&]+\w+(?:\s*=.*)?", a, re.S) for a in args)


def line_of(text, index):
    return text.count("\n", 0, index) + 1


def check(root):
    ids = set()
    for base, _, names in os.walk(os.path.join(root, "data", "messages")):
        for name in names:
            if name.endswith(".msg"):
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    ids.update(int(x) for x in MESSAGE_HEADER.findall(f.read()))
    code = Code(root)
    uses = []   # (path, line, id)
    unread = 0
    for path, text in sorted(code.files.items()):
        takers = code.takers_in(path)
        call = re.compile(r"\b(" + "|".join(sorted(takers, key=len, reverse=True)) + r")\s*\(")
        for name, value in code.local[path].items():
            if is_message_name(name) and value >= FIRST_ID:
                uses.append((path, line_of(text, text.find(name)), value))
        for m in ARRAY.finditer(text):
            if is_message_name(m.group(1)):
                for number in re.findall(r"\b\d+\b", m.group(2)):
                    if int(number) >= FIRST_ID:
                        uses.append((path, line_of(text, m.start()), int(number)))
        loops = []   # (variable, first, last, start, end) of the loops over a range of ids
        for m in FOR_RANGE.finditer(text):
            first = code.resolve(path, m.group(2), {})
            last = code.resolve(path, m.group(4), {})
            if first and last and len(first) == 1 and len(last) == 1:
                a, b = next(iter(first)), next(iter(last))
                b = b if m.group(3) == "<=" else b - 1
                if a >= FIRST_ID and b - a < 100:
                    loops.append((m.group(2 - 1), a, b, m.end()))
        for m in call.finditer(text):
            if m.start() > 0 and text[m.start() - 1] in "~":
                continue
            args, end = split_arguments(text, m.end() - 1)
            if is_declaration(args, text, end):
                continue
            names = {}
            for variable, a, b, at in loops:
                if at <= m.start() < at + 400:
                    names[variable] = set(range(a, b + 1))
            places = takers[m.group(1)]
            if m.group(1) == "SayInTurn" and len(args) == 4:
                first, count = code.resolve(path, args[2], names), code.resolve(path, args[3], names)
                if first and count and len(first) == 1 and len(count) == 1:
                    for value in range(next(iter(first)), next(iter(first)) + next(iter(count))):
                        uses.append((path, line_of(text, m.start()), value))
                    continue
            read = False
            for place in places:
                if place >= len(args):
                    continue
                values = code.resolve(path, args[place], names)
                if values is None:
                    continue
                for value in values:
                    if value >= FIRST_ID:
                        uses.append((path, line_of(text, m.start()), value))
                        read = True
            if not read:
                unread += 1
    missing = sorted({(path, line, value) for path, line, value in uses if value not in ids})
    for path, line, value in missing:
        print(f"{path}:{line}: {value}: no such message")
    print(f"{len({u[2] for u in uses})} message ids in {len(uses)} uses checked, {len(missing)} missing;"
          f" {unread} calls give an id the check does not read")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(check(sys.argv[1] if len(sys.argv) > 1 else "."))
