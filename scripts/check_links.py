#!/usr/bin/env python3
"""Checks that every relative link in README.md and the pages under docs/ resolves.

    check_links.py ROOT

A link to a file must name a file or folder that is there; a link with #anchor must name a heading
of the Markdown file it points to (or of its own file, for a bare #anchor), as the repository's
web view makes anchors of headings. Links with a scheme (https:, mailto:) are not followed.
Prints each broken link as FILE:LINE: TARGET: REASON and exits with 1 when there is one.
"""
import os
import re
import sys
import unicodedata

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
HEADING = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)[ \t]*#*[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target) or ![alt](target "title"); the text may hold one level of brackets.
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HTML_ANCHOR = re.compile(r"<a\s+(?:name|id)=\"([^\"]+)\"")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def lines_outside_code(text):
    """The file's lines with their numbers, fenced blocks left out and code spans blanked."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        m = FENCE.match(line)
        if fence:
            if m and m.group(1)[0] == fence[0] and len(m.group(1)) >= len(fence):
                fence = None
            continue
        if m:
            fence = m.group(1)
            continue
        yield number, line


def slug(heading):
    """The anchor the web view gives a heading: its text, lower case, punctuation dropped."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link keeps its text
    text = re.sub(r"<[^>]+>", "", text)
    text = text.replace("`", "").replace("*", "")
    kept = []
    for ch in text.lower():
        if ch in " -" or ch == "_" or unicodedata.category(ch)[0] in "LMN":
            kept.append(ch)
    return "".join(kept).replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        seen = {}
        found = set()
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for _, line in lines_outside_code(text):
            found.update(HTML_ANCHOR.findall(line))
            m = HEADING.match(line)
            if not m:
                continue
            base = slug(m.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        cache[path] = found
    return cache[path]


def links(text):
    for number, line in lines_outside_code(text):
        plain = CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)
        for m in INLINE_LINK.finditer(plain):
            yield number, m.group(1)
        m = REFERENCE.match(plain)
        if m:
            yield number, m.group(1)


def check(root):
    pages = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        for folder, _, names in sorted(os.walk(docs)):
            pages += sorted(os.path.join(folder, n) for n in names if n.endswith(".md"))
    broken = []
    count = 0
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for number, target in links(text):
            if not target or SCHEME.match(target):
                continue
            count += 1
            where = f"{os.path.relpath(page, root)}:{number}: {target}"
            path, _, anchor = target.partition("#")
            full = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(full):
                broken.append(f"{where}: no such file")
            elif anchor:
                if not full.endswith(".md") or os.path.isdir(full):
                    broken.append(f"{where}: an anchor into a file that is not Markdown")
                elif anchor not in anchors(full):
                    broken.append(f"{where}: no heading with that anchor")
    return pages, count, broken


def main():
    if len(sys.argv) != 2:
        print("usage: check_links.py ROOT", file=sys.stderr)
        return 2
    pages, count, broken = check(sys.argv[1])
    for line in broken:
        print(line)
    print(f"{count} relative links in {len(pages)} pages, {len(broken)} broken")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
