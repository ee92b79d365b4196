#pragma once
// An error of the planet file's application block, carrying the text the
// block reader shows under "File Loading".
#include <stdexcept>

class AppDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
