#!/usr/bin/env python3
"""Checks that every name and path of the code the decisions pages name is still in the code, and
that every name of the design's list is the code's or written on a page as another's.

    check_doc_names.py ROOT

A page of docs/decisions/ states the rules of a folder's code by the names of its functions,
classes, constants and files; a rule whose name no longer exists tells the next reader of code
that is gone. The names checked are the code spans of the pages that look like names of code: a
word with a capital after its first letter (`GetHorseAge`, `RaceInfoWindow`), one beginning with
k or g_ (`kRacehorseNone`, `g_WorkHeap`), or a qualified name (`Widget::Show`). A name stands when
it is an identifier of the program's code (ROOT's folders and build files, comments and strings
left out; a name in capitals, such as an environment variable's, may stand in a string). A
qualified name stands when each part is a member of the one before it: declared in its body (a
class, struct, enum or namespace, or a base of the class), or written so in the code (`A::B`).
A name found only in tests/ is the tests', not the program's: it stands on the page of the
build and the tests (build.md), and elsewhere where the page writes it as the tests' ("the test
`FirstYearByHand`", "the tests' `BusyGround`"). A path of the tree a page names (a folder of ROOT
followed by more of a path: season/main_screen_view.h, tests/support/, gamekit/secretary_thumbnails.*)
exists, as a file, a folder, the files a pattern matches or, without an ending, the files of a
program's stem. Not checked: the quoted words of a Part (text between double quotes, which may
name what the design calls a thing), names written as another's: right after "the Part's",
"Part X.Y's", or "the system's", with the names listed after it (`A`, `B` and `C`), paths below
other folders (the build's, /tmp) and paths with a part in capitals standing for any name
(database/NAME.h).

docs/decisions/design_names.txt lists the design's names, one a line after the number of the
first section that names it. Each is the code's (as above) or recorded on a page as another's
(written so whole, or as the class of a member written so, or in a Part's quoted words).

Prints every fault as PAGE:LINE: NAME: what is wrong, then a summary, and exits with 1 when there
is one.
"""
import glob
import os
import re
import sys
import tokenize

from check_message_ids import GAME_FOLDERS, strip_comments

PROGRAM_FOLDERS = ["platform", "quelmarr", "lobby", "tools", "bench", "cmake", "scripts", "data"] + GAME_FOLDERS
TEST_FOLDERS = ["tests"]
ROOT_BUILD_FILES = ["CMakeLists.txt", "Makefile"]
SOURCE_ENDINGS = (".h", ".cpp", ".c", ".inc")
BUILD_ENDINGS = (".cmake", ".py", ".sh", "CMakeLists.txt")
NAME = re.compile(r"`([A-Za-z_]\w*(?:::~?\w+)*)(?:\(\))?`")
NAME_LIST = r"(`[^`]+`(?:(?:,\s+|\s+and\s+|\s+or\s+|,\s+and\s+|\s+to\s+)`[^`]+`)*)"
# A run of names that are another's: "the Part's `A`, `B` and `C`".
OTHERS = re.compile(r"(?:[Tt]he\s+Part's|Part\s+\d+\.\d+'s|[Tt]he\s+system's)\s+" + NAME_LIST)
# A run of names that are the tests': "the test `A`", "the tests' `A` and `B`".
TESTS_OWN = re.compile(r"[Tt]he\s+(?:tests'|test's|test)\s+" + NAME_LIST)
QUOTE = re.compile(r"\"[^\"]*\"")
# A scope with a body: class, struct, union, enum or namespace, its name, its bases, its brace.
SCOPE = re.compile(r"\b(class|struct|union|enum(?:\s+class|\s+struct)?|namespace)\s+"
                   r"(?:alignas\s*\([^)]*\)\s*|\[\[[^\]]*\]\]\s*)*([A-Za-z_][\w:]*)\s*(?:final\s*)?"
                   r"(:[^;{}()]*)?\{")
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*(?:typename\s+)?([\w:]+)[^;]*;|\btypedef\s+(?:struct\s+|class\s+)?"
                   r"([\w:]+)\s+(\w+)\s*;")
TESTS_PAGE = "build.md"
DESIGN_NAMES = "design_names.txt"


