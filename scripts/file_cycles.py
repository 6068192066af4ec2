#!/usr/bin/env python3
"""Prints the circles of files that call or include each other.

A node is a source file without its extension (a .cpp and its .h are one node). A edge runs
from A to B when A includes B's header, or when A's object file leaves a symbol undefined that
B's object file defines. The strongly connected components of that graph are the circles: inside
one, every file reaches every other, so none of them can be changed or understood alone.

Without a build folder the calls are read from the sources in a few seconds (ctags): a file that
names a step an included header declares, defined in a file of another node, has an edge to that
node; a member counts when named with its class. `make test` runs it so. It finds the circles the
objects show, less a few edges through same-named members and globals.

With a build folder the object files must be one per source file, so read a build configured with
-DRZQQV_UNITY=OFF, e.g.
  cmake -S . -B build/cycles -G Ninja -DRZQQV_UNITY=OFF -DRZQQV_TESTS=OFF -DRZQQV_SDL=OFF \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0"
  cmake --build build/cycles -j3 --target rzqqv_game
  scripts/file_cycles.py build/cycles
Options: --min N shows components of N files or more (default 2); --folder F only those holding
a file of folder F; --edges shows, for each component, the edges inside it; --ceiling FILE fails
(exit 1) when the largest circle has more files than the number in FILE (`make test` runs it so);
--make JOBS configures the build folder as above when it has no build yet, and builds it first
(some minutes on two cores with an empty compiler cache).
"""
import argparse
import os
import re
import subprocess
import sys

GAME_FOLDERS = ("framework", "database", "media", "gamekit", "info", "honours", "events", "race",
                "breeding", "season", "raceday", "magazine", "editors", "customrace", "versus",
                "game", "platform", "quelmarr")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_EXT = (".cpp", ".cc", ".c", ".h", ".hpp")


def node_of(path):
    return os.path.splitext(path)[0]


def source_files(root):
    for folder in GAME_FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, _, names in os.walk(top):
            for name in names:
                if name.endswith(SOURCE_EXT):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def object_files(build):
    """(source path relative to the checkout, object path) for every object of a game folder."""
    for dirpath, _, names in os.walk(build):
        if ".dir" not in dirpath:
            continue
        for name in names:
            if not name.endswith(".o"):
                continue
            full = os.path.join(dirpath, name)
            inner = full.split(".dir" + os.sep, 1)[1]
            src = inner[:-2]
            if src.split(os.sep, 1)[0] in GAME_FOLDERS and src.endswith(SOURCE_EXT):
                yield src, full


