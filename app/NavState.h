#pragma once
// The navigation's camera pose and its control vector: per axis an absolute
// setting or a displacement driven by a velocity and an acceleration.
#include <cmath>
#include <vector>

#include "NavHelpers.h"
#include "Vectors.h"
#include "dprintf.h"

// All planet-centred; the view direction is always up x right.
class NavState
{
public:
    virtual ~NavState() = default;
    Vec3d m_pos;
    Vec3d m_right;
    Vec3d m_up;

    bool IsFinite() const { return ::IsFinite(m_pos) && ::IsFinite(m_right) && ::IsFinite(m_up); }
};

template <class Axis, class Op>
class ControlVector
{
public:
    struct magnitude
    {
        bool m_bActive = false; // the value is an absolute setting, not a displacement
        double m_value = 0.0;
        double m_velocity = 0.0;     // per second
        double m_acceleration = 0.0; // per second squared
    };

    std::vector<magnitude> m_vector;
    int m_size = 0;
    double m_zero = 0.0;

    virtual ~ControlVector() = default;

    void Resize(int n)
    {
        m_vector.assign(n, magnitude());
        m_size = n;
    }
    magnitude &operator[](Axis a) { return m_vector[static_cast<int>(a)]; }
    const magnitude &operator[](Axis a) const { return m_vector[static_cast<int>(a)]; }
    magnitude &At(int i) { return m_vector[i]; }
    const magnitude &At(int i) const { return m_vector[i]; }

    // Every element at rest with value 0; accelerations stay.
    void Freeze()
    {
        for (magnitude &x : m_vector)
        {
            x.m_bActive = false;
            x.m_value = m_zero;
            x.m_velocity = m_zero;
        }
    }

    // One of the twenty operations on an axis. false (nothing changed) for an
    // unknown operation or axis, and for an amount that is not a finite number,
    // which would otherwise be integrated into the pose at every step.
    bool Apply(Axis axis, Op op, double d, double c)
    {
        const int i = static_cast<int>(axis);
        if (i < 0 || i >= m_size)
            return false;
        if (!std::isfinite(d) || !std::isfinite(c))
            return false;
        magnitude &x = m_vector[i];
        const double v = x.m_velocity;
        switch (static_cast<int>(op))
        {
        case VT_SET_VALUE:
            x.m_bActive = true;
            x.m_value = d;
            x.m_velocity = 0;
            x.m_acceleration = 0;
            break;
        case VT_SET_VELOCITY:
            x.m_bActive = false;
            x.m_velocity = d;
            x.m_acceleration = 0;
            break;
        case VT_SET_ACCELERATION:
            x.m_bActive = false;
            x.m_velocity = 0;
            x.m_acceleration = d;
            break;
        case VT_SET_VALUE_ONLY:
            x.m_bActive = true;
            x.m_value = d;
            break;
        case VT_SET_VELOCITY_ONLY:
            x.m_velocity = d;
            break;
        case VT_SET_ACCELERATION_ONLY:
            x.m_acceleration = d;
            break;
        case VT_ADD_VALUE:
            x.m_bActive = true;
            x.m_value += d;
            x.m_velocity = 0;
            x.m_acceleration = 0;
            break;
        case VT_ADD_VELOCITY:
            x.m_bActive = false;
            x.m_velocity += d;
            x.m_acceleration = 0;
            break;
        case VT_ADD_ACCELERATION:
            x.m_bActive = false;
            x.m_velocity = 0;
            x.m_acceleration += d;
            break;
        case VT_ADD_VALUE_ONLY:
            x.m_bActive = true;
            x.m_value += d;
            break;
        case VT_ADD_VELOCITY_ONLY:
            x.m_velocity += d;
            break;
        case VT_ADD_ACCELERATION_ONLY:
            x.m_acceleration += d;
            break;
        case VT_SCALE_VALUE:
            x.m_bActive = true;
            x.m_value *= d;
            x.m_velocity = 0;
            x.m_acceleration = 0;
            break;
        case VT_SCALE_VELOCITY:
            x.m_bActive = false;
            x.m_velocity *= d;
            x.m_acceleration = 0;
            break;
        case VT_SCALE_ACCELERATION:
            x.m_bActive = false;
            x.m_velocity = 0;
            x.m_acceleration *= d;
            break;
        case VT_SCALE_VALUE_ONLY:
            x.m_bActive = true;
            x.m_value *= d;
            break;
        case VT_SCALE_VELOCITY_ONLY:
            x.m_velocity *= d;
            break;
        case VT_SCALE_ACCELERATION_ONLY:
            x.m_acceleration *= d;
            break;
        case VT_SCALEAC_VELOCITY_LEAVEZERO:
        {
            dprintf("VT_SCALEAC_VELOCITY_LEAVEZERO\n");
            x.m_bActive = false;
            x.m_acceleration = 0;
            if (v != 0 || d == 0)
            {
                x.m_velocity = v + std::fabs(v) * d;
                dprintf("Setting vel %f nonzero %f\n", v, x.m_velocity);
            }
            else
            {
                // An axis at rest starts with the magnitude.
                x.m_velocity = d > 0 ? c : -c;
                dprintf("Setting vel %f newval %f\n", v, x.m_velocity);
            }
            break;
        }
        case VT_SCALEAC_VELOCITY_CLAMPZERO:
        {
            dprintf("VT_SCALEAC_VELOCITY_CLAMPZERO\n");
            x.m_bActive = false;
            x.m_acceleration = 0;
            const double n = v + std::fabs(v) * d;
            // A braked axis slower than the magnitude stops instead of crossing zero.
            if (d == 0 || (std::fabs(n) < c && ((n > 0 && d < 0) || (n < 0 && d > 0))))
            {
                dprintf("Explicitly clamped to zero\n");
                x.m_velocity = 0;
            }
            else
            {
                x.m_velocity = n;
            }
            dprintf("vel = %f, newvel = %f, mag = %f\n", v, x.m_velocity, c);
            break;
        }
        default:
            return false;
        }
        return true;
    }
};

using NavControlVector = ControlVector<VaskFlight, VaskVectorType>;
