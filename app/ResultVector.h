#pragma once
// One step's result per axis: an absolute setting or a displacement.
#include <map>
#include "NavHelpers.h"

class ResultVector
{
public:
    struct RESULT
    {
        bool m_bActive = false;
        double m_value = 0.0;
    };

    virtual ~ResultVector() = default;

    int GetSize() const { return m_size; }
    void Set(VaskFlight axis, bool active, double value);
    // An axis never set is a programming error (the step sets every axis).
    bool Get(VaskFlight axis, bool *active, double *value) const;

private:
    int m_size = 0;
    std::map<VaskFlight, RESULT> m_results;
};