def symbols(obj):
    out = subprocess.run(["nm", "-P", obj], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in "TDBRC":  # strong definitions; inline and template copies are weak
            defined.add(name)
    return defined, undefined


TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
COMMENT_OR_STRING = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def tag_lines(root, paths):
    """ctags' (name, path, kind, scope) for the functions, prototypes and variables of the files."""
    out = subprocess.run(["ctags", "-f", "-", "--languages=C++", "--langmap=C++:+.h", "--kinds-C++=fpvx",
                          "--fields=+Ks", "--extras=-q", "-L", "-"], cwd=root, input="\n".join(paths),
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        cols = line.split("\t")
        if len(cols) < 4:
            continue
        kind = next((c for c in cols[3:] if c in ("function", "prototype", "variable", "externvar")), None)
        scope = next((c for c in cols[3:] if c.startswith(("class:", "struct:", "namespace:"))), "")
        if kind and "__anon" not in scope:
            yield cols[0], cols[1], kind, scope


def uses(code, tokens, name, scope):
    """Whether code that names `name` calls the step of that scope: a free function by its name; a
    member by Class::name, or by .name( / ->name( in a file that names the class (members of other
    classes share names such as Paint, so a bare name does not tie a file to one class's file)."""
    if not scope.startswith(("class:", "struct:")):
        return True
    cls = scope.split(":", 1)[1].split("::")[-1]
    if cls + "::" + name in code:
        return True
    return cls in tokens and re.search(r"(?:\.|->)" + name + r"\s*\(", code) is not None


def build_graph_from_sources(root):
    """The same circles without a build: an include is an edge, and so is a call to a step an
    included header declares when a file of another node defines it (what the linker would tie)."""
    nodes, edges, texts = set(), {}, {}

    def add(a, b, why):
        if a != b:
            edges.setdefault(a, {}).setdefault(b, why)

    paths = sorted(source_files(root))
    for path in paths:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            texts[path] = f.read()
        nodes.add(node_of(path))
    declared, defined = {}, {}
    for name, path, kind, scope in tag_lines(root, paths):
        if kind in ("prototype", "externvar") and path.endswith((".h", ".hpp")):
            declared.setdefault(path, set()).add((name, scope))
        elif kind in ("function", "variable") and not path.endswith((".h", ".hpp")):
            defined.setdefault((name, scope), set()).add(node_of(path))
    for path, text in texts.items():
        node = node_of(path)
        tokens = None
        for inc in INCLUDE.findall(text):
            if not (os.path.exists(os.path.join(root, inc)) and inc.split("/", 1)[0] in GAME_FOLDERS):
                continue
            add(node, node_of(inc), "include")
            for name, scope in declared.get(inc, ()):
                owners = defined.get((name, scope), ())
                if len(owners) != 1 or node_of(inc) in owners:
                    continue
                if tokens is None:
                    code = COMMENT_OR_STRING.sub(" ", text)
                    tokens = set(TOKEN.findall(code))
                if name in tokens and uses(code, tokens, name, scope):
                    add(node, next(iter(owners)), "call")
    return nodes, edges


def build_graph(root, build):
    nodes = set()
    edges = {}

    def add(a, b, why):
        if a != b:
            edges.setdefault(a, {}).setdefault(b, why)

    for path in source_files(root):
        node = node_of(path)
        nodes.add(node)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc in INCLUDE.findall(text):
            target = node_of(inc)
            if os.path.exists(os.path.join(root, inc)) and inc.split("/", 1)[0] in GAME_FOLDERS:
                add(node, target, "include")
    owner = {}
    wanted = {}
    for src, obj in object_files(build):
        node = node_of(src)
        defined, undefined = symbols(obj)
        for name in defined:
            owner.setdefault(name, node)
        wanted[node] = undefined
    for node, names in wanted.items():
        for name in names:
            if name in owner:
                add(node, owner[name], "call")
    return nodes, edges


def components(nodes, edges):
    """Tarjan's algorithm, written without recursion."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in nodes:
                    continue
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges.get(nxt, {})))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    comp.append(top)
                    if top == node:
                        break
                result.append(sorted(comp))
    return result


def make(root, build, jobs):
    """Configures (once) and builds the game's libraries one object per source file."""
    if not os.path.exists(os.path.join(build, "build.ninja")):
        subprocess.run(["cmake", "-S", root, "-B", build, "-G", "Ninja", "-DRZQQV_UNITY=OFF",
                        "-DRZQQV_TESTS=OFF", "-DRZQQV_SDL=OFF", "-DCMAKE_BUILD_TYPE=Debug",
                        "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0", "-DCMAKE_C_FLAGS_DEBUG=-O0 -g0"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(jobs), "--target", "rzqqv_game"],
                   check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", help="a build folder configured with -DRZQQV_UNITY=OFF; "
                        "without one the calls are read from the sources")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--min", type=int, default=2)
    parser.add_argument("--folder")
    parser.add_argument("--edges", action="store_true")
    parser.add_argument("--ceiling", help="a file whose one number is the largest circle allowed")
    parser.add_argument("--make", type=int, metavar="JOBS")
    args = parser.parse_args()

    if args.make and args.build:
        make(args.root, args.build, args.make)

    if args.build:
        nodes, edges = build_graph(args.root, args.build)
    else:
        nodes, edges = build_graph_from_sources(args.root)
    every = components(nodes, edges)
    comps = [c for c in every if len(c) >= args.min]
    if args.folder:
        comps = [c for c in comps if any(n.startswith(args.folder + "/") for n in c)]
    comps.sort(key=len, reverse=True)
    print(f"{len(nodes)} files, {sum(len(v) for v in edges.values())} edges; "
          f"{len(comps)} circle(s) of {args.min} files or more")
    for comp in comps:
        print(f"\n{len(comp)} files: " + " ".join(comp))
        if args.edges:
            members = set(comp)
            for a in comp:
                for b, why in sorted(edges.get(a, {}).items()):
                    if b in members:
                        print(f"  {a} -> {b} ({why})")
    if args.ceiling:
        return check_ceiling(args.ceiling, max((len(c) for c in every), default=1))
    return 0


def read_ceiling(path):
    """The one number of the file; lines starting with # are comments."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                return int(line)
    raise ValueError(f"{path}: no number")


def check_ceiling(path, largest):
    ceiling = read_ceiling(path)
    if largest > ceiling:
        print(f"\nThe largest circle has {largest} files, more than the ceiling of {ceiling} in {path}: "
              "cut it (move the step that calls back up a layer) rather than raise the ceiling.")
        return 1
    print(f"\nLargest circle {largest} files, ceiling {ceiling}.")
    if largest < ceiling:
        print(f"Lower the ceiling in {path} to {largest}.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
