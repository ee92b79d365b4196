// libVaskOhNo: message boxes, the "Find Bitmap" dialog and path helpers.
// All strings are UTF-8 std::strings.
#ifndef VASK_OHNO_H
#define VASK_OHNO_H

#include <string>

#include "UIServices.h"
#include "dprintf.h"
#include "glErrors.h"

// Shows the message box and returns once the user has closed it.
void WarningMessage(const std::string &caption, const std::string &message);
void VaskWarningMessage(const std::string &caption, const std::string &message);

// Show the message box, then end the process with exit(-1) (status 255).
[[noreturn]] void ErrorMessage(const std::string &caption, const std::string &message);
[[noreturn]] void FatalError(const std::string &caption, const std::string &message);
[[noreturn]] void VaskErrorMessage(const std::string &caption, const std::string &message);

// Asks the user for an image file; true and the chosen path when confirmed,
// else false with path unchanged.
bool FindBitmap(const std::string &name, std::string &path);

// Makes a relative path absolute (cwd + "/" + path); true when it changed it.
bool EnsureFullPath(std::string &path);
// Reduces an absolute path to its file name; true when it changed it.
bool StripPathAway(std::string &path);

#endif
