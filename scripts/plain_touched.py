#!/usr/bin/env python3
"""Compiles, as `make plain` does, only the C++ files a change touches.

    plain_touched.py BUILD_DIR [BASE] [JOBS]

BUILD_DIR is a plain build (no precompiled headers, no unity batches) configured with
CMAKE_EXPORT_COMPILE_COMMANDS; BASE is the commit the change starts from (origin/main, or main
when there is no origin). The files touched are those that differ between the merge base of BASE
and HEAD and the working tree, and the new files git does not ignore.

A touched source is compiled by the build's own rule (its object in BUILD_DIR, every object the
build makes of it). A touched header is compiled on its own, with the options of a source that
includes it: a name it uses and does not include fails there. A touched header that no longer
includes a file it included at the base, and a touched fragment (.inc, which is no unit of its
own), have every source that includes them, directly or through other headers, compiled: those
are the files that may have leaned on what the header dropped, and the units the fragment is in.
Prints what it compiles and every failure, and ends with 1 when a file fails.
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SOURCE_ENDINGS = (".cpp", ".c", ".cc")
HEADER_ENDINGS = (".h", ".hpp")
FRAGMENT_ENDINGS = (".inc",)


def git(root, *args, check=True):
    run = subprocess.run(["git", "-C", root] + list(args), capture_output=True, text=True)
    if check and run.returncode != 0:
        sys.exit("plain_touched: git %s: %s" % (" ".join(args), run.stderr.strip()))
    return run.stdout


def default_base(root):
    for ref in ("origin/main", "main"):
        if subprocess.run(["git", "-C", root, "rev-parse", "--verify", "--quiet", ref + "^{commit}"],
                          capture_output=True).returncode == 0:
            return ref
    sys.exit("plain_touched: neither origin/main nor main exists; name the base")


def touched_files(root, merge_base):
    changed = git(root, "diff", "--name-only", "--diff-filter=d", merge_base).split("\n")
    new = git(root, "ls-files", "--others", "--exclude-standard").split("\n")
    return sorted({f for f in changed + new if f})


def includes_in(root, path, text):
    """What TEXT (the file PATH) includes: a file of the tree by its path, another as <name>."""
    found = []
    for quote, name in re.findall(r'^\s*#\s*include\s*([<"])([^">]+)[">]', text, re.M):
        # A quoted include is looked for beside the file, then from the top of the tree.
        for candidate in ((os.path.join(os.path.dirname(path), name), name) if quote == '"' else ()):
            candidate = os.path.normpath(candidate)
            if os.path.isfile(os.path.join(root, candidate)):
                found.append(candidate)
                break
        else:
            found.append("<%s>" % name)
    return found


def include_graph(root):
    """Each file of the tree -> what it includes."""
    graph = {}
    listed = git(root, "ls-files", "--cached", "--others", "--exclude-standard").split("\n")
    for f in listed:
        if f.endswith(SOURCE_ENDINGS + HEADER_ENDINGS + FRAGMENT_ENDINGS) and \
                os.path.isfile(os.path.join(root, f)):
            with open(os.path.join(root, f), encoding="utf-8", errors="replace") as src:
                graph[f] = includes_in(root, f, src.read())
    return graph


def lost_an_include(root, graph, merge_base, header):
    """Whether HEADER no longer brings in, directly or through others, a file it included at the
    base: what its includers may have leaned on."""
    before = includes_in(root, header, git(root, "show", "%s:%s" % (merge_base, header), check=False))
    return bool(set(before) - reached(graph, [header]))


def reached(graph, files):
    found, todo = set(), list(files)
    while todo:
        for f in graph.get(todo.pop(), ()):
            if f not in found:
                found.add(f)
                todo.append(f)
    return found


def includers(graph, files):
    """Every file that includes one of FILES, directly or through others, in a stable order."""
    by_included = {}
    for f, included in graph.items():
        for i in included:
            by_included.setdefault(i, []).append(f)
    return sorted(reached(by_included, files))


def order_target(obj):
    """The phony target that makes what OBJ's compile needs first (generated headers)."""
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", obj)
    return "cmake_object_order_depends_target_" + m.group(1) if m else None


def header_command(entry, header, root):
    """ENTRY's compile, made to compile a one-line file that includes HEADER and nothing else."""
    args = shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-MD", "-MMD") and os.path.abspath(os.path.join(entry["directory"], a)) != \
                os.path.abspath(os.path.join(entry["directory"], entry["file"])):
            out.append(a)
    return out + ["-fsyntax-only", "-x", "c++", "-"], '#include "%s"\n' % header


def main():
    build = os.path.abspath(sys.argv[1])
    root = os.path.abspath(git(os.path.dirname(os.path.abspath(__file__)), "rev-parse",
                               "--show-toplevel").strip())
    base = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else default_base(root)
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else 3
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    objects, entry_of = {}, {}
    for e in entries:
        path = os.path.relpath(os.path.abspath(os.path.join(e["directory"], e["file"])), root)
        out = e.get("output") or re.search(r"(?:^|\s)-o\s+(\S+)", e["command"]).group(1)
        objects.setdefault(path, []).append(
            os.path.relpath(os.path.abspath(os.path.join(e["directory"], out)), build))
        entry_of.setdefault(path, e)

    merge_base = git(root, "merge-base", base, "HEAD").strip()
    touched = touched_files(root, merge_base)
    graph = include_graph(root)
    sources = {f for f in touched if f in objects}
    headers = [f for f in touched if f.endswith(HEADER_ENDINGS) and f not in objects]
    dropping = [h for h in headers if lost_an_include(root, graph, merge_base, h)]
    dropping += [f for f in touched if f.endswith(FRAGMENT_ENDINGS) and f not in objects]
    leaning = {f for f in includers(graph, dropping) if f in objects} - sources
    # A header is compiled with the options of the first source that includes it; one that no
    # source of the build includes is no part of `make plain`.
    alone = []
    for h in headers:
        user = next((f for f in includers(graph, [h]) if f in entry_of), None)
        if user:
            alone.append((h, entry_of[user], objects[user][0]))
    print("plain_touched: %d files touched since %s (%s): %d sources; %d headers compiled alone; "
          "%d sources that include the %d headers that dropped an include and fragments"
          % (len(touched), base, merge_base[:8], len(sources), len(alone), len(leaning),
             len(dropping)), flush=True)

    targets = sorted({o for f in sources | leaning for o in objects[f]})
    targets += sorted({t for _, _, obj in alone for t in [order_target(obj)] if t})
    failed = []
    if targets:
        # Every failure, not only the first; ninja's own lines name each failed file and its errors.
        if subprocess.run(["ninja", "-C", build, "-k", "0", "-j", str(jobs)] + targets).returncode:
            failed.append("a source")

    def compile_alone(item):
        header, entry, _ = item
        command, text = header_command(entry, header, root)
        run = subprocess.run(command, input=text, cwd=entry["directory"], capture_output=True,
                             text=True)
        return header, run.returncode, run.stderr

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for header, code, errors in pool.map(compile_alone, alone):
            if code:
                failed.append(header)
                print("FAILED: %s on its own\n%s" % (header, errors), end="", flush=True)
    if failed:
        print("plain_touched: a touched file does not compile on its own (FAILED above); "
              "include what it uses")
        return 1
    print("plain_touched: %d sources and %d headers compile on their own"
          % (len(sources | leaning), len(alone)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
