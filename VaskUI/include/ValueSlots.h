// A row that keeps every value it is given and hands it back: one slot per
// value type behind the nine value interfaces, nothing converted between
// them, nothing shown or sent. Every slot starts at zero.
#ifndef VASKUI_VALUESLOTS_H
#define VASKUI_VALUESLOTS_H

#include <string>
#include <utility>

#include "ValInterface.h"

class ValueSlots : public EveryVal
{
public:
    void GetValue(int &value) override { value = m_int; }
    void SetValue(int value) override { m_int = value; }
    void GetValue(double &value) override { value = m_real; }
    void SetValue(double value) override { m_real = value; }
    void GetValue(Vec2d &value) override { value = m_vec2; }
    void SetValue(Vec2d value) override { m_vec2 = value; }
    void GetValue(Vec3d &value) override { value = m_vec3; }
    void SetValue(Vec3d value) override { m_vec3 = value; }
    void GetValue(Vec4d &value) override { value = m_vec4; }
    void SetValue(Vec4d value) override { m_vec4 = value; }
    void GetValue(Quaternion &value) override { value = m_quaternion; }
    void SetValue(Quaternion value) override { m_quaternion = value; }
    void GetValue(Color &value) override { value = m_colour; }
    void SetValue(Color value) override { m_colour = value; }
    void GetValue(ColorA &value) override { value = m_colourA; }
    void SetValue(ColorA value) override { m_colourA = value; }
    void GetValue(std::string &value) override { value = m_string; }
    void SetValue(std::string value) override { m_string = std::move(value); }

protected:
    // A row is never deleted through its slots.
    ~ValueSlots() = default;

private:
    int m_int = 0;
    double m_real = 0.0;
    Vec2d m_vec2{0.0, 0.0};
    Vec3d m_vec3{0.0, 0.0, 0.0};
    Vec4d m_vec4{0.0, 0.0, 0.0, 0.0};
    Quaternion m_quaternion{0.0, 0.0, 0.0, 0.0};
    Color m_colour{0.0, 0.0, 0.0};
    ColorA m_colourA{0.0, 0.0, 0.0, 0.0};
    std::string m_string;
};

#endif
