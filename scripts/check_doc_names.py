#!/usr/bin/env python3
"""Checks that every name of the code the decisions pages name is still in the code.

    check_doc_names.py ROOT

A page of docs/decisions/ states the rules of a folder's code by the names of its functions,
classes, constants and files; a rule whose name no longer exists tells the next reader of code
that is gone. The names checked are the code spans of the pages that look like names of code: a
word with a capital after its first letter (`GetHorseAge`, `RaceInfoWindow`), one beginning with
k or g_ (`kRacehorseNone`, `g_WorkHeap`), or a qualified name (`Widget::Show`, each part checked).
A name stands when it is an identifier of the code of ROOT's folders (comments and strings left
out). Not checked: the quoted words of a Part (text between double quotes, which may name what the
design calls a thing), and names written as another's: right after "the Part's", "Part X.Y's",
or "the system's", with the names listed after it (`A`, `B` and `C`).
Prints every name that is not in the code as PAGE:LINE: NAME: not in the code, then a summary, and
exits with 1 when there is one.
"""
import os
import re
import sys

from check_message_ids import GAME_FOLDERS, strip_comments

CODE_FOLDERS = ["platform", "quelmarr", "lobby", "tools", "tests", "bench"] + GAME_FOLDERS
SOURCE_ENDINGS = (".h", ".cpp", ".c", ".inc")
BUILD_ENDINGS = (".cmake", ".py", ".sh", "CMakeLists.txt")
NAME = re.compile(r"`([A-Za-z_]\w*(?:::~?\w+)*)(?:\(\))?`")
# A run of names that are another's: "the Part's `A`, `B` and `C`".
OTHERS = re.compile(r"(?:[Tt]he\s+Part's|Part\s+\d+\.\d+'s|[Tt]he\s+system's)\s+"
                    r"(`[^`]+`(?:(?:,\s+|\s+and\s+|\s+or\s+|,\s+and\s+)`[^`]+`)*)")
QUOTE = re.compile(r"\"[^\"]*\"")


def code_words(root):
    words = set()
    for folder in CODE_FOLDERS + ["cmake", "scripts", "data"]:
        for path, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                full = os.path.join(path, f)
                if f.endswith(SOURCE_ENDINGS):
                    with open(full, encoding="utf-8", errors="replace") as src:
                        words.update(re.findall(r"\w+", strip_comments(src.read())))
                elif f.endswith(BUILD_ENDINGS) or folder == "data":
                    with open(full, encoding="utf-8", errors="replace") as src:
                        words.update(re.findall(r"\w+", src.read()))
    return words


def looks_like_code(name):
    parts = name.split("::")
    if len(parts) > 1:
        return True
    n = parts[0]
    return bool(re.search(r"[A-Z]", n[1:])) or re.match(r"k[A-Z0-9]|g_", n) is not None


def names_of(text):
    """(line, name) of every name of the code a page gives as its own."""
    # Quotes may run over a line end: blank them whole, lines kept in place.
    text = QUOTE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    text = OTHERS.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for number, line in enumerate(text.split("\n"), 1):
        for m in NAME.finditer(line):
            if looks_like_code(m.group(1)):
                yield number, m.group(1)


def main():
    root = sys.argv[1]
    folder = os.path.join(root, "docs", "decisions")
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".md")) if os.path.isdir(folder) else []
    words = code_words(root)
    checked = missing = 0
    for page in pages:
        with open(os.path.join(folder, page), encoding="utf-8") as f:
            for number, name in names_of(f.read()):
                checked += 1
                if not all(part.lstrip("~") in words for part in name.split("::")):
                    missing += 1
                    print("docs/decisions/%s:%d: %s: not in the code" % (page, number, name))
    print("%d names in %d pages, %d not in the code" % (checked, len(pages), missing))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
