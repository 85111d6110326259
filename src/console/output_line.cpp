#include "console/output_line.h"

#include "format/record.h"

namespace astrotab {

namespace {

// The glyphs of the line-ending bytes would come back as those bytes and cut
// the record in two (a star name holding one); they are characters the file
// cannot hold, like any other character code page 437 lacks.
std::string WithoutLineBreaks(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\f' || c == '\v') c = '?';
  return text;
}

}  // namespace

std::string OutputFileLine(std::string_view record, OutputEncoding encoding) {
  const char control = record.empty() ? ' ' : record.front();
  std::string_view text = record.size() > 1 ? record.substr(1) : std::string_view();
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string line;
  if (control == '0') line += '\n';
  if (control == '1') line += '\f';
  line += encoding == OutputEncoding::kUtf8 ? std::string(text) : WithoutLineBreaks(Utf8ToCp437(text));
  line += '\n';
  return line;
}

}  // namespace astrotab
