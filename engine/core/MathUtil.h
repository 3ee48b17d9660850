#pragma once
// The space convention: y up, forward +z, right +x, a positive yaw turns +z towards +x.
// Euler angles are degrees applied z, then x, then y: q = qy * qx * qz.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gm {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;
constexpr float Epsilon = 1e-6f;

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Right() { return {1, 0, 0}; }

Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// The rotation whose forward is dir and whose up is as close to up as possible. Identity for a zero dir.
Quat LookRotation(const Vec3& dir, const Vec3& up = Up());
float Angle(const Quat& a, const Quat& b);        // degrees
float Angle(const Vec3& a, const Vec3& b);        // degrees, 0 for a zero vector
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Turns current towards target by at most maxRadians, keeping current's length.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxLengthDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
// Critically damped follow; never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);    // shortest difference, degrees, -180..180
float Clamp01(float v);
Vec3 ClampMagnitude(const Vec3& v, float max);
Vec3 SafeNormalize(const Vec3& v);
Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);

} // namespace math
} // namespace gm
