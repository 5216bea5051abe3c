#!/usr/bin/env python3
"""Fails on a client include that points up a layer or across feature folders.

Layers, lowest first; a file may include its own folder and any lower layer. Feature folders
share a layer but never include one another: they reach each other through the navigator.
"""
import pathlib
import re
import sys

# folder (relative to the repository) -> layer rank
LAYERS = {
    "src/platform": 0,
    "protocol": 1,
    "src/util": 2,
    "src/model": 3, "src/art": 3,
    "src/ui": 4, "src/ui/common": 4, "src/ui/widgets": 4,
    "src/core": 5,
    "src/race": 6, "src/world": 6, "src/stable": 6, "src/breeding": 6, "src/items": 6, "src/social": 6,
    "src/app": 7, "app": 7,
}
LAYER_NAMES = ["platform", "protocol", "util", "model and art", "ui services", "session core",
               "feature panels", "start-up and wiring"]
FEATURES = {"src/race", "src/world", "src/stable", "src/breeding", "src/items", "src/social"}
# The one server header the client may see: the embedded server's public face, for the start-up.
SERVER_FACE = {"quellmare/server/EmbeddedServer.h": 7}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(root, path):
    rel = path.relative_to(root).parent.as_posix()
    while rel and rel not in LAYERS:
        rel = rel.rsplit("/", 1)[0] if "/" in rel else ""
    return rel or None


def target_folder(root, src_folder, inc):
    """The folder an include names, or None when it is not the client's."""
    first = inc.split("/", 1)[0]
    if "/" not in inc:
        return src_folder  # same folder (or a generated header)
    if first == "protocol":
        return "protocol"
    cand = "src/" + inc.rsplit("/", 1)[0]
    while cand not in LAYERS and "/" in cand[4:]:
        cand = cand.rsplit("/", 1)[0]
    return cand if cand in LAYERS else None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    problems = []
    files = [p for d in ("src", "app", "protocol") for p in (root / d).rglob("*") if p.suffix in (".h", ".cpp")]
    for path in sorted(files):
        here = folder_of(root, path)
        if here is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in INCLUDE.finditer(text):
            inc = m.group(1)
            line = text.count("\n", 0, m.start()) + 1
            where = f"{path.relative_to(root)}:{line}"
            if inc in SERVER_FACE:
                if LAYERS[here] < SERVER_FACE[inc]:
                    problems.append(f"{where}: includes the server's {inc}; only the start-up may")
                continue
            if "/" not in inc and not (path.parent / inc).exists():
                problems.append(f'{where}: "{inc}" is not in this folder; name it by its folder ("model/{inc}")')
                continue
            there = target_folder(root, here, inc)
            if there is None:
                problems.append(f'{where}: "{inc}" is not a client header (server headers are private)')
                continue
            if there == here:
                continue
            if LAYERS[there] > LAYERS[here]:
                problems.append(f'{where}: "{inc}" points up: {here} ({LAYER_NAMES[LAYERS[here]]}) '
                                f'may not include {there} ({LAYER_NAMES[LAYERS[there]]})')
            elif here in FEATURES and there in FEATURES:
                problems.append(f'{where}: "{inc}" crosses feature folders ({here} -> {there}); '
                                f'open the panel through the navigator or listen to a signal')
    # The views mirror the C++ folders: qml/<folder> holds the views of src/<folder>.
    for d in sorted(p for p in (root / "qml").rglob("*") if p.is_dir()):
        rel = d.relative_to(root / "qml").as_posix()
        if not any(rel == f[4:] or rel.startswith(f[4:] + "/") for f in LAYERS if f.startswith("src/")):
            problems.append(f"qml/{rel}: no src/ folder of that name; views live under the folder of their C++ side")
    if problems:
        print("check-layers: %d include(s) break the layers:" % len(problems), file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        print("Layers, lowest first: " + " < ".join(LAYER_NAMES) + " (see docs/adding-a-panel.md)",
              file=sys.stderr)
        return 1
    print("check-layers: %d files, every include points down" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
