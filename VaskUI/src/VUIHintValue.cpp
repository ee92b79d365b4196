/*
 * Turns a control hint into a tagged value, so that controls can take a real, an integer or a text
 * without knowing the hint classes. A null or unrelated hint matches no cast and leaves the value
 * as constructed.
 */
#include "VUIHintValue.h"

#include "VUITextConversions.h"
#include "VaskControlHint.h"

HintValue HintValue::Of(VaskControlHint *hint)
{
    HintValue v;
    if (auto *real = dynamic_cast<RealValMessage *>(hint))
    {
        v.kind = kReal;
        v.real = real->m_dValue;
    }
    else if (auto *integer = dynamic_cast<IntValMessage *>(hint))
    {
        v.kind = kInt;
        v.integer = integer->m_iValue;
    }
    else if (auto *text = dynamic_cast<StringValMessage *>(hint))
    {
        v.kind = kText;
        v.text = text->m_sValue;
    }
    return v;
}

// False leaves number untouched; text goes through MakeDouble.
bool HintValue::Number(double &number) const
{
    switch (kind)
    {
    case kNone:
        return false;
    case kReal:
        number = real;
        return true;
    case kInt:
        number = integer;
        return true;
    case kText:
        number = MakeDouble(text);
        return true;
    }
    return false;
}
