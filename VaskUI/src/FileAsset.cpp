// Reads a whole file into memory on Open and hands out its bytes or its text until Close. A file
// that cannot be read is reported on stderr and opens empty, so Open returns true for it as well.
// The text is built at the first request and kept across Close, so after reopening the bytes are
// fresh but the text is the earlier one.
#define VASK_SOURCE "src/FileAsset"
#include "FileAsset.h"

#include <climits>
#include <cstdio>
#include <new>

#include <wx/file.h>
#include <wx/log.h>

#include "VaskAssert.h"
#include "VaskText.h"

FileAsset::FileAsset(const char *path) : path_(path ? path : "") {}

bool FileAsset::Open()
{
    // A second Open without a Close keeps the bytes already loaded and the pointers to them.
    if (open_)
        return true;
    data_.reset();
    readFailed_ = false;

    std::string problem;
    int length = 0;
    std::unique_ptr<unsigned char[]> bytes;
    {
        wxLogNull quiet; // the reason goes to stderr below, once
        wxFile file;
        if (!file.Open(ToWx(path_), wxFile::read))
            problem = "cannot be opened: " + FromWx(wxSysErrorMsgStr(wxSysErrorCode()));
        else
        {
            const wxFileOffset total = file.Length();
            if (total < 0)
                problem = "its length cannot be read: " + FromWx(wxSysErrorMsgStr(wxSysErrorCode()));
            else if (total > INT_MAX)
                problem = "it is longer than " + std::to_string(INT_MAX) + " bytes";
            else
            {
                length = static_cast<int>(total);
                try
                {
                    // One byte more, so that an empty file still has an array while open.
                    bytes.reset(new unsigned char[static_cast<size_t>(length) + 1]);
                }
                catch (const std::bad_alloc &)
                {
                    file.Close();
                    VaskAssert(!"no memory for the file's bytes");
                }
                const ssize_t got = length > 0 ? file.Read(bytes.get(), static_cast<size_t>(length)) : 0;
                // A short read counts as a failure too; the partial bytes are dropped below.
                if (got != length)
                    problem = got < 0 ? "cannot be read: " + FromWx(wxSysErrorMsgStr(wxSysErrorCode()))
                                      : "only " + std::to_string(got) + " of " + std::to_string(length) +
                                            " bytes could be read";
            }
        }
    }

    if (!problem.empty())
    {
        fprintf(stderr, "FileAsset: %s: %s; it opens empty\n", path_.c_str(), problem.c_str());
        bytes.reset(new unsigned char[1]);
        length = 0;
        // Lets GetTextPtr tell a failed read from a file that really is empty.
        readFailed_ = true;
    }
    // The extra byte ends the data with a zero that size_ does not count: a file of 5 bytes has it
    // at index 5.
    bytes[length] = 0;
    data_ = std::move(bytes);
    size_ = length;
    open_ = true;
    return true;
}

bool FileAsset::Close()
{
    data_.reset();
    size_ = -1;
    open_ = false;
    return true;
}

unsigned char *FileAsset::GetDataPtr()
{
    return open_ ? data_.get() : nullptr;
}

const char *FileAsset::GetTextPtr()
{
    if (!open_)
        return nullptr;
    if (!textBuilt_)
    {
        // A file that could not be read gives no text to keep: a later Open may find it.
        if (readFailed_)
            return "";
        text_ = TextFromBytes(data_.get(), size_);
        textBuilt_ = true;
    }
    return text_.c_str();
}
