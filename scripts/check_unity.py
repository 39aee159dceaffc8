#!/usr/bin/env python3
"""Fails when two files of one unity batch keep a name of the same spelling
to themselves (an anonymous namespace, a file-scope static).

A unity batch compiles its files as one translation unit, so a file-local
name is seen by the files after it. Where the two spellings would clash the
compiler says so; where they are overloads (another parameter list) a call
of the later file can silently take the earlier file's function. Either way
the names want to differ, or the file to compile alone.

    check_unity.py BUILD_DIR

The batches are CMake's generated unity sources
(BUILD_DIR/**/CMakeFiles/TARGET.dir/Unity/unity_*.cxx); a build without
unity batches has nothing to check. Names are read with universal-ctags.
"""
import collections
import json
import pathlib
import re
import subprocess
import sys

# An alias alike is the same type or an error, never a silent choice.
KINDS = {"function", "prototype", "variable", "struct", "class", "union", "enum"}
# gtest's and Qt's macros read as functions; a lambda is no name.
MACRO = re.compile(r"^[A-Z_][A-Z0-9_]*$|^__anon")
INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)


def batches(build):
    for unity in sorted(build.glob("**/CMakeFiles/*.dir/Unity/unity_*.cxx")):
        files = [pathlib.Path(f) for f in INCLUDE.findall(unity.read_text())]
        if len(files) > 1:
            yield unity, files


def local_names(paths):
    """{path: {name: line}} of the names each file keeps to itself."""
    out = subprocess.run(
        ["ctags", "--output-format=json", "--language-force=C++", "--fields=+nKsZ",
         "--fields-C++=+{properties}", "--c++-kinds=+p", "-o", "-", "-L", "-"],
        input="\n".join(str(p) for p in paths), capture_output=True, text=True,
        check=True).stdout
    names = collections.defaultdict(dict)
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag" or tag.get("kind") not in KINDS:
            continue
        name = tag["name"]
        # static_assert(f(x)) reads as a declaration of f.
        if MACRO.match(name) or "static_assert" in tag.get("pattern", ""):
            continue
        scope = tag.get("scope", "")
        if scope and tag.get("scopeKind") != "namespace":
            continue  # a member or a function's own
        in_anonymous = any(part.startswith("__anon") for part in scope.split("::"))
        static = "static" in tag.get("properties", "").split(",")
        if in_anonymous or static:
            names[pathlib.Path(tag["path"])].setdefault(name, tag["line"])
    return names


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1])
    sources = lambda files: [f for f in files if f.suffix in {".cpp", ".cc", ".cxx"} and f.exists()]
    all_batches = [(unity, sources(files)) for unity, files in batches(build)]
    names = local_names(sorted({f for _, files in all_batches for f in files}))
    found = 0
    for unity, files in all_batches:
        seen = collections.defaultdict(list)
        for path in files:
            for name, line in names[path].items():
                seen[name].append(f"{path}:{line}")
        for name, places in sorted(seen.items()):
            if len(places) > 1:
                found += 1
                print(f"{unity}: '{name}' is file-local in " + " and ".join(places))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
