// A node of the scene hierarchy: children, mesh attribute and transform properties.
#pragma once

#include <optional>

#include "platform/fbx/AffineMatrix.h"
#include "platform/fbx/Mesh.h"
#include "platform/fbx/Object.h"

namespace fbx {

class Node : public Object {
public:
    static constexpr Class CLASS = Class::Node;

    explicit Node(std::string name) : Object(CLASS, std::move(name)) {}

    // Children are the node's Node sources, in connection order.
    int childCount() const { return sourceCount(Class::Node); }
    // Null when i is out of range.
    Node* child(int i) const { return source<Node>(i); }
    Node* parent() const { return parent_; }
    // The node's Mesh sources, in connection order: most nodes have one, some several, and
    // mesh(i) is null when i is out of range.
    int meshCount() const { return sourceCount(Class::Mesh); }
    Mesh* mesh(int i = 0) const { return source<Mesh>(i); }

    // Makes `child` a child of this node; refused (false) when the child is this node or already
    // has a parent. The caller rules out longer cycles: a walk up the chain per link would make
    // a long chain cost quadratic time, so the scene builder checks a whole file at once.
    bool adopt(Node* child);

    // Static transform (no animation is read): local = T Roff Rp Rpre R Rpost^-1 Rp^-1 Soff Sp S Sp^-1.
    AffineMatrix evaluateLocalTransform() const;
    // The parent's global transform times the local one. Computed once for each node, on first
    // use after the scene is built, so that the nodes of a deep chain do not each walk it.
    AffineMatrix evaluateGlobalTransform() const;
    // T x R x S of the node's GeometricTranslation, GeometricRotation (in the order of its Lcl
    // Rotation) and GeometricScaling: it places the node's own mesh and none of its children.
    // Empty when they are all at their defaults.
    std::optional<AffineMatrix> geometricTransform() const;

private:
    Double3 vector3(const std::string& property, const Double3& fallback) const;
    bool rotationActive() const;
    RotationOrder rotationOrder() const;

    Node* parent_ = nullptr;
    mutable std::optional<AffineMatrix> global_;
};

} // namespace fbx
