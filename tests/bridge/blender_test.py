#!/usr/bin/env python3
"""Stradel's exports as Blender sees them: makes the demo track, exports its objects (hut,
stand, and the track's own 3DO with its placed objects) to .glb and .obj, imports each into
Blender (headless) and checks Blender's own data: objects, polygons, vertices, material colours,
texture sizes and pixels, and the world position of known points. What the checks expect comes
from the demo's generator (the objects' shapes and colours) and from Stradel's other commands
(the node dump, the decoded images), not from the export.

    blender_test.py STRADEL BLENDER"""

import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def linear(byte):
    c = byte / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def colour(word):
    return tuple(linear((word >> s) & 0xFF) for s in (16, 8, 0))


def near(a, b, tol=1e-4):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def has_point(vertices, p, tol=1e-4):
    return any(near(v, p, tol) for v in vertices)


def material_colours(data):
    return [tuple(m["colour"]) for m in data["materials"] if m["colour"]]


def check_colours(data, words, label):
    got = material_colours(data)
    for w in words:
        check(any(near(c, colour(w), 1e-3) for c in got),
              f"{label}: no material of colour {w:06x} (has {got})")


# The demo's objects as its generator makes them (src/demo/DemoObjects.cpp).
HUT = {"polygons": 6, "corners": 24, "colours": [0xE07020, 0xE8E8E4, 0x40362C, 0xA02818],
       "points": [(1.5, 1.25, 2.6), (-1.5, -1.25, 0), (-1.8, -1.55, 2.6), (0.45, 1.26, 2.0)]}
STAND = {"polygons": 16, "corners": 64, "colours": [0x9A9A94, 0x6E6E6A, 0xC8CCD0],
         "points": [(-25, 0, 0.8), (25, -12, 5.8), (26, 1, 8.3), (-26, -13, 9.8)],
         "texture": "stand"}


def one_object(data, name, label):
    meshes = [o for o in data["objects"] if o["type"] == "MESH"]
    check(len(meshes) == 1 and meshes[0]["name"] == name,
          f"{label}: objects {[o['name'] for o in meshes]}, expected one named {name}")
    return meshes[0] if meshes else {"polygons": 0, "vertices": []}


def check_object(data, shape, name, fmt, refs):
    label = f"{name}.{fmt}"
    ob = one_object(data, name, label)
    # glTF holds triangles, a corner each; OBJ the polygons themselves over shared points.
    polygons = shape["polygons"] * 2 if fmt == "glb" else shape["polygons"]
    check(ob["polygons"] == polygons, f"{label}: {ob['polygons']} polygons, expected {polygons}")
    if fmt == "glb":
        check(len(ob["vertices"]) == shape["corners"],
              f"{label}: {len(ob['vertices'])} vertices, expected {shape['corners']}")
    for p in shape["points"]:
        check(has_point(ob["vertices"], p), f"{label}: no vertex at {p}")
    check_colours(data, shape["colours"], label)
    if "texture" in shape:
        check_images(data, {shape["texture"]: refs[shape["texture"]]}, label)
    return ob


def check_images(data, refs, label):
    for name, ref in refs.items():
        found = [img for key, img in data["images"].items() if name in key]
        check(len(found) >= 1, f"{label}: no image {name} (has {list(data['images'])})")
        if found:
            check(found[0]["size"] == ref["size"],
                  f"{label}: image {name} is {found[0]['size']}, expected {ref['size']}")
            check(found[0]["rgb"] == ref["rgb"], f"{label}: image {name}'s pixels differ")


def placements(dump):
    """The (sub-object, x, y, z) of every placed object in a node dump."""
    out = []
    lines = dump.splitlines()
    for i, line in enumerate(lines):
        m = re.search(r"Position 3DO Object .* x=(\S+) y=(\S+) z=(\S+) a=(\S+) b=(\S+) c=(\S+)", line)
        if not m:
            continue
        name = re.search(r"String_offset=\d+\((\w+)\)", "\n".join(lines[i + 1:i + 4])).group(1)
        out.append((name, float(m.group(1)), float(m.group(2)), float(m.group(3))))
    return out


