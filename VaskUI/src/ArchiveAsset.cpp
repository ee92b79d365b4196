// Builds the asset's text from its bytes once, on first request.
#define VASK_SOURCE "src/ArchiveAsset"
#include "ArchiveAsset.h"

const char *ArchiveAsset::GetTextPtr()
{
    if (!textBuilt_)
    {
        text_ = TextFromBytes(data_, size_);
        textBuilt_ = true;
    }
    return text_.c_str();
}
