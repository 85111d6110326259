#include "console/output_line.h"

#include "format/record.h"

std::string OutputFileLine(std::string_view record, OutputEncoding encoding) {
  const char control = record.empty() ? ' ' : record.front();
  std::string_view text = record.size() > 1 ? record.substr(1) : std::string_view();
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string line;
  if (control == '0') line += '\n';
  if (control == '1') line += '\f';
  line += encoding == OutputEncoding::kUtf8 ? std::string(text) : Utf8ToCp437(text);
  line += '\n';
  return line;
}
