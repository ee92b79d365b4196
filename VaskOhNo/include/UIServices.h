// The main program's abstract user-interface services.
// The error-reporting library reaches them only through GlobalUIServicesObject
// and calls only the first three operations. The slot order is part of the
// binary interface between the program, the toolkit library and the plug-ins:
// do not reorder.
#ifndef VASK_UISERVICES_H
#define VASK_UISERVICES_H

#include <string>

class UIServices
{
public:
    virtual void StartIdleProcessing() = 0;
    virtual void StopIdleProcessing() = 0;
    // kind: 0 OK box, 1 Cancel box, 2 Yes/No question; x or y == -1: default position.
    // Answer: 0 OK, 1 Cancel, 2 Yes, 3 any other close.
    virtual int ShowDialog(std::string message, std::string caption, int kind, int x, int y) = 0;
    virtual void SafeStartIdleProcessing() = 0;
    virtual void SafeStopIdleProcessing() = 0;
    virtual int SafeShowDialog(std::string message, std::string caption, int kind, int x, int y) = 0;
    virtual void DisplayCursor(int cursor) = 0;
    virtual int GetCurrentCursor() = 0;
    virtual ~UIServices() {}
};

// Process-wide pointer to the installed services; defined (null) by libVaskOhNo.
extern UIServices *GlobalUIServicesObject;

#endif
