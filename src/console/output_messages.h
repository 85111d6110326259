#pragma once
// The texts that tell the user about the output file. The name went to the
// file system byte for byte; the screen shows it converted.

#include <string>
#include <string_view>

namespace astrotab {

// " Output file NAME what", as a free-form record.
std::string OutputFileMessage(const std::string& name, std::string_view what);

// The system's reason for a failure, as the end of a message ("No space left
// on device.").
std::string ErrorReason(int error);

}  // namespace astrotab
