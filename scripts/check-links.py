#!/usr/bin/env python3
"""The program's windows reach other modules' windows through links that
client/app installs at start; a module's default link (a `TNo...` class)
does nothing. This check fails when a link the program installs leaves one
of the default's entries as it was, when an installed link's body is empty,
or when a menu entry or action is given an empty handler. An entry left
empty on purpose says so in a comment ("on purpose") just above it."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
client = root / "client"


def sources(folder, suffixes):
    for path in sorted(folder.rglob("*")):
        if path.suffix not in suffixes or not path.is_file():
            continue
        name = path.name
        if "_test" in name or "test_support" in name or "_xvfb" in name or "screenshot" in name or "keyboard" in name:
            continue
        if "/road/" in str(path):
            continue
        yield path


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


method = re.compile(r"\b(\w+)\s*\([^;{}()]*(?:\([^()]*\)[^;{}()]*)*\)\s*(?:const\s*)?override\b")


def class_bodies(text):
    """(name, bases, body) of each class or struct defined in text."""
    for match in re.finditer(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{", text):
        start = match.end()
        depth, i = 1, start
        while depth and i < len(text):
            if text[i] == "{":
                depth += 1
            elif text[i] == "}":
                depth -= 1
            i += 1
        yield match.group(1), match.group(2), text[start:i - 1]


# The defaults: TNo... classes of the modules' headers and what they override.
defaults = {}
for header in sources(client, {".h"}):
    text = strip_comments(header.read_text(encoding="utf-8", errors="replace"))
    for name, _, body in class_bodies(text):
        if name.startswith("TNo"):
            # Only the entries that do nothing: an empty body, or one that
            # only returns a constant.
            empty = re.compile(r"\b(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?override\s*"
                               r"\{\s*(?:return\s+(?:false|true|nullptr|0|-1|\{\}|\"\")\s*;\s*)?\}")
            defaults[name] = set(empty.findall(body))

problems = []
for source in sources(client / "app", {".cpp", ".h"}):
    raw = source.read_text(encoding="utf-8", errors="replace")
    text = strip_comments(raw)
    relative = source.relative_to(root)
    for name, bases, body in class_bodies(text):
        for base in re.findall(r"\b(TNo\w+)", bases):
            missing = sorted(defaults.get(base, set()) - set(method.findall(body)))
            if missing:
                problems.append(f"{relative}: {name} leaves {base}'s {', '.join(missing)} doing nothing")
    lines = raw.splitlines()
    for number, line in enumerate(lines, 1):
        if re.search(r"\boverride\s*\{\s*\}", line):
            above = " ".join(lines[max(0, number - 4):number - 1])
            if "on purpose" not in above:
                problems.append(f"{relative}:{number}: an installed link with an empty body: {line.strip()}")

handler = re.compile(r"\b(OnClick|OnExecute)\s*=\s*\[[^\]]*\]\s*\([^)]*\)\s*(?:->\s*\w+\s*)?\{\s*\}")
for source in sources(client, {".cpp"}):
    raw = source.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(raw.splitlines(), 1):
        if handler.search(line):
            problems.append(f"{source.relative_to(root)}:{number}: a menu entry or action with an empty handler")

if problems:
    print("Window links or menu entries that do nothing:", file=sys.stderr)
    for problem in problems:
        print("  " + problem, file=sys.stderr)
    sys.exit(1)
