#pragma once
// What happens on SIGSEGV and SIGABRT (every failed assertion): the handler
// itself does only what is safe inside a signal handler. A saver thread,
// started when the handler is installed, waits on a pipe; the handler wakes
// it, waits for its answer (at most 10 s), writes a fixed line and lets the
// signal end the process, so a crash never looks like a success.
#include <functional>

class CrashHandler
{
public:
    // Once per process; later calls only replace the save. The save runs on
    // the saver thread and must make no GUI call.
    static void Install(std::function<void()> save);
    // Only while armed does a crash run the save.
    static void Arm();
    static void Disarm();
    static bool IsArmed();
};

// The signal handler (SIGSEGV, SIGABRT).
void OnSignal_Exit(int signal);
