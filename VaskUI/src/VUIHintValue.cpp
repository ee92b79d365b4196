#include "VUIHintValue.h"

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
