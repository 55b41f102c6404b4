#!/usr/bin/env python3
"""Finds which of the files compiled on their own (HALVEX_UNITY_ALONE) still
compile together, and writes them as groups to cmake/unity_groups.cmake:
each group becomes one unity file of its target (cmake/Halvex.cmake).

  scripts/unity-groups.py [build folder] [files in a group]

The build folder is a test build (scripts/test.sh's build-test by default:
its unity batches, its flags) configured with -DHALVEX_UNITY_GROUPING=OFF. For each target, files are taken in
order and each joins the first group it compiles with (-fsyntax-only: a clash
is a redefinition or an ambiguity, which the parser reports), else starts a
group of its own. A file that compiles with no other stays alone. Run it
again after a file joins or leaves HALVEX_UNITY_ALONE.

What the parser cannot see is a file-local function that another file's call
would quietly prefer (an overload): a file never joins a group where one of
its file-local names is a name another file defines or calls, read from the
objects the build folder compiled them into alone (so configure it with
-DHALVEX_UNITY_GROUPING=OFF and build it first).
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-test"))
size = int(sys.argv[2]) if len(sys.argv) > 2 else 8


def alone_files():
    text = open(os.path.join(root, "cmake", "Halvex.cmake"), encoding="utf-8").read()
    block = re.search(r"^set\(HALVEX_UNITY_ALONE\n(.*?)^\)", text, re.S | re.M).group(1)
    return [line.strip() for line in block.splitlines() if line.strip() and not line.strip().startswith("#")]


def commands():
    out = subprocess.run(["ninja", "-C", build, "-t", "compdb"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def syntax_command(entry, unity):
    args = shlex.split(entry["command"])
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MT", "-MF", "-c"):
            skip = True
            continue
        if arg in ("-MD", "-MMD"):
            continue
        kept.append(arg)
    return kept + ["-fsyntax-only", unity]


def compiles(entry, files, scratch):
    fd, unity = tempfile.mkstemp(suffix=".cpp", dir=scratch)
    with os.fdopen(fd, "w") as f:
        f.write("".join(f'#include "{name}"\n' for name in files))
    try:
        result = subprocess.run(syntax_command(entry, unity), cwd=entry["directory"], capture_output=True)
        return result.returncode == 0
    finally:
        os.unlink(unity)


def demangled(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
    return out.split("\n")[:len(names)]


def bare(name):
    # A function's or variable's name without its parameters, template
    # arguments or the anonymous namespace: what an overload would share.
    name = name.replace("(anonymous namespace)::", "")
    depth = 0
    out = ""
    for ch in name:
        if ch in "(<":
            depth += 1
        elif ch in ")>":
            depth -= 1
        elif depth == 0:
            out += ch
    out = out.strip()
    for tail in (" &&", " &", " volatile", " const"):
        if out.endswith(tail):
            out = out[:-len(tail)].strip()
    # A template function's demangled name starts with its return type.
    if " " in out and "operator" not in out and not out.startswith(("typeinfo", "vtable", "guard variable")):
        out = out.rsplit(" ", 1)[1]
    return out


def names_of(entry):
    """(file-local names, every name the object defines or calls)."""
    obj = os.path.join(entry["directory"], entry["output"])
    if not os.path.exists(obj):
        raise SystemExit(f"unity-groups: {obj} is not built; build {build} first")
    rows = [line.split() for line in subprocess.run(["nm", obj], capture_output=True, text=True,
                                                    check=True).stdout.splitlines()]
    rows = [(r[-2], r[-1]) for r in rows if len(r) >= 2]
    plain = demangled([name for _, name in rows])
    local, every = set(), set()
    for (kind, _), name in zip(rows, plain):
        if name.startswith(("_GLOBAL__", "__static_initialization", ".")) or "{lambda" in name \
                or "._" in name or ".cold" in name or ".constprop" in name or ".isra" in name:
            continue
        key = bare(name)
        if not key:
            continue
        every.add(key)
        # The standard library's instantiations for a file's own types are
        # file-local too, and so are its static objects: not names a call
        # could pick.
        if kind in "tdbr" and not key.startswith(("std::", "__", "_sub_", "typeinfo", "vtable", "guard variable")):
            local.add(key)
    return local, every


def group_target(entries, pool, scratch):
    names = dict(zip((rel for rel, _ in entries), pool.map(names_of, (entry for _, entry in entries))))

    def quiet(group, rel):
        local, every = names[rel]
        return all(not (local & names[other][1]) and not (names[other][0] & every) for other in group)

    groups = []
    for rel, entry in entries:
        open_groups = [g for g in groups if len(g) < size and quiet(g, rel)]
        futures = [pool.submit(compiles, entry, g + [rel], scratch) for g in open_groups]
        group = next((g for g, future in zip(open_groups, futures) if future.result()), None)
        if group is None:
            groups.append([rel])
        else:
            group.append(rel)
    return [g for g in groups if len(g) > 1]


# Targets whose files stay one object each: a fuzz target links the windows
# layer's Qt-free files (strings, types) without Qt (run_fuzz.sh's link probe),
# and a group would bring in a neighbour that needs it.
SINGLE_OBJECTS = {"halvex_ui"}


def main():
    cache = open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8").read()
    if not re.search(r"^HALVEX_UNITY_GROUPING:BOOL=(OFF|0|FALSE|NO)$", cache, re.M | re.I):
        raise SystemExit(f"unity-groups: configure {build} with -DHALVEX_UNITY_GROUPING=OFF and build it: "
                         "the files of a group have no objects of their own")
    alone = set(alone_files())
    by_target = {}
    for entry in commands():
        path = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        rel = os.path.relpath(path, root)
        if rel not in alone:
            continue
        match = re.search(r"CMakeFiles/([^/]+)\.dir/", entry.get("output", entry["command"]))
        if not match or match.group(1) in SINGLE_OBJECTS:
            continue
        by_target.setdefault(match.group(1), []).append((rel, entry))
    groups = []
    with tempfile.TemporaryDirectory(prefix="unity-groups-") as scratch, \
            concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        # Targets side by side, each target's files one after another.
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as targets:
            found = targets.map(lambda item: (item[0], group_target(sorted(item[1]), pool, scratch)),
                                sorted(by_target.items()))
            for target, target_groups in found:
                groups.extend(target_groups)
                print(f"{target}: {len(by_target[target])} files, {sum(map(len, target_groups))} in "
                      f"{len(target_groups)} groups", file=sys.stderr)
    lines = ["# Generated by scripts/unity-groups.py: files of HALVEX_UNITY_ALONE that",
             "# compile together, each group one unity file of its target.",
             "set(HALVEX_UNITY_GROUPS"]
    lines += ['  "' + "|".join(group) + '"' for group in sorted(groups)]
    lines.append(")")
    with open(os.path.join(root, "cmake", "unity_groups.cmake"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
