/*
 * Turns the control vector into motion through one fixed sequence. UpdateValue integrates each
 * axis into a displacement, ApplyValue moves and turns the pose by it, and the hooks around them
 * let a derived model note the start of the step and correct its end. The results live in a
 * ResultVector local to Step, so this base keeps no state between steps. The derived models call
 * the base PostProcess last, so its distance limit sees the final position.
 */
#include "NavModel.h"

#include <algorithm>
#include <cmath>

double SafeAcos(double c)
{
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

bool NavModel::Step(NavControlVector &cv, unsigned now, unsigned dt, NavState &s, Core *core)
{
    ResultVector rv;
    PreProcess(now, dt, cv, s, core);
    UpdateValue(cv, now, dt, rv, core);
    MangleValue(cv, now, dt, rv, core);
    ApplyValue(rv, now, dt, s, core);
    PostProcess(now, dt, cv, rv, s, core);
    return true;
}

bool NavModel::PreProcess(unsigned, unsigned, NavControlVector &, NavState &, Core *)
{
    return true;
}

bool NavModel::UpdateValue(const NavControlVector &cv, unsigned, unsigned dt, ResultVector &rv, Core *)
{
    const double t = dt / 1000.0;
    for (int i = 0; i < cv.m_size; ++i)
    {
        const auto &x = cv.At(i);
        double d = 0.5 * x.m_acceleration * t * t + x.m_velocity * t;
        const double limit = NavRateLimit(i);
        // The limit is on the mean rate over the step: a pitch velocity of 100 at a dt of 100
        // gives d = 10, a rate of 100 per second, and is cut to about 3.14. A zero dt must skip
        // the division.
        if (limit > 0.0 && t > 0.0 && std::fabs(d / t) > limit)
            d = d / t < 0 ? -limit * t : limit * t;
        rv.Set(static_cast<VaskFlight>(i), x.m_bActive, x.m_bActive ? x.m_value + d : d);
    }
    return true;
}

bool NavModel::MangleValue(const NavControlVector &, unsigned, unsigned, ResultVector &, Core *)
{
    return true;
}

bool NavModel::ApplyValue(const ResultVector &rv, unsigned, unsigned, NavState &s, Core *)
{
    Vec3d p = s.m_pos;
    const Vec3d a = p.Normalized();
    Vec3d r = s.m_right.Normalized();
    Vec3d u = s.m_up.Normalized();
    Vec3d f = u.Cross(r);
    Matrix rot;
    bool turned = false;
    // The index order matters: the turns (1 to 3) come before the moves (4, 8 and 9), so a step
    // that does both travels along the new heading. Each turn also uses the axes left by the turn
    // before it.
    for (int i = 0; i < rv.GetSize(); ++i)
    {
        bool active;
        double d;
        rv.Get(static_cast<VaskFlight>(i), &active, &d);
        if (active || d == 0.0)
            continue; // an absolute setting moves nothing
        switch (i)
        {
        case FL_PITCH:
            turned = true;
            rot.SetAxisAngle(d, r);
            u *= rot;
            f *= rot;
            break;
        case FL_YAW:
            turned = true;
            rot.SetAxisAngle(d, u);
            r *= rot;
            f *= rot;
            break;
        case FL_ROLL:
            turned = true;
            rot.SetAxisAngle(d, f);
            r *= rot;
            u *= rot;
            break;
        case FL_VELOCITY:
            p += f * d;
            break;
        case FL_STRAFE:
            p += r * d;
            break;
        case FL_ALTITUDE:
            // The vertical is the one at the start of the step, unaffected by moves already added
            // to p.
            p += a * d;
            break;
        default:
            break;
        }
    }
    s.m_pos = p;
    // Normalizing a unit vector again changes its last digits: a state that
    // was not turned keeps its own, so a camera left alone stays still.
    if (turned || std::fabs(s.m_right.Length() - 1.0) > 1e-12)
        s.m_right = r;
    if (turned || std::fabs(s.m_up.Length() - 1.0) > 1e-12)
        s.m_up = u;
    return true;
}

bool NavModel::PostProcess(unsigned, unsigned, NavControlVector &, ResultVector &, NavState &s, Core *)
{
    const double len = s.m_pos.Length();
    if (len > MAXIMUM_DISTTOCORE)
        s.m_pos = s.m_pos * (MAXIMUM_DISTTOCORE / len);
    return true;
}

void NavModel::KeepAttitude(const Vec3d &from, const Vec3d &to, NavState &s)
{
    const Vec3d o = from.Normalized();
    const Vec3d n = to.Normalized();
    const Vec3d axis = o.Cross(n);
    const double c = std::max(-1.0, o.Dot(n));
    // Parallel or opposite directions give no usable axis. Written as a negation, the axis test
    // also returns when the cross product holds a NaN.
    if (!(c < 1.0) || !(axis.Dot(axis) > 1e-20))
        return;
    // sin and 1 - cos of the turn from the cross product: sqrt(1 - c * c) and
    // 1 - c lose most of their digits for the small turns of a single step.
    const double sn = axis.Length();
    // Equals 1 - c, because sn * sn = (1 - c) * (1 + c). For a sine of 0.001 it gives 0.000001 / 2
    // = 0.0000005.
    const double versine = sn * sn / (1.0 + c);
    const Vec3d k = axis.Normalized();
    Matrix K;
    // Cross-product matrix for row vectors: v * K is k cross v. The rotation built below is
    // identity + sin * K + (1 - cos) * K * K.
    K.m[0][0] = 0;
    K.m[0][1] = k.z;
    K.m[0][2] = -k.y;
    K.m[0][3] = 0;
    K.m[1][0] = -k.z;
    K.m[1][1] = 0;
    K.m[1][2] = k.x;
    K.m[1][3] = 0;
    K.m[2][0] = k.y;
    K.m[2][1] = -k.x;
    K.m[2][2] = 0;
    K.m[2][3] = 0;
    K.m[3][0] = 0;
    K.m[3][1] = 0;
    K.m[3][2] = 0;
    K.m[3][3] = 0;
    Matrix sk = K;
    sk *= sn;
    Matrix kk = K * K;
    kk *= versine;
    Matrix t;
    t.SetIdentity();
    t = t + sk + kk;
    s.m_right *= t;
    s.m_up *= t;
}

void NavModel::NoseDrop(const NavControlVector &cv, unsigned dt, NavState &s)
{
    Vec3d r = s.m_right.Normalized();
    Vec3d u = s.m_up.Normalized();
    Vec3d f = u.Cross(r);
    const double v = cv[FL_VELOCITY].m_velocity;
    const Vec3d a = s.m_pos.Normalized();
    const Vec3d across = a.Cross(f);
    Vec3d level;
    // Looking straight up or down there is no level right vector: no bank.
    if (across.Dot(across) > 1e-20 && UnitVector(across, level))
    {
        // 0 with the right vector horizontal and 1 when rolled by 90 degrees; upside down counts
        // as level too. The threshold of 0.01 ignores rolls of less than about 8 degrees.
        const double bank = 1.0 - std::fabs(r.Dot(level));
        if (bank > 0.01)
        {
            // Flying backwards drops no nose; the factor would grow without bound near -10.
            const double ahead = std::max(v, 0.0);
            // A roll of 60 degrees gives a bank of 0.5, and a speed of 10 gives a factor of 0.5,
            // so the nose drops at 2.5 degrees per second.
            const double turn = bank * ahead / (ahead + 10.0) * 0.1745329277777778 * dt / 1000.0;
            const double toDown = SafeAcos((-a).Dot(f));
            const double angle = turn <= toDown ? turn : toDown;
            Matrix rot;
            rot.SetAxisAngle(angle, level);
            u *= rot;
            f *= rot;
            r *= rot;
        }
    }
    s.m_right = r.Normalized();
    s.m_up = u.Normalized();
}
