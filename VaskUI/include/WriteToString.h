// Lets a writer that only knows output streams produce a string of bytes:
// Start, write to GetOStream(), Stop, then GetString(). Capturing is done in
// memory, so no file is made and every byte written is kept.
#ifndef VASKUI_WRITETOSTRING_H
#define VASKUI_WRITETOSTRING_H

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

class WriteToString
{
public:
    WriteToString();
    virtual ~WriteToString();
    WriteToString(const WriteToString &) = delete;
    WriteToString &operator=(const WriteToString &) = delete;

    // Starting while capturing, or asking for the stream or stopping while
    // idle, stops the program.
    void Start();
    std::ostream &GetOStream();
    // Keeps every byte written, zero bytes included, also those behind a
    // position the writer moved back to.
    void Stop();
    // What the last Stop kept; empty before the first.
    std::string GetString() const { return text_; }

private:
    std::unique_ptr<std::ostringstream> stream_;
    std::string text_;
};

#endif
