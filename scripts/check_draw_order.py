#!/usr/bin/env python3
"""Refuses random draws whose order the language leaves open.

    check_draw_order.py ROOT

The game draws its random numbers in the order its rules are written, so that the same seed and
input give the same bytes with every compiler. C++ fixes no order among the arguments of one call,
nor between the operands of most operators: two draws there may come out either way. This script
reads the C++ sources of the game's folders under ROOT (the layers of ROOT/cmake/Layers.cmake, and
tools/) and names every expression that makes two draws in such places.

A draw is a call of a function that reaches the generator: one whose body names the generator's
state (random_detail::g_State or g_BelowSource) or calls such a function. A call names a function
only by its name: a name defined in the caller's own file (or its header or source beside it) means
the functions of that name there, any other the functions of that name in the whole tree, and it
draws when all of them do (a method name shared by classes that draw and classes that do not is
no draw, nor is a function defined outside the tree).

Ordered places are not refused: the operands of && || , ?: and of assignments, shifts and
subscripts (ordered since C++17), a callee before its arguments, the items of a braced list,
separate statements, and a lambda's body, which runs when it is called.

Prints each place as FILE:LINE: WHAT and exits with 1 when there is one.
"""
import os
import re
import sys

# Comments, string and character literals and preprocessor lines, blanked before the tokens are
# read (their newlines kept, so that a token's offset gives its line).
BLANK = re.compile(
    r"""(?=[/"'\#RuUL])
        (?: //[^\n]*
          | /\*.*?\*/
          | (?:u8|u|U|L)?R"(?P<delim>[^()\\ \n]{0,16})\(.*?\)(?P=delim)"
          | (?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"
          | (?<!\w)'(?:[^'\\\n]|\\.)*'
          | \#[^\n]*(?:\\\n[^\n]*)* )""",
    re.VERBOSE | re.DOTALL,
)
TOKEN = re.compile(
    r"""[A-Za-z_]\w*|\.?\d(?:[\w.']|[eEpP][+-])*|"[^"]*"|'[^']*'
      |<=>|<<=|>>=|->\*|\.\.\.|::|->|<<|>>|<=|>=|==|!=|&&|\|\||\+\+|--|[-+*/%&|^]=|\.\*|\S""",
    re.VERBOSE,
)

STATE_NAMES = {"g_State", "g_BelowSource", "state_"}
# Words before a parenthesis that make it no call.
NOT_CALLS = {"if", "while", "for", "switch", "return", "sizeof", "alignof", "decltype", "catch", "case",
             "throw", "co_return", "co_await", "co_yield", "noexcept", "typeid", "alignas", "static_assert",
             "requires", "operator", "delete", "else", "do"}
# Words that end an operand, for telling a binary & * + - from a unary one.
VALUE_WORDS = {"this", "true", "false", "nullptr"}
KEYWORDS = NOT_CALLS | {"const", "constexpr", "static", "inline", "virtual", "override", "final", "mutable",
                        "volatile", "unsigned", "signed", "struct", "class", "enum", "union", "namespace",
                        "template", "typename", "using", "auto", "new", "public", "private", "protected",
                        "friend", "extern", "goto", "break", "continue", "default", "try", "consteval",
                        "constinit", "thread_local", "register", "typedef", "void", "bool", "char", "int",
                        "long", "short", "float", "double", "explicit"}
CONTROL = {"if", "while", "for", "switch", "catch"}
STATEMENT_WORDS = {"else", "do", "try", "return", "case"}
DECLARATION_HEADS = {"namespace", "struct", "class", "union", "enum", "extern"}
BODY_WORDS = {"mutable", "noexcept", "const", "else", "do", "try", "override", "final"}
ORDERED_LOW = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "?", ":", "||", "&&"}
UNORDERED_MID = {"|", "^", "&", "==", "!=", "<", ">", "<=", ">=", "<=>"}
SHIFTS = {"<<", ">>"}
UNORDERED_HIGH = {"+", "-", "*", "/", "%", ".*", "->*"}
SIGNS = {"&", "*", "+", "-"}
BINARY = ORDERED_LOW | UNORDERED_MID | SHIFTS | UNORDERED_HIGH
TEMPLATE_INNER = {"::", ",", "*", "&", "&&", "...", "+", "-", "/", "%", "<", ">", ">>"}
TEMPLATE_AFTER = {">", ">>", ",", ";", "&", "*", "...", "&&", "=", ":", "::"}
OPENING = {"(", "[", "{"}
CLOSING = {")": "(", "]": "[", "}": "{"}


