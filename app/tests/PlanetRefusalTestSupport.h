#pragma once
// What the engine says of planet bytes it refuses, read from a core of the
// test's own, so that a test expects the engine's words without copying them.
#include <sstream>
#include <string>

#include "Core.h"
#include "VaskStream.h"

// The first message a fresh core queues when it refuses the bytes; empty
// when it loads them.
inline std::string EngineRefusal(const std::string &bytes)
{
    Core scratch;
    std::istringstream stored(bytes, std::ios::in | std::ios::binary);
    VaskInputStream in(stored);
    if (scratch.LoadTheFile(in))
        return std::string();
    std::string caption, message;
    scratch.GetQueuedMessage(caption, message);
    return message;
}

// The load warning's text for such bytes: its first line, the reason beneath.
inline std::string LoadWarningFor(const std::string &bytes)
{
    return "An error occured loading the file\n" + EngineRefusal(bytes);
}
