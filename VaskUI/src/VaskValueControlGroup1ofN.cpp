/*
 * Routes a deregistration by id: an id in either of the 1-of-N base's containers is removed there,
 * any other goes to the value base.
 */
#include "VaskValueControlGroup1ofN.h"

VaskValueControlGroup1ofN::VaskValueControlGroup1ofN() = default;

VaskValueControlGroup1ofN::~VaskValueControlGroup1ofN() = default;

void VaskValueControlGroup1ofN::DeRegister(unsigned int id, bool keep)
{
    if (VaskControlGroup1ofN::m_controls.count(id) != 0 || VaskControlGroup1ofN::m_virtualControls.count(id) != 0)
        VaskControlGroup1ofN::DeRegister(id, keep);
    else
        VaskControlGroupValue::DeRegister(id, keep);
}