class Group:
    """A bracketed part of a file: its opening bracket, the index of that token, and its items,
    each a token's index (an int) or a Group."""
    __slots__ = ("open", "at", "items", "calls", "state", "any", "level")

    def __init__(self, open_, at):
        self.open = open_
        self.at = at
        self.items = []
        self.calls = []      # the names called at this level
        self.state = False   # names the generator's state at this level
        self.any = None      # a draw anywhere inside (lambda bodies too)
        self.level = None    # a draw that runs where the group stands (lambda bodies left out)


class Source:
    """One file: its path, its tokens and its top group."""

    def __init__(self, path, text):
        self.path = path
        self.unit = os.path.splitext(path)[0]
        self.text = text
        self.cleaned = BLANK.sub(_blank, text)
        self.toks = TOKEN.findall(self.cleaned)
        self.top = self.parse()

    def parse(self):
        toks = self.toks
        top = Group("", -1)
        stack = [top]
        g = top
        for i, s in enumerate(toks):
            if s in OPENING:
                if s == "(":
                    name = called_name(toks, g.items, len(g.items))
                    if name is not None:
                        g.calls.append(name)
                child = Group(s, i)
                g.items.append(child)
                stack.append(child)
                g = child
            elif s in CLOSING:
                if len(stack) > 1 and g.open == CLOSING[s]:
                    stack.pop()
                    g = stack[-1]
            else:
                if s in STATE_NAMES:
                    g.state = True
                g.items.append(i)
        return top

    def line_of(self, index):
        for k, m in enumerate(TOKEN.finditer(self.cleaned)):
            if k == index:
                return self.cleaned.count("\n", 0, m.start()) + 1
        return 0


def _blank(m):
    n = m.group().count("\n")
    return "\n" * n if n else " "


# ---- Items ----

def text(toks, it):
    return toks[it] if type(it) is int else None


def is_word_text(t):
    c = t[0]
    return c.isalpha() or c == "_"


def is_name(toks, it):
    if type(it) is not int:
        return False
    t = toks[it]
    return is_word_text(t) and t not in KEYWORDS


def template_end(toks, items, i):
    """With items[i] a '<' after a name: the index after its closing '>', or None when it opens
    no template argument list."""
    depth = 0
    n = len(items)
    for j in range(i, n):
        it = items[j]
        if type(it) is int:
            t = toks[it]
            if t == "<":
                depth += 1
            elif t == ">":
                depth -= 1
            elif t == ">>":
                if depth < 2:
                    return None
                depth -= 2
            elif not (is_word_text(t) or t[0].isdigit() or t in TEMPLATE_INNER):
                return None
            if depth == 0:
                if j + 1 == n:
                    return j + 1
                nxt = items[j + 1]
                if type(nxt) is Group:
                    return j + 1 if nxt.open in "({" else None
                t = toks[nxt]
                return j + 1 if is_word_text(t) or t in TEMPLATE_AFTER else None
        elif it.open == "{":
            return None
    return None


def template_start(toks, items, close):
    """With items[close] a '>': the index of the name whose template arguments it closes, or None."""
    depth = 0
    for j in range(close, max(close - 40, -1), -1):
        t = text(toks, items[j])
        if t == ">":
            depth += 1
        elif t == ">>":
            depth += 2
        elif t == "<":
            depth -= 1
            if depth == 0:
                if j > 0 and is_name(toks, items[j - 1]) and template_end(toks, items, j) == close + 1:
                    return j - 1
                return None
    return None


def called_name(toks, items, i):
    """The name a parenthesis at items[i] calls, or None when it is no call of a name."""
    if i == 0 or type(items[i - 1]) is not int:
        return None
    t = toks[items[i - 1]]
    if t == ">":
        start = template_start(toks, items, i - 1)
        return toks[items[start]] if start is not None else None
    if is_word_text(t) and t not in KEYWORDS:
        return t
    return None


def is_call(toks, items, i):
    """Whether the parenthesis items[i] holds the arguments of a call (or of a constructor)."""
    if i == 0:
        return False
    before = items[i - 1]
    if type(before) is Group:
        return before.open in "(["
    t = toks[before]
    if t == ">":
        return template_start(toks, items, i - 1) is not None
    return is_word_text(t) and (t not in KEYWORDS or t in VALUE_WORDS)


def callee(toks, items, i):
    name = called_name(toks, items, i)
    return name if name is not None else "a call"


def is_body_start(toks, prev):
    """Whether a brace group after this item is a body (of a lambda, a function or a block)."""
    if type(prev) is Group:
        return prev.open in "(["
    return toks[prev] in BODY_WORDS


def opens_declaration(toks, part):
    """Whether a brace group after these items is the body of a namespace, class or enum."""
    words = {toks[it] for it in part if type(it) is int}
    return not words.isdisjoint(DECLARATION_HEADS) and "=" not in words


