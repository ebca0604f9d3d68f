# Writes the million-triangle Blender exports that fbx_import_cost reads, into <folder>/<name>/<name>.fbx
# (the layout a Model name reads): the stock monkey subdivided five times, once as quads and once
# triangulated by the exporter, with the exporter's default settings otherwise.
#   blender --background --factory-startup --python tools/fbxstress/blender_exports.py -- <folder>
import os
import sys

import bpy

LEVELS = 5


def monkey():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.mesh.primitive_monkey_add()
    shape = bpy.context.active_object
    modifier = shape.modifiers.new("Subdivision", "SUBSURF")
    modifier.levels = LEVELS
    modifier.render_levels = LEVELS
    bpy.ops.object.modifier_apply(modifier=modifier.name)
    return shape


def export(folder, name, triangulate):
    directory = os.path.join(folder, name)
    os.makedirs(directory, exist_ok=True)
    path = os.path.join(directory, name + ".fbx")
    bpy.ops.export_scene.fbx(filepath=path, use_triangles=triangulate)
    print("%s/%s.fbx %d bytes" % (name, name, os.path.getsize(path)))


def main():
    arguments = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if len(arguments) != 1:
        sys.exit("usage: blender --background --factory-startup --python blender_exports.py -- <folder>")
    shape = monkey()
    faces = len(shape.data.polygons)
    print("monkey: %d faces, %d triangles" % (faces, sum(len(p.vertices) - 2 for p in shape.data.polygons)))
    export(arguments[0], "monkey-quads", False)
    export(arguments[0], "monkey-triangles", True)


main()
