#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a
// temporary file made exclusively beside the target ("<name>.saving-" and six
// characters), which takes the target's place only once it is complete and on
// disk. A save that was killed leaves its temporary; the next save of the same
// target removes it (and only such temporaries, which no save in progress holds).
#include <string>

class AtomicFile
{
public:
    enum Result
    {
        kWritten,
        kNoTemporary, // no temporary file could be made beside the target
        kFailed,      // writing or placing it failed; the target is as it was
        kExists       // kKeepExisting and the target exists; it is as it was
    };
    enum Mode
    {
        kReplace,     // renamed over the target
        kKeepExisting // linked into place only where no file is yet
    };
    static Result Write(const std::string &path, const std::string &bytes, Mode mode = kReplace);
};