def split(toks, items, seps):
    """The items cut at the separators, the commas of template arguments left whole."""
    parts = [[]]
    n = len(items)
    i = 0
    while i < n:
        it = items[i]
        t = text(toks, it)
        if t in seps:
            parts.append([])
        elif t == "<" and i > 0 and is_name(toks, items[i - 1]):
            end = template_end(toks, items, i)
            if end is not None:
                parts[-1].extend(items[i:end])
                i = end
                continue
            parts[-1].append(it)
        else:
            parts[-1].append(it)
        i += 1
    return parts


def binary_operators(toks, items):
    """The token indexes of the binary operators at this level (the brackets of template arguments
    and unary signs left out)."""
    ops = set()
    n = len(items)
    i = 0
    value = False   # the item before ends an operand
    while i < n:
        it = items[i]
        if type(it) is Group:
            value = True
            i += 1
            continue
        t = toks[it]
        if is_word_text(t):
            if t in KEYWORDS and t not in VALUE_WORDS:
                value = False
            else:
                value = True
                if i + 1 < n and text(toks, items[i + 1]) == "<":
                    end = template_end(toks, items, i + 1)
                    if end is not None:
                        i = end
                        continue
        elif t[0].isdigit() or t[0] in "\"'" or (t[0] == "." and len(t) > 1 and t[1].isdigit()):
            value = True
        elif t in ("++", "--"):
            pass
        elif t in SIGNS:
            if value:
                ops.add(it)
            value = False
        else:
            if t in BINARY:
                ops.add(it)
            value = False
        i += 1
    return ops


def split_at(toks, items, ops, texts):
    parts = [[]]
    for it in items:
        if type(it) is int and it in ops and toks[it] in texts:
            parts.append([])
        else:
            parts[-1].append(it)
    return parts


# ---- The functions that draw ----

def definitions(toks, group, out):
    """Adds the (name, body) of every function body in the group, nested ones too."""
    items = group.items
    for k, it in enumerate(items):
        if type(it) is Group:
            if it.open == "{":
                name = definition_name(toks, items, k)
                if name is not None:
                    out.append((name, it))
            definitions(toks, it, out)


def definition_name(toks, items, k):
    """The name of the function whose body is items[k], or None when it is no function's body."""
    j = k - 1
    while j >= 0:
        it = items[j]
        if type(it) is int:
            if toks[it] in (";", "="):
                return None
        elif it.open == "{":
            # Braces of a member initializer, followed by ',' or by the body.
            if not (j + 1 == k or text(toks, items[j + 1]) == ","):
                return None
        elif it.open == "(" and j > 0 and type(items[j - 1]) is int:
            before = toks[items[j - 1]]
            if before in NOT_CALLS:
                return None
            if is_name(toks, items[j - 1]):
                prev = text(toks, items[j - 2]) if j > 1 else None
                if prev in (",", ":"):
                    j -= 2   # a member initializer: the parameter list lies further back
                    continue
                return "~" + before if prev == "~" else before
        j -= 1
    return None


def deep_calls(group, out):
    out.update(group.calls)
    state = group.state
    for it in group.items:
        if type(it) is Group:
            state = deep_calls(it, out) or state
    return state


class Function:
    __slots__ = ("unit", "calls", "draws", "resolved")

    def __init__(self, unit, state, calls):
        self.unit = unit
        self.calls = calls
        self.draws = state
        self.resolved = None


class Draws:
    """Which calls draw, by the caller's unit (a file's path without its extension) and the name."""

    def __init__(self, sources):
        self.by_name = {}
        functions = []
        for src in sources:
            found = []
            definitions(src.toks, src.top, found)
            for name, body in found:
                calls = set()
                state = deep_calls(body, calls)
                f = Function(src.unit, state, calls)
                self.by_name.setdefault(name, []).append(f)
                functions.append(f)
        for f in functions:
            f.resolved = [c for c in (self.candidates(f.unit, name) for name in f.calls) if c]
        changed = True
        while changed:
            changed = False
            for f in functions:
                if not f.draws and any(all(g.draws for g in c) for c in f.resolved):
                    f.draws = True
                    changed = True
        self.cache = {}

    def candidates(self, unit, name):
        found = self.by_name.get(name)
        if not found:
            return None
        own = [f for f in found if f.unit == unit]
        return own or found

    def call(self, unit, name):
        key = (unit, name)
        d = self.cache.get(key)
        if d is None:
            c = self.candidates(unit, name)
            d = self.cache[key] = bool(c) and all(f.draws for f in c)
        return d


# ---- The check ----

