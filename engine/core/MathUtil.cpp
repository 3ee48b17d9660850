/*
 * Builds and takes apart rotations, and steps values, vectors and rotations towards a target
 * without passing it. Callers work in degrees except for the vector RotateTowards, which takes
 * radians; the trigonometry inside is in radians throughout. The functions keep no state:
 * SmoothDamp's velocity belongs to the caller, who hands the same variable back on each step.
 * Near-zero lengths and angles are caught before a division wherever a direction may be missing.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace gm::math {

Quat Euler(const Vec3& d) { return Euler(d.x, d.y, d.z); }

Quat Euler(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(z * Deg2Rad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// fmod keeps the sign, so -90 stays -90 and then becomes 270. Anything within 1e-4 of a full turn
// reads as 0, so a rounding error of -0.00001 does not show up as nearly 360.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vec3 EulerAngles(const Quat& q) {
    // M = Ry Rx Rz: forward = (cx sy, -sx, cx cy); right.y = sz cx; up.y = cz cx.
    Vec3 f = q * Vec3(0, 0, 1);
    Vec3 r = q * Vec3(1, 0, 0);
    Vec3 u = q * Vec3(0, 1, 0);
    // Rounding can push the value just past 1, where asin would return NaN.
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.26 degrees of vertical, forward's x and z are too small to give a yaw.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: fold roll into yaw.
        z = 0;
        // Only the difference or sum of yaw and roll is left here: Euler(90, 30, 10) comes back as
        // (90, 20, 0), the same rotation.
        y = std::atan2(-r.z, r.x);
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, SafeNormalize(axis));
}

Quat LookRotation(const Vec3& dirIn, const Vec3& upIn) {
    float len = glm::length(dirIn);
    if (len < Epsilon) return Quat(1, 0, 0, 0);
    Vec3 f = dirIn / len;
    Vec3 up = upIn;
    // An up nearly parallel to forward would make the cross product vanish and its normalisation
    // NaN, so another axis stands in: looking straight up uses +z.
    if (std::abs(glm::dot(f, SafeNormalize(up))) > 0.9999f) up = std::abs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    // Left-handed basis: right = up x forward.
    Vec3 r = glm::normalize(glm::cross(up, f));
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the images of +x, +y, +z
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, so the result is doubled; angles under about 0.16 degrees count as 0.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < Epsilon || lb < Epsilon) return 0;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by a zero angle and lands exactly on the target. Otherwise the step is a
    // fraction of the arc: 90 degrees apart with a limit of 30 gives a third.
    if (angle < 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Direction and length move separately: the direction turns by up to maxRadians while the length
// goes from, say, 2 towards 5 by maxLengthDelta. A zero vector has no direction, so that case
// moves in a straight line.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxLengthDelta) {
    float lc = glm::length(current), lt = glm::length(target);
    if (lc < Epsilon || lt < Epsilon) return MoveTowards(current, target, maxLengthDelta);
    Vec3 a = current / lc, b = target / lt;
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    Vec3 dir;
    if (angle < 1e-6f) {
        dir = b;
    } else {
        float t = std::min(1.0f, maxRadians / angle);
        // Slerp between unit vectors. Opposite vectors have no plane of their own: turn about up (the
        // part of it square to current), so that a walker reversing stays level.
        if (angle > 3.14159f - 1e-4f) {
            Vec3 axis = Vec3(0, 1, 0) - a * a.y;
            // A vertical current leaves nothing of up square to it, so a horizontal axis is used.
            if (glm::length(axis) < 1e-3f) axis = glm::cross(a, Vec3(1, 0, 0));
            dir = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
        } else {
            // The branches above keep this divisor away from zero.
            float s = std::sin(angle);
            dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
        }
    }
    float len = MoveTowards(lc, lt, maxLengthDelta);
    return glm::normalize(dir) * len;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < Epsilon) return target;
    return current + d / len * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    // Limiting the gap limits the speed: maxSpeed 10 with smoothTime 0.5 chases a point at most 5
    // away.
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // Compares with the real target, not the limited one: going from 8 to 10, a result of 10.3
    // becomes 10 and the velocity 0.
    if ((original - current > 0.0f) == (result > original)) {
        result = original;
        velocity = dt > 0 ? (result - original) / dt : 0;
    }
    return result;
}

// Here dt comes before maxSpeed, the reverse of the float version, and swapped arguments still
// compile. The gap is limited by its length, not per axis, so the direction is kept.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vec3 tgt = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    Vec3 result = tgt + (change + temp) * k;
    // No overshoot: once past the target, stop on it.
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        velocity = Vec3(0);
    }
    return result;
}

// floor rather than truncation makes negatives wrap upwards: Repeat(-30, 360) is 330. length must
// be positive.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, then -20. Exactly
    // half a turn stays 180.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vec3 ClampMagnitude(const Vec3& v, float max) {
    float l = glm::length(v);
    return l > max && l > 0 ? v / l * max : v;
}

Vec3 SafeNormalize(const Vec3& v) {
    float l = glm::length(v);
    return l < Epsilon ? Vec3(0) : v / l;
}

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    // Scaling the rotation's columns means a point is scaled first, then rotated, then moved.
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1);
    return m;
}

} // namespace gm::math
