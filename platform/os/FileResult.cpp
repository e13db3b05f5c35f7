/*
 * Builds and words file operation results. Failure turns an error of 0 into EIO, so a failure
 * never carries 0, the value that Reason and Message treat as success. Reason prefers the explicit
 * reason over strerror's text with its first letter lowered. Message puts the path in front when
 * there is one.
 */
#include "platform/os/FileResult.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace os {

FileResult FileResult::Failure(int error, std::string path, std::string reason) {
    return FileResult{error ? error : EIO, std::move(path), std::move(reason)};
}

std::string FileResult::Reason() const {
    if (error == 0) return {};
    if (!reason.empty()) return reason;
    std::string text = std::strerror(error);
    // "No space left on device" reads as part of a sentence.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string FileResult::Message() const {
    if (error == 0) return {};
    return path.empty() ? Reason() : path + ": " + Reason();
}

}  // namespace os
