"""Run inside Blender (blender -b --factory-startup --python blender_read.py -- OUT.json FILE...):
imports each model file into an empty scene and writes what Blender made of it, from its own
data: objects with their world matrices, polygons and world vertex positions, materials with
their base colour and image, images with their sizes and pixels. A .png is only loaded."""

import json
import sys

import bpy
import numpy

if not hasattr(numpy, "bool"):
    numpy.bool = bool  # the glTF importer of Blender 3.4 still uses it


def clear():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def image_data(img):
    w, h = img.size
    px = numpy.array(img.pixels[:], dtype=numpy.float32).reshape(h, w, -1)[:, :, :3]
    # Top row first, bytes, as the files hold them.
    return {"size": [w, h], "rgb": numpy.rint(px[::-1] * 255).astype(int).flatten().tolist()}


def base_colour(socket):
    """The colour a Base Color input gets: its own value, or the colour factor an importer
    mixes with the image (the image's own colour counts as white)."""
    if not socket.is_linked:
        return list(socket.default_value)[:3]
    node = socket.links[0].from_node
    if node.type == "TEX_IMAGE":
        return [1.0, 1.0, 1.0]
    for inp in node.inputs:
        if inp.type == "RGBA" and not inp.is_linked:
            return list(inp.default_value)[:3]
    for inp in node.inputs:
        if inp.type == "RGBA" and inp.is_linked:
            return base_colour(inp)
    return None


def material_data(mat):
    out = {"name": mat.name, "colour": None, "image": None}
    if mat.use_nodes and mat.node_tree:
        for node in mat.node_tree.nodes:
            if node.type == "BSDF_PRINCIPLED":
                out["colour"] = base_colour(node.inputs["Base Color"])
            if node.type == "TEX_IMAGE" and node.image:
                out["image"] = node.image.name
    return out


def scene_data():
    objects = []
    for ob in bpy.context.scene.objects:
        entry = {"name": ob.name, "type": ob.type,
                 "parent": ob.parent.name if ob.parent else None,
                 "matrix": [list(r) for r in ob.matrix_world]}
        if ob.type == "MESH":
            me = ob.data
            entry["mesh"] = me.name
            entry["polygons"] = len(me.polygons)
            entry["edges"] = len(me.edges)
            entry["loose_edges"] = sum(1 for e in me.edges if e.is_loose)
            entry["vertices"] = [list(ob.matrix_world @ v.co) for v in me.vertices]
            entry["materials"] = [m.name for m in me.materials if m]
            entry["groups"] = [g.name for g in ob.vertex_groups]
        objects.append(entry)
    materials = [material_data(m) for m in bpy.data.materials]
    images = {img.name: image_data(img) for img in bpy.data.images if img.size[0] > 0}
    return {"objects": objects, "materials": materials, "images": images}


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    out, files = args[0], args[1:]
    result = {}
    for path in files:
        clear()
        if path.endswith(".png"):
            img = bpy.data.images.load(path)
            result[path] = image_data(img)
            continue
        if path.endswith(".obj"):
            bpy.ops.wm.obj_import(filepath=path, import_vertex_groups=True)
        else:
            bpy.ops.import_scene.gltf(filepath=path)
        result[path] = scene_data()
    with open(out, "w") as f:
        json.dump(result, f)


main()