def capitals(text):
    """The names in capitals in TEXT (an environment variable's, a property's)."""
    return (w for w in re.findall(r"\w+", text) if re.fullmatch(r"_*[A-Z][A-Z0-9_]+", w))


class Code:
    """The identifiers of the program and of the tests, and what each scope declares."""

    def __init__(self, root):
        self.program, self.tests = set(), set()
        self.members, self.bases, self.written = {}, {}, set()
        for folder in PROGRAM_FOLDERS + TEST_FOLDERS:
            words = self.tests if folder in TEST_FOLDERS else self.program
            for path, _, files in os.walk(os.path.join(root, folder)):
                for f in files:
                    self.read(os.path.join(path, f), words, folder == "data")
        for f in ROOT_BUILD_FILES:
            self.read(os.path.join(root, f), self.program, True)

    def read(self, full, words, whole):
        name = os.path.basename(full)
        if name.endswith(SOURCE_ENDINGS):
            strings = []
            with open(full, encoding="utf-8", errors="replace") as src:
                code = strip_comments(src.read(), strings)
            words.update(re.findall(r"\w+", code))
            words.update(capitals(" ".join(strings)))
            self.scopes(code)
        elif name.endswith(".py"):
            # A script's names, not the words of its comments and texts but names in capitals.
            with open(full, encoding="utf-8", errors="replace") as src:
                tokens = list(tokenize.generate_tokens(src.readline))
            words.update(t.string for t in tokens if t.type == tokenize.NAME)
            words.update(capitals(" ".join(t.string for t in tokens if t.type == tokenize.STRING)))
        elif (whole or name.endswith(BUILD_ENDINGS)) and os.path.isfile(full):
            with open(full, encoding="utf-8", errors="replace") as src:
                words.update(re.findall(r"\w+", src.read()))

    def scopes(self, code):
        for m in re.finditer(r"(\w+)\s*::\s*~?(\w+)", code):
            self.written.add((m.group(1), m.group(2)))
        for m in ALIAS.finditer(code):
            alias, target = (m.group(1), m.group(2)) if m.group(1) else (m.group(4), m.group(3))
            self.bases.setdefault(alias, set()).add(target.split("::")[-1])
        for m in SCOPE.finditer(code):
            kind, name = m.group(1), m.group(2).split("::")[-1]
            body = self.top_level(code, m.end())
            self.members.setdefault(name, set()).update(re.findall(r"\w+", body) + [name])
            if m.group(3) and not kind.startswith("enum"):
                for base in re.findall(r"([\w:]+)\s*(?:<[^,]*>)?\s*(?:,|$)", m.group(3)[1:].strip()):
                    self.bases.setdefault(name, set()).add(base.split("::")[-1])

    @staticmethod
    def top_level(code, start):
        """The text of the body opening before START at its own level: the bodies within it left
        out, but for a plain enum's, whose names are the scope's too."""
        kept, depth, last, keep_inner = [], 0, start, False
        for brace in re.finditer(r"[{}]", code[start:]):
            at = start + brace.end() - 1
            if brace.group(0) == "{":
                if depth == 0:
                    kept.append(code[last:at])
                    statement = re.split(r"[;{}]", code[last:at])[-1]
                    keep_inner = re.search(r"\benum\b(?!\s+(?:class|struct)\b)", statement) is not None
                    last = at + 1
                depth += 1
            else:
                if depth == 0:
                    kept.append(code[last:at])
                    return " ".join(kept)
                depth -= 1
                if depth == 0:
                    if keep_inner:
                        kept.append(code[last:at])
                    last = at + 1
        return " ".join(kept)

    def is_member(self, scope, name, seen=None):
        if (scope, name) in self.written or name in self.members.get(scope, ()):
            return True
        seen = seen or set()
        seen.add(scope)
        return any(self.is_member(b, name, seen) for b in self.bases.get(scope, ()) if b not in seen)

    def fault(self, name, tests_allowed):
        """What is wrong with NAME as a name of the code, or None."""
        parts = [p.lstrip("~") for p in name.split("::")]
        for p in parts:
            if p not in self.program:
                if p not in self.tests:
                    return "not in the code"
                if not tests_allowed:
                    return "only in the tests"
        for scope, member in zip(parts, parts[1:]):
            if not self.is_member(scope, member):
                return "%s is no member of %s" % (member, scope)
        return None


