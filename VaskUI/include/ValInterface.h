// The typed value interfaces through which the owner of a tree reads and
// writes a row's value: a row offers a type by naming its interface among its
// bases, and the owner reaches it by a run-time typed cast from the row.
// Writing a value shows it and sends no hint.
#ifndef VASKUI_VALINTERFACE_H
#define VASKUI_VALINTERFACE_H

#include <string>

#include "Color.h"
#include "Vectors.h"

template <class T>
class ValInterface
{
public:
    virtual void GetValue(T &value) = 0;
    virtual void SetValue(T value) = 0;

protected:
    // A row is never deleted through one of its interfaces.
    ~ValInterface() = default;
};

// In the order of the engine's parameter types 0 to 8.
class IntVal : public ValInterface<int>
{
protected:
    ~IntVal() = default;
};
class RealVal : public ValInterface<double>
{
protected:
    ~RealVal() = default;
};
class Vec2dVal : public ValInterface<Vec2d>
{
protected:
    ~Vec2dVal() = default;
};
class Vec3dVal : public ValInterface<Vec3d>
{
protected:
    ~Vec3dVal() = default;
};
class Vec4dVal : public ValInterface<Vec4d>
{
protected:
    ~Vec4dVal() = default;
};
class QuaternionVal : public ValInterface<Quaternion>
{
protected:
    ~QuaternionVal() = default;
};
class ColorVal : public ValInterface<Color>
{
protected:
    ~ColorVal() = default;
};
class ColorAVal : public ValInterface<ColorA>
{
protected:
    ~ColorAVal() = default;
};
class VaskStringVal : public ValInterface<std::string>
{
protected:
    ~VaskStringVal() = default;
};

// All nine at once, for a row that offers every type.
class EveryVal : public IntVal,
                 public RealVal,
                 public Vec2dVal,
                 public Vec3dVal,
                 public Vec4dVal,
                 public QuaternionVal,
                 public ColorVal,
                 public ColorAVal,
                 public VaskStringVal
{
protected:
    ~EveryVal() = default;
};

#endif
