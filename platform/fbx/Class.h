// The object classes of a scene, for sources by class and is-a tests.
#pragma once

namespace fbx {

// Object is the root; FileTexture and LayeredTexture are kinds of Texture.
enum class Class { Object, Node, Mesh, SurfaceMaterial, Texture, FileTexture, LayeredTexture };
constexpr int CLASS_COUNT = 7;

// True when `kind` is `base` or derives from it.
bool derivesFrom(Class kind, Class base);

} // namespace fbx