def looks_like_code(name):
    parts = name.split("::")
    if len(parts) > 1:
        return True
    n = parts[0]
    return bool(re.search(r"[A-Z]", n[1:])) or re.match(r"k[A-Z0-9]|g_", n) is not None


def blank(m):
    return re.sub(r"[^\n]", " ", m.group(0))


def names_of(text):
    """(line, name, the tests' or not) of every name of the code a page gives as its own."""
    # Quotes may run over a line end: blank them whole, lines kept in place.
    text = QUOTE.sub(blank, text)
    text = OTHERS.sub(blank, text)
    tests_own = set()
    for m in TESTS_OWN.finditer(text):
        tests_own.update(re.findall(r"`([^`]+?)(?:\(\))?`", m.group(1)))
    for number, line in enumerate(text.split("\n"), 1):
        for m in NAME.finditer(line):
            if looks_like_code(m.group(1)):
                yield number, m.group(1), m.group(1) in tests_own


def others_of(text):
    """Every name a page writes as another's, the names in a Part's quoted words among them."""
    names = set()
    for m in QUOTE.finditer(text):
        names.update(re.findall(r"`([^`]+?)(?:\(\))?`", m.group(0)))
    for m in OTHERS.finditer(QUOTE.sub(blank, text)):
        names.update(re.findall(r"`([^`]+?)(?:\(\))?`", m.group(1)))
    return names


def paths_of(text, folders):
    """(line, path) of every path of the tree a page names, links' targets left to the links'
    check."""
    text = re.sub(r"\]\([^)\n]*\)", "]", text)
    start = re.compile(r"(?<![\w/.~<>-])((?:%s)/[\w./*-]*)" % "|".join(map(re.escape, folders)))
    for number, line in enumerate(text.split("\n"), 1):
        for m in start.finditer(line):
            path = re.sub(r"\*\*$", "", m.group(1)).rstrip(".,:;")
            if not any(re.fullmatch(r"[A-Z][A-Z_]*(\.\w+)?", part) for part in path.split("/")):
                yield number, path


def path_exists(root, path):
    full = os.path.join(root, path)
    if "*" in path:
        return bool(glob.glob(full))
    return os.path.exists(full) or bool(glob.glob(glob.escape(full) + ".*"))


def main():
    root = sys.argv[1]
    folder = os.path.join(root, "docs", "decisions")
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".md")) if os.path.isdir(folder) else []
    code = Code(root)
    folders = [f for f in PROGRAM_FOLDERS + TEST_FOLDERS + ["docs"] if os.path.isdir(os.path.join(root, f))]
    names = paths = faults = 0
    others = set()
    for page in pages:
        with open(os.path.join(folder, page), encoding="utf-8") as f:
            text = f.read()
        others |= others_of(text)
        for number, name, tests_own in names_of(text):
            names += 1
            fault = code.fault(name, tests_own or page == TESTS_PAGE)
            if fault:
                faults += 1
                print("docs/decisions/%s:%d: %s: %s" % (page, number, name, fault))
        for number, path in paths_of(text, folders):
            paths += 1
            if not path_exists(root, path):
                faults += 1
                print("docs/decisions/%s:%d: %s: no such file" % (page, number, path))
    print("%d names and %d paths in %d pages, %d wrong" % (names, paths, len(pages), faults))

    listed = os.path.join(folder, DESIGN_NAMES)
    if os.path.isfile(listed):
        in_code = recorded = neither = 0
        # A class is recorded with a member written as another's.
        others |= {o.split("::")[0] for o in others if "::" in o}
        with open(listed, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                section, name = line.split()
                fault = code.fault(name, False)
                if fault is None:
                    in_code += 1
                elif name in others:
                    recorded += 1
                else:
                    neither += 1
                    print("docs/decisions/%s:%d: %s (%s): %s, and no page writes it as another's"
                          % (DESIGN_NAMES, number, name, section, fault))
        faults += neither
        print("%d names of the design: %d in the code, %d recorded on pages, %d neither"
              % (in_code + recorded + neither, in_code, recorded, neither))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
