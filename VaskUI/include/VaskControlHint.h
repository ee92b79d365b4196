// Hints: what changed, passed by a control group's Update to every member's
// OnUpdate. The sender owns a hint (normally on its stack) for the duration of
// the call; receivers test its dynamic type and ignore what they do not know.
#ifndef VASKUI_VASKCONTROLHINT_H
#define VASKUI_VASKCONTROLHINT_H

#include <string>

class VaskControlHint
{
public:
    VaskControlHint() = default;
    virtual ~VaskControlHint();
};

// A finished change; m_bProgrammatic is set by a sender whose change came from
// program code that asked for notification, never by the user's edit.
class VUIControlChanged : public VaskControlHint
{
public:
    VUIControlChanged() = default;
    ~VUIControlChanged() override;

    bool m_bProgrammatic = false;
};

// A change still in progress (a drag).
class VUIControlChanging : public VaskControlHint
{
public:
    VUIControlChanging() = default;
    ~VUIControlChanging() override;
};

// Value carriers: not hints themselves, so they come after the hint base and a
// value hint's address is also its VaskControlHint address.
class IntValMessage
{
public:
    explicit IntValMessage(int value = 0) : m_iValue(value) {}
    ~IntValMessage() = default;

    int m_iValue;
};

class RealValMessage
{
public:
    explicit RealValMessage(double value = 0.0) : m_dValue(value) {}
    ~RealValMessage() = default;

    double m_dValue;
};

class StringValMessage
{
public:
    explicit StringValMessage(const std::string &value = std::string()) : m_sValue(value) {}
    ~StringValMessage() = default;

    std::string m_sValue;
};

class IntValChanged : public VUIControlChanged, public IntValMessage
{
public:
    explicit IntValChanged(int value = 0) : IntValMessage(value) {}
    ~IntValChanged() override;
};

class RealValChanged : public VUIControlChanged, public RealValMessage
{
public:
    explicit RealValChanged(double value = 0.0) : RealValMessage(value) {}
    ~RealValChanged() override;
};

class RealValChanging : public VUIControlChanging, public RealValMessage
{
public:
    explicit RealValChanging(double value = 0.0) : RealValMessage(value) {}
    ~RealValChanging() override;
};

class StringValChanged : public VUIControlChanged, public StringValMessage
{
public:
    explicit StringValChanged(const std::string &value = std::string()) : StringValMessage(value) {}
    ~StringValChanged() override;
};

// One step of an auto-repeat button: true for the press, false for each repeat.
class VaskMomentHint : public VaskControlHint
{
public:
    explicit VaskMomentHint(bool first = false) : m_bFirst(first) {}
    ~VaskMomentHint() override;

    bool m_bFirst;
};

// The multi-column list's size is being dragged.
class MonSizeChangeHint : public VaskControlHint
{
public:
    MonSizeChangeHint() = default;
    ~MonSizeChangeHint() override;
};

#endif
