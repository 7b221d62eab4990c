"""Blender's own picture of a Stradel export, for the README (run inside Blender):
    blender -b --factory-startup --python scripts/blender-render.py -- MODEL.glb OUT.png [W H]
Imports the model, looks at it from the game's +y side (a stand's front), left and above,
with the Workbench engine (the textures shown), and writes the picture."""

import math
import sys

import bpy
import numpy
from mathutils import Vector

if not hasattr(numpy, "bool"):
    numpy.bool = bool  # the glTF importer of Blender 3.4 still uses it

args = sys.argv[sys.argv.index("--") + 1:]
model, out = args[0], args[1]
width, height = (int(args[2]), int(args[3])) if len(args) > 3 else (640, 400)

bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=model)
points = [o.matrix_world @ Vector(c) for o in bpy.context.scene.objects if o.type == "MESH"
          for c in o.bound_box]
lo = Vector([min(p[i] for p in points) for i in range(3)])
hi = Vector([max(p[i] for p in points) for i in range(3)])
centre, size = (lo + hi) / 2, (hi - lo).length

cam = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
bpy.context.scene.collection.objects.link(cam)
direction = Vector((-math.sin(math.radians(40)), math.cos(math.radians(40)), 0.6)).normalized()
cam.location = centre + direction * size * 1.3
cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
cam.data.lens = 40
scene = bpy.context.scene
scene.camera = cam
scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.color_type = "TEXTURE"
scene.display.shading.show_backface_culling = False
scene.render.resolution_x, scene.render.resolution_y = width, height
scene.render.resolution_percentage = 100
scene.render.film_transparent = False
world = bpy.data.worlds.new("world")
world.color = (1, 1, 1)
scene.world = world
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
