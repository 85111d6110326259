#include "console/output_messages.h"

#include <cstring>

#include "console/scripted_console.h"

namespace astrotab {

namespace {
constexpr char kOutputFile[] = " Output file ";
}  // namespace

std::string OutputFileMessage(const std::string& name, std::string_view what) {
  return std::string(kOutputFile) + PrintableText(name) + " " + std::string(what);
}

std::string ErrorReason(int error) { return std::string(std::strerror(error)) + "."; }

}  // namespace astrotab
