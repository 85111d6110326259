#pragma once
// The pages as a PDF (cairo's PDF surface), one sheet a page, in DejaVu Sans
// Mono at the largest size at which every page fits the paper.

#include <string>
#include <vector>

#include "almanac/almanac_layout.h"

namespace astrotab {

enum class Paper { kA4, kLetter };

struct PaperSize {
  double width = 0.0;  // points (1/72 inch)
  double height = 0.0;
};
PaperSize SizeOf(Paper paper);

struct PdfDocument {
  bool ok = false;
  std::string bytes;  // the file, when ok
  std::string error;  // what went wrong, otherwise
  double fontSize = 0.0;  // points
};

// The PDF of the pages, each page on a sheet of the paper.
PdfDocument RenderAlmanacPdf(const std::vector<TextPage>& pages, Paper paper);

}  // namespace astrotab
