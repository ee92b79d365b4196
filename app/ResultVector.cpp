// Keeps the latest flag and value per axis in a map; setting an axis again overwrites it and
// leaves the size alone, and reading one never set yields false, inactive and 0.0.
#define APP_SOURCE "app/ResultVector"
#include "ResultVector.h"

#include "AppAssert.h"

void ResultVector::Set(VaskFlight axis, bool active, double value)
{
    RESULT &r = m_results[axis];
    r.m_bActive = active;
    r.m_value = value;
    m_size = static_cast<int>(m_results.size());
}

bool ResultVector::Get(VaskFlight axis, bool *active, double *value) const
{
    auto it = m_results.find(axis);
    if (it == m_results.end())
    {
        *active = false;
        *value = 0.0;
        AppAssert(!"ResultVector: no result for the axis");
        return false;
    }
    *active = it->second.m_bActive;
    *value = it->second.m_value;
    return true;
}
