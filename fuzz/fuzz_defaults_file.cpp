// The defaults file reader, on any bytes: from a stream, and through the
// start-up sequence from a file "EP.DFT" holding the same bytes.
// Properties: the two agree; a result holds finite values; every one of the
// six lines it came from is within the longest line allowed; the start-up
// says "has been read." always and the error records exactly when the read
// fails. Written back by the F1 dialog's writer, the values read back the
// same unless a note says why not.

#include <cmath>
#include <fstream>
#include <sstream>

#include "fuzz_support.h"
#include "shell/defaults_file.h"

namespace astrotab {

namespace {

constexpr size_t kLongestLine = 4096;

bool SixBoundedLines(const std::string& bytes) {
  size_t start = 0;
  for (int line = 0; line < 6; ++line) {
    if (start >= bytes.size()) return false;  // a line that is not there
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    size_t length = end - start;
    if (length > 0 && bytes[end - 1] == '\r') --length;
    if (length > kLongestLine) return false;
    start = end + 1;
  }
  return true;
}

bool SameValues(const InitialValues& a, const InitialValues& b) {
  return a.startDate == b.startDate && a.latitude == b.latitude && a.longitude == b.longitude &&
         a.interval == b.interval && a.lineCount == b.lineCount && a.timeZone == b.timeZone;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder();
  return 0;
}

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  const std::optional<InitialValues> read = ReadDefaults(in);
  if (read) {
    fuzz::Require(std::isfinite(read->startDate) && std::isfinite(read->latitude) &&
                      std::isfinite(read->longitude) && std::isfinite(read->interval),
                  "the four real values are finite");
    fuzz::Require(SixBoundedLines(bytes), "values come only from six lines of bounded length");
    const DefaultsFileText written = FormatDefaultsFile(*read);
    fuzz::Require(written.text || !written.notes.empty(), "a file that cannot be written says why");
    if (written.text && written.notes.empty()) {
      std::istringstream back(*written.text);
      const auto again = ReadDefaultsFile(back);
      fuzz::Require(again && again->notes.empty() && SameValues(again->values, *read),
                    "written values read back the same, each with its decimal point");
    }
  }

  {
    std::ofstream file("EP.DFT", std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const InitialValues marker{-1.0, -2.0, -3.0, -4.0, -5, -6, {}};
  InitialValues initialValues = marker;
  fuzz::MemoryConsole console("");
  LoadDefaults(initialValues);
  const std::string screen = console.Screen();
  fuzz::Require(fuzz::Count(screen, "has been read.") == 1, "the found box stands once");
  const bool errorShown = fuzz::Count(screen, "Error reading file EP.DFT!!!") == 1;
  fuzz::Require(errorShown == !read, "the error records stand exactly when the read fails");
  fuzz::Require(read ? SameValues(initialValues, *read) : SameValues(initialValues, marker),
                "the file gives the values of the stream, or leaves the values as they were");
  return 0;
}
