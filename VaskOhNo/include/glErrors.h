// The OpenGL error check.
#ifndef VASK_GLERRORS_H
#define VASK_GLERRORS_H

#include <string>

// Reads one OpenGL error; if there is one, reports it through FatalError
// (caption "OpenGL Error Occurred (VaskUI::CheckGL)") and the process ends.
void CheckGL(const char *message, const char *file, int line);
// Does nothing.
void CheckGL();

// The report text that CheckGL shows for the error code `code` (non-zero):
// message and file may be null ("(NULL)"). Exposed for tests.
std::string VaskGLErrorReport(const char *message, const char *file, int line, unsigned int code);

#endif
