// Node hierarchy and transform evaluation.
#include "platform/fbx/Node.h"

#include <vector>

namespace fbx {

// A node that already has a parent is refused even when that parent is this node, so a repeated
// link adds no second source. addSource files the child under each class it is a kind of, which is
// how childCount and child(i) find it.
bool Node::adopt(Node* child)
{
    if (child == nullptr || child == this || child->parent_ != nullptr) {
        return false;
    }
    // parent_ is what evaluateGlobalTransform walks upward, while child(i) reads the sources, so
    // both must be set together.
    child->parent_ = this;
    addSource(child);
    return true;
}

// Reads the first three values through Property::number, so a text value among them reads as 0. A
// property with fewer than three values, or one found neither on the object nor in its type's
// defaults, gives `fallback`.
Double3 Node::vector3(const std::string& property, const Double3& fallback) const
{
    const Property* p = findProperty(property);
    if (p == nullptr || p->values().size() < 3) {
        return fallback;
    }
    return {p->number(0), p->number(1), p->number(2)};
}

// Pre- and post-rotation and the rotation order count only on a node with rotation active.
bool Node::rotationActive() const
{
    const Property* active = findProperty("RotationActive");
    // A missing property, a 0, or a value that is not a number all read as inactive.
    return active != nullptr && active->number(0) != 0.0;
}

RotationOrder Node::rotationOrder() const
{
    const Property* orderProperty = findProperty("RotationOrder");
    // When rotation is inactive, any RotationOrder property is ignored and XYZ is used.
    if (!rotationActive() || orderProperty == nullptr) {
        return RotationOrder::XYZ;
    }
    // The cast below relies on RotationOrder's enumerators having the values 0 to 5 in the file's
    // order. A fractional code truncates: 2.7 becomes 2.
    const double code = orderProperty->number(0);
    // 6, spheric XYZ, reads as XYZ; anything else unknown too.
    return code >= 0.0 && code <= 5.0 ? static_cast<RotationOrder>(static_cast<int>(code)) : RotationOrder::XYZ;
}

AffineMatrix Node::evaluateLocalTransform() const
{
    const Double3 zero{0.0, 0.0, 0.0};
    const bool active = rotationActive();
    // Pre- and post-rotation are always built in XYZ order, whatever the node's RotationOrder. On
    // an inactive node both are rotations by zero angles.
    const AffineMatrix preRotation =
        AffineMatrix::rotation(active ? vector3("PreRotation", zero) : zero, RotationOrder::XYZ);
    const AffineMatrix postRotation =
        AffineMatrix::rotation(active ? vector3("PostRotation", zero) : zero, RotationOrder::XYZ);
    const Double3 rotationPivot = vector3("RotationPivot", zero);
    const Double3 scalingPivot = vector3("ScalingPivot", zero);
    // The negated pivots give the Rp^-1 and Sp^-1 translations of the formula.
    const Double3 inverseRotationPivot{-rotationPivot[0], -rotationPivot[1], -rotationPivot[2]};
    const Double3 inverseScalingPivot{-scalingPivot[0], -scalingPivot[1], -scalingPivot[2]};

    // transposedRotation stands for Rpost^-1, because the transpose of a pure rotation is its
    // inverse.
    return AffineMatrix::translation(vector3("Lcl Translation", zero)) *
           AffineMatrix::translation(vector3("RotationOffset", zero)) * AffineMatrix::translation(rotationPivot) *
           preRotation * AffineMatrix::rotation(vector3("Lcl Rotation", zero), rotationOrder()) *
           postRotation.transposedRotation() * AffineMatrix::translation(inverseRotationPivot) *
           AffineMatrix::translation(vector3("ScalingOffset", zero)) * AffineMatrix::translation(scalingPivot) *
           AffineMatrix::scaling(vector3("Lcl Scaling", {1.0, 1.0, 1.0})) *
           AffineMatrix::translation(inverseScalingPivot);
}

AffineMatrix Node::evaluateGlobalTransform() const
{
    std::vector<const Node*> pending;
    // Collects this node and its ancestors up to, but not including, the first whose global_ is
    // already set, or up to the top of the chain.
    for (const Node* n = this; n != nullptr && !n->global_; n = n->parent_) {
        pending.push_back(n);
    }
    for (auto n = pending.rbegin(); n != pending.rend(); ++n) {
        // Works from the topmost uncached node down, so each parent's global_ is set before its
        // child needs it. For root→A→B with nothing cached, a call on B gives pending = [B, A,
        // root] and computes root, then A = root·A, then B = A·B.
        const Node* parent = (*n)->parent_;
        (*n)->global_ = parent ? *parent->global_ * (*n)->evaluateLocalTransform() : (*n)->evaluateLocalTransform();
    }
    // When this node was already cached, pending is empty and the stored matrix is returned
    // unchanged.
    return *global_;
}

std::optional<AffineMatrix> Node::geometricTransform() const
{
    const Double3 zero{0.0, 0.0, 0.0};
    const Double3 one{1.0, 1.0, 1.0};
    const Double3 translation = vector3("GeometricTranslation", zero);
    const Double3 rotation = vector3("GeometricRotation", zero);
    const Double3 scaling = vector3("GeometricScaling", one);
    // The comparison is exact: a scaling of 1.0000001 still yields a matrix.
    if (translation == zero && rotation == zero && scaling == one) {
        return std::nullopt;
    }
    // The rotation order follows the node's own order, which is XYZ when rotation is inactive.
    return AffineMatrix::translation(translation) * AffineMatrix::rotation(rotation, rotationOrder()) *
           AffineMatrix::scaling(scaling);
}

} // namespace fbx