def main():
    stradel, blender = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="stradel-blender-") as tmp:
        run(stradel, "demo", tmp)
        dat = os.path.join(tmp, "demo.dat")
        files = []
        for obj in ("hut", "stand", "demo"):
            for fmt in ("glb", "obj"):
                out = os.path.join(tmp, f"{obj}.{fmt}")
                run(stradel, "export-model", f"{dat}:{obj}.3do", "-o", out)
                files.append(out)
        refs = {}
        for image in ("asphalt.mip", "grass.mip", "gravel.mip", "kerb.mip", "sky.mip", "stand.mip",
                      "tree.srb"):
            png = os.path.join(tmp, "ref-" + image + ".png")
            run(stradel, "image", f"{dat}:{image}", "-o", png)
            refs[image.split(".")[0]] = png
        dump = os.path.join(tmp, "demo-tree.txt")
        run(stradel, "dump-tree", f"{dat}:demo.3do", "-o", dump)
        with open(dump) as f:
            dump = f.read()
        out = os.path.join(tmp, "blender.json")
        env = dict(os.environ, PATH="/usr/bin:/bin")  # Blender's Python is the system's
        subprocess.run([blender, "-b", "--factory-startup", "--python",
                        os.path.join(HERE, "blender_read.py"), "--", out] + files +
                       list(refs.values()), check=True, env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        with open(out) as f:
            seen = json.load(f)
        refs = {name: seen[png] for name, png in refs.items()}
        data = {os.path.basename(k): v for k, v in seen.items()}

        for fmt in ("glb", "obj"):
            check_object(data[f"hut.{fmt}"], HUT, "hut", fmt, refs)
            stand = check_object(data[f"stand.{fmt}"], STAND, "stand", fmt, refs)
            if fmt == "obj":
                corners = data["stand.glb"]["objects"][0]["vertices"]
                distinct = {tuple(round(c, 4) for c in v) for v in corners}
                check(len(stand["vertices"]) == len(distinct),
                      f"stand.obj: {len(stand['vertices'])} vertices, expected {len(distinct)}")

        # The track's own 3DO: its distance levels and placed objects as nodes in glTF, each
        # placed object's points where its placement puts them, in both formats.
        placed = placements(dump)
        check(len(placed) == 8, f"demo: {len(placed)} placements in the dump, expected 8")
        switches = re.findall(r"Distance Switch .*?((?:\(\[\d+\]=[\d.]+\))+)", dump)
        levels = sum(len(re.findall(r"\[\d+\]", s)) for s in switches)
        glb = data["demo.glb"]
        names = [o["name"] for o in glb["objects"]]
        distance_nodes = [n for n in names if n.startswith("Distance ")]
        check(len(distance_nodes) == levels,
              f"demo.glb: {len(distance_nodes)} distance nodes, expected {levels}")
        for sub in ("stand", "hut"):
            want = sum(1 for p in placed if p[0] == sub)
            got = [o for o in glb["objects"] if re.fullmatch(sub + r"(\.\d+)?", o["name"])]
            check(len(got) == want, f"demo.glb: {len(got)} objects {sub}, expected {want}")
            meshes = {o["mesh"] for o in got}
            check(len(meshes) == 1, f"demo.glb: the {sub}s share no mesh ({meshes})")
        obj_vertices = data["demo.obj"]["objects"][0]["vertices"]
        glb_vertices = [v for o in glb["objects"] if o["type"] == "MESH" for v in o["vertices"]]
        for sub, x, y, z in placed:
            shape = HUT if sub == "hut" else STAND
            for px, py, pz in shape["points"][:2]:
                p = (x + px, y + py, z + pz)
                check(has_point(glb_vertices, p, 6e-3), f"demo.glb: no vertex of {sub} at {p}")
                check(has_point(obj_vertices, p, 6e-3), f"demo.obj: no vertex of {sub} at {p}")
        polygons = len(re.findall(r"Polygon", dump)) + len(re.findall(r"\(Srb\)", dump)) + sum(
            HUT["polygons"] if p[0] == "hut" else STAND["polygons"] for p in placed)
        got = data["demo.obj"]["objects"][0]["polygons"]
        check(got == polygons, f"demo.obj: {got} polygons, expected {polygons}")
        check_colours(glb, HUT["colours"] + STAND["colours"], "demo.glb")
        check_colours(data["demo.obj"], HUT["colours"] + STAND["colours"], "demo.obj")
        check_images(glb, refs, "demo.glb")
        check_images(data["demo.obj"], refs, "demo.obj")

    for f in FAILURES:
        print("FAIL:", f)
    print(f"{len(FAILURES)} failures")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
