#!/usr/bin/env python3
"""The art generator: every picture of the game comes from one family module under
families/, written here as SVG text (rendered to PNG by the build) plus the animation
descriptions.

  art.py manifest OUT.cmake             lists the families, their sources and pictures
  art.py build FAMILY SVGDIR ASSETDIR   writes the family's SVG files and animation XML
  art.py --report-stand-ins [FILE]      names still drawn as stand-ins

Files are only rewritten when their text changes, so the build re-renders only the
pictures whose drawing changed.
"""

import importlib
import os
import sys

# The build runs these from the source tree, which it must not write to.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import assetlists  # noqa: E402

# In build order; the stand-ins come last because they fill every name no family draws.
FAMILIES = ("cursors", "buttons", "surfaces", "loaders", "customers", "seats", "food", "room1",
            "kitchen", "staff", "panels", "endlesspanel", "tutorial", "frontend", "stations_drinks", "stations_main", "rooms", "fare", "chefs", "shop", "comics", "honours", "standins")
SHARED_SOURCES = ("art.py", "svg.py", "style.py")


def family_module(name):
    return importlib.import_module("families." + name)


def claimed_names():
    """Names drawn by a real family, so the stand-ins leave them alone."""
    names = set()
    for fam in FAMILIES:
        if fam != "standins":
            names.update(p.name for p in family_module(fam).pictures())
    return names


def family_pictures(fam):
    mod = family_module(fam)
    if fam == "standins":
        return mod.pictures(claimed_names())
    return mod.pictures()


def family_sources(fam):
    srcs = [os.path.join(HERE, s) for s in SHARED_SOURCES]
    srcs.append(os.path.join(HERE, "families", fam + ".py"))
    # Helper modules a family draws with, named in its USES.
    for helper in getattr(family_module(fam), "USES", ()):
        srcs.append(os.path.join(HERE, "families", helper + ".py"))
    if fam == "standins":
        # The stand-ins fill what the others leave, from the asset lists.
        srcs.append(os.path.join(HERE, "assetlists.py"))
        srcs += [os.path.join(HERE, "families", f + ".py") for f in FAMILIES if f != fam]
    return srcs


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def cmake_list(values):
    return "\n  ".join(values)


def manifest(out_path):
    """A CMake file with one gastrova_art_family() call per family."""
    seen = {}
    parts = ["# Written by tools/content/art.py: the pictures of each art family."]
    for fam in FAMILIES:
        pics = family_pictures(fam)
        for p in pics:
            if p.name in seen:
                raise SystemExit("art: %s is drawn by both %s and %s" % (p.name, seen[p.name], fam))
            seen[p.name] = fam
        parts.append("gastrova_art_family(%s\n SOURCES\n  %s\n PICTURES\n  %s\n ANIMATIONS\n  %s)" % (
            fam, cmake_list(family_sources(fam)), cmake_list(p.name for p in pics),
            cmake_list(p.name for p in pics if p.anim)))
    missing = [n for n in assetlists.all_assets() if n not in seen]
    if missing:
        raise SystemExit("art: no family draws %s" % ", ".join(missing[:10]))
    write_if_changed(out_path, "\n".join(parts) + "\n")
    # Beside the manifest, for the content test: the build draws no stand-in step once
    # none is left, so the report cannot wait for one.
    write_if_changed(os.path.join(os.path.dirname(out_path), "stand-ins.txt"), stand_in_report())


def build(fam, svg_dir, asset_dir):
    pics = family_pictures(fam)
    changed = 0
    for p in pics:
        if write_if_changed(os.path.join(svg_dir, p.name + ".svg"), p.svg):
            changed += 1
        # The renderer does not make folders.
        os.makedirs(os.path.dirname(os.path.join(asset_dir, p.name)), exist_ok=True)
        if p.anim:
            image = os.path.basename(p.name) + ".png"
            write_if_changed(os.path.join(asset_dir, p.name + ".xml"), p.anim.description(image))
    if fam == "standins":
        report = os.path.join(os.path.dirname(os.path.normpath(svg_dir)), "stand-ins.txt")
        write_if_changed(report, stand_in_report())
    print("art: %s: %d pictures, %d redrawn" % (fam, len(pics), changed))


def stand_in_report():
    names = sorted(p.name for p in family_pictures("standins"))
    head = ["# Pictures still drawn as stand-ins (%d); a real family replaces them." % len(names)]
    return "\n".join(head + names) + "\n"


def main(argv):
    if len(argv) >= 2 and argv[1] == "--report-stand-ins":
        text = stand_in_report()
        if len(argv) > 2:
            write_if_changed(argv[2], text)
        else:
            sys.stdout.write(text)
        return 0
    if len(argv) == 3 and argv[1] == "manifest":
        manifest(argv[2])
        return 0
    if len(argv) == 5 and argv[1] == "build" and argv[2] in FAMILIES:
        build(argv[2], argv[3], argv[4])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