class Checker:
    def __init__(self, draws):
        self.draws = draws
        self.found = set()
        self.src = None
        self.toks = None

    def check(self, src):
        self.src = src
        self.toks = src.toks
        self.statements(src.top.items)

    def report(self, index, what):
        self.found.add((self.src.path, self.src.line_of(index), what))

    def draws_call(self, name):
        return self.draws.call(self.src.unit, name)

    # Where the draws are.

    def any_draw(self, g):
        """A draw anywhere in the group."""
        if g.any is None:
            g.any = any(self.draws_call(n) for n in g.calls) or \
                any(self.any_draw(it) for it in g.items if type(it) is Group)
        return g.any

    def draws_here(self, items):
        """A draw that runs where the items stand: lambda bodies left out."""
        toks = self.toks
        for i, it in enumerate(items):
            if type(it) is Group:
                if it.open == "{" and i > 0 and is_body_start(toks, items[i - 1]):
                    continue
                if it.level is None:
                    it.level = self.any_draw(it) and self.draws_here(it.items)
                if it.level or self.calls_draw(items, i):
                    return True
        return False

    def any_in(self, items):
        return any(type(it) is Group and (self.any_draw(it) or self.calls_draw(items, i)) for i, it in enumerate(items))

    def calls_draw(self, items, i):
        """Whether the group items[i] is the parenthesis of a call that draws."""
        if items[i].open != "(":
            return False
        name = called_name(self.toks, items, i)
        return name is not None and self.draws_call(name)

    # Levels.

    def statements(self, items):
        """A file, a block, a braced list or a parenthesis that is no call: its statements, and the
        parts of each that ';' and ',' separate, one after another."""
        toks = self.toks
        part = []
        for i, it in enumerate(items):
            t = text(toks, it)
            if t == ";" or t == ",":
                self.expression(part)
                part = []
            elif t is None and it.open == "{" and (i > 0 and is_body_start(toks, items[i - 1])
                                                   or opens_declaration(toks, part)):
                self.expression(part)
                if self.any_draw(it):
                    self.statements(it.items)
                part = []
            elif t in STATEMENT_WORDS:
                self.expression(part)
                part = []
            else:
                part.append(it)
                if t is None and it.open == "(" and i > 0 and text(toks, items[i - 1]) in CONTROL:
                    self.expression(part)
                    part = []
        self.expression(part)

    def expression(self, items):
        if not self.any_in(items):
            return
        toks = self.toks
        for i, it in enumerate(items):
            if type(it) is not Group or not self.any_draw(it):
                continue
            if it.open == "(" and is_call(toks, items, i):
                args = split(toks, it.items, {","})
                if sum(1 for a in args if self.draws_here(a)) >= 2:
                    self.report(it.at, "the arguments of %s draw in an open order" % callee(toks, items, i))
                for a in args:
                    self.expression(a)
            else:
                self.statements(it.items)
        self.operators(items)

    def operators(self, items):
        if not self.draws_here(items):
            return
        toks = self.toks
        ops = binary_operators(toks, items)
        if not ops:
            return
        for part in split_at(toks, items, ops, ORDERED_LOW):
            mids = split_at(toks, part, ops, UNORDERED_MID)
            if self.count(mids) >= 2:
                self.report_operators(part, ops, UNORDERED_MID)
                continue
            for mid in mids:
                for shifted in split_at(toks, mid, ops, SHIFTS):
                    if self.count(split_at(toks, shifted, ops, UNORDERED_HIGH)) >= 2:
                        self.report_operators(shifted, ops, UNORDERED_HIGH)

    def count(self, parts):
        return sum(1 for p in parts if self.draws_here(p))

    def report_operators(self, items, ops, texts):
        named = [it for it in items if type(it) is int and it in ops and self.toks[it] in texts]
        shown = " ".join(dict.fromkeys("'%s'" % self.toks[it] for it in named))
        self.report(named[0], "the operands of %s draw in an open order" % shown)


def game_folders(root):
    """The layer folders named in ROOT/cmake/Layers.cmake, and tools/."""
    folders = []
    layers = os.path.join(root, "cmake", "Layers.cmake")
    if os.path.exists(layers):
        with open(layers, encoding="utf-8") as f:
            m = re.search(r"set\(RZQQV_LAYERS(.*?)\)", f.read(), re.DOTALL)
        if m:
            folders = re.findall(r"[A-Za-z_]+", m.group(1))
    return folders + ["tools"]


def read_sources(root):
    sources = []
    for folder in game_folders(root):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        sources.append(Source(os.path.relpath(path, root), f.read()))
    return sources


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    sources = read_sources(argv[1])
    checker = Checker(Draws(sources))
    for src in sources:
        checker.check(src)
    for path, line, what in sorted(checker.found):
        print("%s:%d: %s" % (path, line, what))
    print("%d files, %d places in an open order" % (len(sources), len(checker.found)))
    return 1 if checker.found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
