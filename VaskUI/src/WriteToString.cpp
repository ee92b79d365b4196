#define VASK_SOURCE "src/UtilityObjects"
#include "WriteToString.h"

#include "VaskAssert.h"

WriteToString::WriteToString() = default;

WriteToString::~WriteToString() = default;

void WriteToString::Start()
{
    VaskAssert(!stream_);
    stream_.reset(new std::ostringstream(std::ios::out | std::ios::binary));
}

std::ostream &WriteToString::GetOStream()
{
    VaskAssert(stream_);
    return *stream_;
}

void WriteToString::Stop()
{
    VaskAssert(stream_);
    // str() holds everything up to the furthest byte written, not only up to
    // the current position.
    text_ = stream_->str();
    stream_.reset();
}
