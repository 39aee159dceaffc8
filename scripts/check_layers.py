#!/usr/bin/env python3
"""Fails when an include runs upward.

Reads every `#include "..."` under app/, runner/ and tools/ and names the file and the line
when a file includes an app folder that its own layer may not use, or when two folders include
each other (a folder here is an app layer, one of the page folders app/pages/*, a tool or the
runner). The layers, lowest first:

    runtime <- model <- core <- device <- modes <- ui <- pages <- shell

platform uses only runtime and is used by core, device, modes, ui and shell. The runner uses
only platform (it loads the library at run time); tools may use every app layer.

    check_layers.py [ROOT]   (default: the repository holding this script)
"""
import pathlib
import re
import sys

ORDER = ["runtime", "model", "core", "device", "modes", "ui", "pages", "shell"]
PLATFORM_USERS = {"core", "device", "modes", "ui", "shell"}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def allowed_layers(layer):
    """The app folders a file of `layer` may include."""
    if layer == "platform":
        return {"runtime", "platform"}
    if layer not in ORDER:
        return set()
    below = set(ORDER[: ORDER.index(layer) + 1])
    if layer in PLATFORM_USERS:
        below.add("platform")
    return below


def owner_of(path, root):
    """(kind, layer) of a source file: ("app", "core"), ("runner", None), ("tools", None)."""
    parts = path.relative_to(root).parts
    if parts[0] == "app" and len(parts) > 2:
        return "app", parts[1]
    return parts[0], None


def unit_of(folder):
    """The folder whose includes must not run both ways: a layer, a page folder, a tool."""
    parts = folder.parts
    if len(parts) >= 3 and parts[0] == "app" and parts[1] == "pages":
        return pathlib.Path(*parts[:3])
    return pathlib.Path(*parts[:2])


def resolve(include, source, root, app_layers):
    """The included file's folder relative to root, or None when it is not ours."""
    local = source.parent / include
    if local.exists():
        return local.resolve().parent.relative_to(root.resolve())
    first = include.split("/", 1)[0]
    if "/" in include and first in app_layers:
        return pathlib.Path("app", *pathlib.PurePosixPath(include).parent.parts)
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    root = root.resolve()
    app_layers = {p.name for p in (root / "app").iterdir() if p.is_dir()} if (root / "app").is_dir() else set()
    faults = []
    folder_edges = {}  # (from folder, to folder) -> first "file:line"
    for top in ("app", "runner", "tools"):
        base = root / top
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            kind, layer = owner_of(source, root)
            where_file = source.relative_to(root)
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, text in enumerate(lines, start=1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                include = match.group(1)
                folder = resolve(include, source, root, app_layers)
                if folder is None:
                    continue
                where = f"{where_file}:{number}"
                target_parts = folder.parts
                if target_parts and target_parts[0] == "app" and len(target_parts) > 1:
                    target = target_parts[1]
                    if kind == "app" and target != layer and target not in allowed_layers(layer):
                        faults.append(f"{where}: {layer} includes {target} (\"{include}\")")
                    elif kind == "runner" and target != "platform":
                        faults.append(f"{where}: runner includes app/{target} (\"{include}\")")
                elif target_parts and target_parts[0] in ("runner", "tools") and kind == "app":
                    faults.append(f"{where}: app/{layer} includes {target_parts[0]} (\"{include}\")")
                own, folder = unit_of(source.parent.relative_to(root)), unit_of(folder)
                if folder != own:
                    folder_edges.setdefault((own, folder), where)
    for (source_folder, target_folder), where in sorted(folder_edges.items()):
        back = folder_edges.get((target_folder, source_folder))
        if back and str(source_folder) < str(target_folder):
            faults.append(f"{where}: {source_folder} and {target_folder} include each other "
                          f"(and {back})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) run the wrong way", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
