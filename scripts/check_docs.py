"""Fails when the documentation names what the tree no longer has.

Reads README.md, docs/*.md and every README.md under app/, runner/, tools/
and tests/. In each `code span`, a path that starts with a folder of the
tree must exist (a path without its ending names a class's files), and
every identifier written in camel case (ColorRgbModel, sendToThread; Foo...
names are examples) must occur in a source file (app/, runner/, tools/,
tests/, bench/, scripts/, assets/, dist/, CMake files). Prints one line per
stale name: file:line: the name.

    check_docs.py [ROOT]
"""
import glob
import os
import re
import sys

TOP_FOLDERS = ("app", "runner", "tools", "tests", "bench", "scripts", "assets", "docs", "dist", "cmake", "fuzz")
SOURCE_FOLDERS = ("app", "runner", "tools", "tests", "bench", "scripts", "assets", "dist", "cmake", "fuzz")
SOURCE_ENDINGS = (".cpp", ".h", ".py", ".txt", ".cmake", ".json", ".conf", ".desktop", ".xml", ".qrc")
CODE_SPAN = re.compile(r"`([^`\n]+)`")
PATH = re.compile(r"^((?:%s)/[\w./-]*)" % "|".join(TOP_FOLDERS))
CAMEL = re.compile(r"\b([A-Z][a-z0-9]+[A-Z]\w*|[a-z][a-z0-9]*[A-Z]\w*)\b")


def documents(root):
    found = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        found += [os.path.join(docs, name) for name in sorted(os.listdir(docs)) if name.endswith(".md")]
    for folder in ("app", "runner", "tools", "tests"):
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            if "README.md" in names:
                found.append(os.path.join(dirpath, "README.md"))
    return [path for path in found if os.path.isfile(path)]


def source_text(root):
    parts = []
    for name in os.listdir(root):
        if name.endswith(".txt") or name.endswith(".cmake"):
            parts.append(open(os.path.join(root, name), errors="ignore").read())
    for folder in SOURCE_FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                full = os.path.join(dirpath, name)
                if name.endswith(SOURCE_ENDINGS) or ("." not in name and os.access(full, os.X_OK)):
                    parts.append(open(full, errors="ignore").read())
    return "\n".join(parts)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    sources = source_text(root)
    stale = 0
    for document in documents(root):
        shown = os.path.relpath(document, root)
        for number, line in enumerate(open(document, errors="ignore"), start=1):
            for span in CODE_SPAN.findall(line):
                span = span.strip()
                path = PATH.match(span)
                if path:
                    name = path.group(1).rstrip("/.")
                    full = os.path.join(root, name)
                    if not os.path.exists(full) and not glob.glob(glob.escape(full) + ".*"):
                        print("%s:%d: %s" % (shown, number, name))
                        stale += 1
                    continue
                for name in CAMEL.findall(span):
                    if not name.startswith("Foo") and name not in sources:
                        print("%s:%d: %s" % (shown, number, name))
                        stale += 1
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
