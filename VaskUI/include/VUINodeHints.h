// The hints a tree row sends its owner through the tree window's group, each
// with the node id of the row (-1 outside a tree). Like every hint they live
// on the sender's stack for the one Update that carries them.
#ifndef VASKUI_VUINODEHINTS_H
#define VASKUI_VUINODEHINTS_H

#include "VaskControlHint.h"

// The row's value is changing (a drag).
class NodeChangingHint : public VaskControlHint
{
public:
    NodeChangingHint() = default;
    ~NodeChangingHint() override;

    int m_nodeID = -1;
};

// The row's value has changed (a finished edit).
class NodeChangedHint : public VaskControlHint
{
public:
    NodeChangedHint() = default;
    ~NodeChangedHint() override;

    int m_nodeID = -1;
};

// A button of the row was pushed.
class NodeButtonPushHint : public VaskControlHint
{
public:
    NodeButtonPushHint() = default;
    ~NodeButtonPushHint() override;

    int m_nodeID = -1;
};

// The user chose another mode on the row's function button:
// 0 Widget, 1 Texture, 2 Function.
class FunctionButtonPushHint : public VaskControlHint
{
public:
    FunctionButtonPushHint() = default;
    ~FunctionButtonPushHint() override;

    int m_nodeID = -1;
    int m_newMode = -1;
    int m_currentMode = -1;
};

#endif
