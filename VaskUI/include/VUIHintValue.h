// The value part of a value hint as the tree's sub-controls and edit boxes
// read it: a real value first, then an integer, then a text.
#ifndef VASKUI_VUIHINTVALUE_H
#define VASKUI_VUIHINTVALUE_H

#include <string>

class VaskControlHint;

struct HintValue
{
    enum Kind
    {
        kNone,
        kReal,
        kInt,
        kText
    };

    // The first value part the hint carries, in the order real, integer, text.
    static HintValue Of(VaskControlHint *hint);

    // The value part as a number: the real, the integer, or the text as
    // MakeDouble reads it; false, number untouched, for a hint with none.
    bool Number(double &number) const;

    Kind kind = kNone;
    double real = 0.0;
    int integer = 0;
    std::string text;
};

#endif
