// The OpenGL error check.
#include "glErrors.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "VaskOhNo.h"

// Turns a pending OpenGL error into a text report and ends the process with it. CheckGL fetches
// the code with glGetError, which needs a current context, returns at once on GL_NO_ERROR, and
// otherwise hands the text built by VaskGLErrorReport to FatalError, which does not return.
std::string VaskGLErrorReport(const char *message, const char *file, int line, unsigned int code)
{
    const GLubyte *desc = gluErrorString(static_cast<GLenum>(code));
    std::string report;
    report += "Error: '";
    report += message ? message : "(NULL)";
    report += "\n";
    report += "File: '";
    report += file ? file : "(NULL)";
    report += "\n";
    report += "Line no: '" + std::to_string(line) + "'\n";
    report += "\n";
    // The number is the constant 1, whatever the code is.
    report += "Error " + std::to_string(1) + ": ";
    report += desc ? reinterpret_cast<const char *>(desc) : "(NULL)";
    report += "\n";
    return report;
}

void CheckGL(const char *message, const char *file, int line)
{
    // Only the first pending error is read: the process ends with its report.
    GLenum code = glGetError();
    if (code == GL_NO_ERROR)
        return;
    FatalError("OpenGL Error Occurred (VaskUI::CheckGL)", VaskGLErrorReport(message, file, line, code));
}

void CheckGL() {}
