#!/usr/bin/env python3
"""The Blender checks of the import side: Blender makes and exports the meshes, stradel
import-model brings each in, and the 3DO's tree, points, u/v and texture are compared with
Blender's own data; both renderers draw each model orthographically from the same camera and
the silhouettes must overlap (intersection over union >= 0.98).

usage: check.py STRADEL PROBE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

SKIP = 77
TOLERANCE = 1e-3
MIN_IOU = 0.98
HERE = os.path.dirname(os.path.abspath(__file__))


def blender_env():
    # Blender loads the first python3.11 on PATH: keep virtual environments out.
    path = [p for p in os.environ.get("PATH", "").split(os.pathsep)
            if "pyenv" not in p and "venv" not in p and "virtualenv" not in p]
    return dict(os.environ, PATH=os.pathsep.join(path or ["/usr/bin", "/bin"]))


def run(args, **kw):
    result = subprocess.run(args, capture_output=True, text=True, **kw)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(args), result.stdout, result.stderr))
    return result


def near(a, b, tolerance=TOLERANCE):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def covered(points, others):
    """Points of `points` that no point of `others` is near."""
    return [p for p in points if not any(near(p, q) for q in others)]


def check_model(name, fmt, blender, dump, failures):
    label = "%s.%s" % (name, fmt)
    objects = blender["objects"]
    corners = [c["p"] for poly in dump["polygons"] for c in poly["corners"]]
    points = [p for o in objects for p in o["points"]]
    missing = covered(points, corners)
    extra = covered(corners, points)
    if missing:
        failures.append("%s: %d of Blender's points are not in the 3DO, e.g. %s"
                        % (label, len(missing), missing[0]))
    if extra:
        failures.append("%s: %d corners of the 3DO are no point of Blender's, e.g. %s"
                        % (label, len(extra), extra[0]))
    triangles = sum(n - 2 for o in objects for n in o["faces"])
    imported = sum(len(p["corners"]) - 2 for p in dump["polygons"])
    if triangles != imported:
        failures.append("%s: Blender's faces make %d triangles, the 3DO's polygons %d"
                        % (label, triangles, imported))
    for o in objects:
        if not o["textured"]:
            continue
        wanted = [(c["p"], (c["uv"][0], 1.0 - c["uv"][1])) for c in o["corners"]]
        textured = [c for p in dump["polygons"] if p["texture"] for c in p["corners"]]
        if not textured:
            failures.append("%s: %s came in without its texture" % (label, o["name"]))
        for c in textured:
            if not any(near(c["p"], p) and near(c["uv"], uv) for p, uv in wanted):
                failures.append("%s: corner %s with u/v %s is none of Blender's"
                                % (label, c["p"], c["uv"]))
                break
    handles = {h["name"]: set(h["inside"]) for h in dump["handles"]}
    for o in objects:
        if o["name"] not in handles:
            failures.append("%s: no handle named %s" % (label, o["name"]))
            continue
        # OBJ has no hierarchy: its objects come in side by side.
        parent = o["parent"] if fmt != "obj" else None
        while parent:
            if parent not in handles[o["name"]]:
                failures.append("%s: %s is not inside %s" % (label, o["name"], parent))
            parent = next(p["parent"] for p in objects if p["name"] == parent)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    stradel, probe, work = sys.argv[1:]
    blender = shutil.which("blender", path=blender_env()["PATH"])
    if not blender:
        print("blender is not installed: skipped")
        return SKIP
    shutil.rmtree(work, ignore_errors=True)
    made = os.path.join(work, "blender")
    run([blender, "-b", "--factory-startup", "--python",
         os.path.join(HERE, "make_meshes.py"), "--", made], env=blender_env())
    failures = []
    for name in ("cube", "cylinder", "hierarchy"):
        with open(os.path.join(made, name + ".json")) as f:
            data = json.load(f)
        cam = data["camera"]
        for fmt in ("glb", "obj", "fbx"):
            folder = os.path.join(work, fmt)
            os.makedirs(folder, exist_ok=True)
            model = os.path.join(folder, name + ".3do")
            run([stradel, "import-model", os.path.join(made, name + "." + fmt), "-o", model])
            dump = json.loads(run([probe, "dump", model]).stdout)
            check_model(name, fmt, data, dump, failures)
            for poly in dump["polygons"]:
                if poly["texture"]:
                    mip = os.path.join(folder, poly["texture"] + ".mip")
                    worst = run([probe, "mip", mip, os.path.join(made, "checker.png")]).stdout
                    if worst.strip() != "0":
                        failures.append("%s.%s: the texture differs from Blender's picture: %s"
                                        % (name, fmt, worst.strip()))
                    break
            picture = os.path.join(folder, name + "-stradel.png")
            matrix = [str(v) for row in cam["matrix"] for v in row]
            run([probe, "render", model, picture, str(cam["size"]), str(cam["scale"])] + matrix)
            iou = float(run([probe, "iou", os.path.join(made, name + "-blender.png"),
                             picture]).stdout)
            print("%s.%s: %d polygons, silhouettes overlap %.4f"
                  % (name, fmt, len(dump["polygons"]), iou))
            if iou < MIN_IOU:
                failures.append("%s.%s: silhouettes overlap %.4f < %.2f"
                                % (name, fmt, iou, MIN_IOU))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
