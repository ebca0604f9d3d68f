// The four matrices every drawable keeps and hands to its programs.
#pragma once

#include "app/Matrix.h"

// Each matrix starts as the identity from Matrix's default constructor. The reference accessors
// let callers edit a matrix in place, while the Copy accessors return a value whose changes never
// reach the block.
class TransformBlock {
public:
    Matrix& model() { return model_; }
    Matrix& view() { return view_; }
    Matrix& projection() { return projection_; }
    Matrix& normal() { return normal_; }
    const Matrix& model() const { return model_; }
    const Matrix& view() const { return view_; }
    const Matrix& projection() const { return projection_; }
    const Matrix& normal() const { return normal_; }

    Matrix modelCopy() const { return model_; }
    Matrix viewCopy() const { return view_; }
    Matrix projectionCopy() const { return projection_; }

    void setModel(const Matrix& m) { model_ = m; }
    void setView(const Matrix& m) { view_ = m; }
    void setProjection(const Matrix& m) { projection_ = m; }
    void setNormal(const Matrix& m) { normal_ = m; }

private:
    Matrix model_;
    Matrix view_;
    Matrix projection_;
    // Set only through setNormal or normal(); nothing here derives it from model_.
    Matrix normal_;
};
