// The outcome of a file operation: success, or why it failed in a form a
// caller can print ("<file>: no space left on device").
#pragma once
#include <string>

namespace os {

struct FileResult {
    int error = 0;       // errno value; 0 = success
    std::string path;    // the file (or link) the failure concerns
    std::string reason;  // the reason in words; empty = the system's text for `error`

    explicit operator bool() const { return error == 0; }
    bool Ok() const { return error == 0; }

    static FileResult Success() { return {}; }
    static FileResult Failure(int error, std::string path, std::string reason = {});

    // The reason alone ("no space left on device"), or "" on success.
    std::string Reason() const;
    // "<path>: <reason>", or "" on success.
    std::string Message() const;
};

}  // namespace os
