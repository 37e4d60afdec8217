#pragma once
// A 2D affine transform, the one kind of placement a drawn layer has.
#include <cmath>

namespace lark::puppet {

struct Point {
    float x = 0;
    float y = 0;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty), as a canvas transform does.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on a y-down canvas.
    static Affine Rotate(float degrees) {
        constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
        const float r = degrees * kRadiansPerDegree;
        return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    }

    // this after other: (A * B)(p) = A(B(p)).
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    float Determinant() const { return a * d - b * c; }

    // A collapsed transform (scale 0) has no inverse; the caller checks Determinant first.
    Affine Inverse() const {
        const float det = Determinant();
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace lark::puppet
