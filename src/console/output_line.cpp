#include "console/output_line.h"

#include "format/record.h"

namespace astrotab {

void AppendOutputFileLine(std::string_view record, OutputEncoding encoding, std::string& line) {
  const char control = record.empty() ? ' ' : record.front();
  std::string_view text = record.size() > 1 ? record.substr(1) : std::string_view();
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (control == '0') line += '\n';
  if (control == '1') line += '\f';
  if (encoding == OutputEncoding::kUtf8) {
    line += text;
  } else {
    const size_t start = line.size();
    AppendUtf8ToCp437(text, line);
    // The glyphs of the line-ending bytes would come back as those bytes and
    // cut the record in two (a star name holding one); they are characters
    // the file cannot hold, like any other character code page 437 lacks.
    for (size_t i = start; i < line.size(); ++i) {
      char& c = line[i];
      if (c == '\n' || c == '\r' || c == '\f' || c == '\v') c = '?';
    }
  }
  line += '\n';
}

std::string OutputFileLine(std::string_view record, OutputEncoding encoding) {
  std::string line;
  AppendOutputFileLine(record, encoding, line);
  return line;
}

}  // namespace astrotab
