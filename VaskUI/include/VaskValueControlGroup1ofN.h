// A radio set that is also a value group: two complete group states in one
// object. Controls register through the radio-set side (the first base),
// which keeps the selection; drags are reported through the value side.
#ifndef VASKUI_VASKVALUECONTROLGROUP1OFN_H
#define VASKUI_VASKVALUECONTROLGROUP1OFN_H

#include "VaskControlGroup.h"

class VaskValueControlGroup1ofN : public VaskControlGroup1ofN, public VaskControlGroupValue
{
public:
    VaskValueControlGroup1ofN();
    ~VaskValueControlGroup1ofN() override;

    // Through either side: the radio-set side's registry first, else the
    // value side's; an id neither holds is ignored.
    void DeRegister(unsigned int id, bool keep) override;
    using VaskControlGroup1ofN::DeRegister;

    VaskControlGroup1ofN &RadioSide() { return *this; }
    VaskControlGroupValue &ValueSide() { return *this; }
};

#endif
