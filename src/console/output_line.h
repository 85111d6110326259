#pragma once
// The line of the output file that one record becomes.

#include <string>
#include <string_view>

namespace astrotab {

// Code page 437 (the character set of the box-drawing characters, the
// default) or UTF-8, which most of today's tools read.
enum class OutputEncoding { kCodePage437, kUtf8 };

// The bytes of the record's line, its end included: "0" leaves an empty line
// first, "1" starts with a form feed, and an overprinting "+" record cannot
// overprint in a text file and gets a line of its own. Trailing blanks are
// dropped.
std::string OutputFileLine(std::string_view record, OutputEncoding encoding);
// The same bytes appended to `line`.
void AppendOutputFileLine(std::string_view record, OutputEncoding encoding, std::string& line);

}  // namespace astrotab
