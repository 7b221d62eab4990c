# Run by Blender (blender -b --factory-startup --python make_meshes.py -- OUTDIR): makes a
# textured cube with UVs, a cylinder and a named hierarchy of three objects, exports each to
# .glb, .obj and .fbx, writes Blender's own data of them (world positions of every corner with
# its UV, face sizes, parents) to OUTDIR/NAME.json and renders each with the workbench engine
# from an orthographic camera to OUTDIR/NAME-blender.png.
import json
import math
import os
import sys

import bpy
import mathutils

out = sys.argv[sys.argv.index("--") + 1]
os.makedirs(out, exist_ok=True)

CAMERA_SCALE = 6.0
SIZE = 200


def clear():
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.object.delete()
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.images, bpy.data.cameras):
        for item in list(block):
            block.remove(item)


def checker_image():
    image = bpy.data.images.new("checker", 16, 16)
    pixels = []
    for y in range(16):
        for x in range(16):
            on = ((x // 4) + (y // 4)) % 2 == 0
            # Colours of the built-in palette, so the mip can hold them exactly.
            c = (255, 255, 255) if on else (51, 89, 124)
            if x < 2 and y < 2:
                c = (107, 107, 107)
            pixels += [c[0] / 255, c[1] / 255, c[2] / 255, 1.0]
    image.pixels = pixels
    image.filepath_raw = os.path.join(out, "checker.png")
    image.file_format = "PNG"
    image.save()
    return image


def textured_material(image):
    mat = bpy.data.materials.new("Checker")
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    tex = mat.node_tree.nodes.new("ShaderNodeTexImage")
    tex.image = image
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def colour_material(name, rgba):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = rgba
    mat.diffuse_color = rgba
    return mat


def make_cube():
    bpy.ops.mesh.primitive_cube_add(size=2, location=(0.5, -0.25, 1.0))
    cube = bpy.context.active_object
    cube.name = "Cube"
    cube.data.name = "CubeMesh"
    cube.rotation_euler = (0, 0, math.radians(20))
    cube.data.materials.append(textured_material(checker_image()))


def make_cylinder():
    bpy.ops.mesh.primitive_cylinder_add(vertices=12, radius=1, depth=2, location=(0, 0, 1))
    cyl = bpy.context.active_object
    cyl.name = "Cylinder"
    cyl.data.name = "CylinderMesh"
    cyl.data.materials.append(colour_material("Red", (0.8, 0.2, 0.1, 1)))


def make_hierarchy():
    bpy.ops.mesh.primitive_cube_add(size=2, location=(0, 0, 0.5))
    base = bpy.context.active_object
    base.name = "Base"
    base.scale = (1.5, 1.5, 0.5)
    base.data.materials.append(colour_material("Grey", (0.5, 0.5, 0.5, 1)))
    bpy.ops.mesh.primitive_cube_add(size=1)
    arm = bpy.context.active_object
    arm.name = "Arm"
    arm.data.materials.append(colour_material("Blue", (0.1, 0.2, 0.8, 1)))
    arm.parent = base
    arm.location = (0.3, 0.0, 2.0)
    arm.rotation_euler = (0, math.radians(30), 0)
    bpy.ops.mesh.primitive_uv_sphere_add(segments=8, ring_count=4, radius=0.4)
    hand = bpy.context.active_object
    hand.name = "Hand"
    hand.data.materials.append(colour_material("Green", (0.1, 0.7, 0.2, 1)))
    hand.parent = arm
    hand.location = (0.0, 0.0, 1.0)
    hand.rotation_euler = (math.radians(45), 0, math.radians(10))


def blender_data():
    bpy.context.view_layer.update()
    objects = []
    for obj in bpy.data.objects:
        if obj.type != "MESH":
            continue
        mesh = obj.data
        world = obj.matrix_world
        uv = mesh.uv_layers.active.data if mesh.uv_layers.active else None
        corners = []
        faces = []
        for poly in mesh.polygons:
            faces.append(poly.loop_total)
            for li in poly.loop_indices:
                p = world @ mesh.vertices[mesh.loops[li].vertex_index].co
                entry = {"p": [p.x, p.y, p.z]}
                if uv is not None:
                    entry["uv"] = [uv[li].uv.x, uv[li].uv.y]
                corners.append(entry)
        objects.append({
            "name": obj.name,
            "parent": obj.parent.name if obj.parent else None,
            "faces": faces,
            "corners": corners,
            "points": [list(world @ v.co) for v in mesh.vertices],
            "textured": any(n.type == "TEX_IMAGE" for m in mesh.materials
                            for n in (m.node_tree.nodes if m.use_nodes else [])),
        })
    return objects


def camera():
    cam_data = bpy.data.cameras.new("Camera")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = CAMERA_SCALE
    cam = bpy.data.objects.new("Camera", cam_data)
    bpy.context.scene.collection.objects.link(cam)
    direction = mathutils.Vector((1.0, -1.4, 0.9)).normalized()
    target = mathutils.Vector((0.0, 0.0, 1.0))
    cam.location = target + direction * 20
    cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    bpy.context.scene.camera = cam
    bpy.context.view_layer.update()
    return cam


def render(name, cam):
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.render.resolution_x = SIZE
    scene.render.resolution_y = SIZE
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = True
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.display.shading.light = "FLAT"
    scene.display.render_aa = "OFF"
    scene.render.filepath = os.path.join(out, name + "-blender.png")
    bpy.ops.render.render(write_still=True)
    return [list(row) for row in cam.matrix_world]


def export(name):
    base = os.path.join(out, name)
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.export_scene.gltf(filepath=base + ".glb", export_format="GLB", use_selection=True)
    bpy.ops.wm.obj_export(filepath=base + ".obj", export_selected_objects=True,
                          path_mode="RELATIVE")
    bpy.ops.export_scene.fbx(filepath=base + ".fbx", use_selection=True, path_mode="COPY",
                             embed_textures=False)


for name, make in (("cube", make_cube), ("cylinder", make_cylinder),
                   ("hierarchy", make_hierarchy)):
    clear()
    make()
    data = blender_data()
    export(name)
    cam = camera()
    matrix = render(name, cam)
    with open(os.path.join(out, name + ".json"), "w") as f:
        json.dump({"objects": data, "camera": {"matrix": matrix, "scale": CAMERA_SCALE,
                                               "size": SIZE}}, f)
