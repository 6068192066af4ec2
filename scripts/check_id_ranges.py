#!/usr/bin/env python3
"""Refuses racehorse id ranges spelt as bare numbers: 2900, 4500 and 10000 have one name each.

    check_id_ranges.py ROOT

The racehorse ids fall into ranges that many rules tell apart: the detailed home-bred horses below
2900, the light records from 4500, no racehorse at 10000 (database/storage/racehorse_ids.h names
them, with the other ranges' first ids). A rule that compares an id with the bare number, or a file
that keeps its own constant equal to it, leaves the reader to guess which range it means and hides
the rule from a search for the name. So this script refuses, outside racehorse_ids.h:

- a bare 2900, 4500 or 10000 (with or without a suffix) on either side of a comparison (<, <=, >,
  >=, ==, !=), whatever it means: a price, a reputation or a count that happens to equal one of
  them takes a name of its own (kManPerOku, kReputedFrom), which also tells it apart from an id;
- a constant whose whole value is one of them and whose name speaks of horses, ids, their ranges
  or ends (a word of ID_WORDS in it, as kHomeHorses, kNoHorse, kFadingIdEnd): it is a second name
  for the range. One whose name says something more specific than the range may stay, defined
  from the shared name (`kQuotaRangeEnd = kRacehorseLightFirst`).

It reads the C++ sources of the game's folders under ROOT (those of check_message_ids.py), the
platform, the library, the lobby server, the data builder (tools/), the benchmarks (bench/) and
the tests (tests/, not their fixtures), comments and strings left out; the data tables' sources (data/) are not code. Prints
each place as FILE:LINE: WHAT and exits with 1 when there is one.
"""
import os
import re
import sys

from check_message_ids import GAME_FOLDERS, source_files, strip_comments

FOLDERS = ["platform", "quelmarr", "lobby"] + GAME_FOLDERS + ["tools", "tests", "bench"]
SKIPPED = {os.path.join("tests", "fixtures")}
NAMES_FILE = os.path.join("database", "storage", "racehorse_ids.h")
NUMBER = re.compile(r"(?<![\w.'])(2900|4500|10000)[uUlL]*(?![\w.'])")
# A comparison ending just before a number, and one starting just after it; shifts (<<, >>, <<=,
# >>=), the three-way comparison and an arrow are none.
BEFORE = re.compile(r"(?:(?<![<>])(?:<=|>=)|==|!=|(?<![<>=])<|(?<![<>=-])>)\s*$")
AFTER = re.compile(r"^\s*(?:(?:<=|>=)(?!>)|==|!=|<(?![<=])|>(?![>=]))")
CONSTANT = re.compile(
    r"\b(?:constexpr|const)\b[^;{}()=]*?\b(\w+)\s*(?:=\s*%s\s*;|\{\s*%s\s*\}\s*;)" % ((NUMBER.pattern,) * 2))
ID_WORDS = {"horse", "horses", "racehorse", "racehorses", "runner", "runners", "entrant", "entrants",
            "candidate", "candidates", "id", "ids", "home", "domestic", "detailed", "light", "overseas",
            "regional", "listed", "list", "range", "pool", "none", "no", "end", "first", "capacity", "cap"}


def words(name):
    return {w.lower() for w in re.findall(r"[A-Z]?[a-z]+|[A-Z]+(?![a-z])", name)}


def raw_ids(path, text):
    text = strip_comments(text)
    line = lambda offset: text.count("\n", 0, offset) + 1
    found = []
    for m in NUMBER.finditer(text):
        start = text.rfind("\n", 0, m.start()) + 1
        if BEFORE.search(text, start, m.start()) or AFTER.match(text[m.end():m.end() + 4]):
            found.append((line(m.start()), "bare %s in a comparison" % m.group(1)))
    for m in CONSTANT.finditer(text):
        if words(m.group(1)) & ID_WORDS:
            value = m.group(2) or m.group(3)
            found.append((line(m.start(1)), "%s = %s: a second name for a racehorse id bound" % (m.group(1), value)))
    return [(path, n, what) for n, what in sorted(set(found))]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    found, files = [], 0
    for path, text in source_files(argv[1], FOLDERS, SKIPPED):
        if path != NAMES_FILE:
            found += raw_ids(path, text)
            files += 1
    for path, line, what in found:
        print("%s:%d: %s" % (path, line, what))
    print("%d files, %d bare racehorse id bounds" % (files, len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
