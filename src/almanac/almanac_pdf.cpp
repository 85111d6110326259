#include "almanac/almanac_pdf.h"

#include <algorithm>
#include <optional>

#include "drawing/drawing.h"

namespace astrotab {

namespace {

// The paper sizes, points: ISO 216 A4 (210 mm x 297 mm) and US Letter (8.5 in x 11 in).
constexpr PaperSize kA4{595.2756, 841.8898};
constexpr PaperSize kLetter{612.0, 792.0};
// A margin all round, points (10 mm).
constexpr double kMargin = 28.35;
// The distance between lines,
// between these multiples of the font size, filling the paper's height.
constexpr double kLeastLineSpacing = 1.18;
constexpr double kMostLineSpacing = 1.4;
// The rules' width (points) and grey.
constexpr double kRuleWidth = 0.3;
constexpr double kRuleGrey = 0.55;
constexpr double kMaxFontSize = 10.0;
// The height of the font's digits over the baseline, a fraction of its size.
constexpr double kDigitHeight = 0.73;
constexpr char kTitle[] = "Almanac daily pages";

// The byte offset of character column `column` of a UTF-8 text (its length
// when the text is shorter).
size_t ByteOfColumn(const std::string& text, int column) {
  int at = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (at == column) return i;
    ++at;
  }
  return text.size();
}

struct Metrics {
  double size = 0.0;
  double advance = 0.0;  // of one character
  double lineHeight = 0.0;
  double left = 0.0;
  double top = 0.0;  // baseline of the first line
};

// The largest size at which the widest and the longest page fit the paper.
Metrics Fit(cairo_t* cairo, const DrawingFonts& fonts, const std::vector<TextPage>& pages, const PaperSize& paper) {
  int width = 1;
  size_t lines = 1;
  for (const TextPage& page : pages) {
    width = std::max(width, page.width);
    lines = std::max(lines, page.lines.size());
  }
  SelectFont(cairo, fonts, FontWeight::kBold, 1.0);
  cairo_text_extents_t extents;
  cairo_text_extents(cairo, "0", &extents);
  const double advancePerPoint = extents.x_advance > 0.0 ? extents.x_advance : 0.6;
  Metrics metrics;
  const double byWidth = (paper.width - 2.0 * kMargin) / (width * advancePerPoint);
  const double height = paper.height - 2.0 * kMargin;
  const double byHeight = height / (static_cast<double>(lines) * kLeastLineSpacing);
  metrics.size = std::min({byWidth, byHeight, kMaxFontSize});
  metrics.advance = advancePerPoint * metrics.size;
  metrics.lineHeight = std::min(kMostLineSpacing * metrics.size, height / static_cast<double>(lines));
  metrics.left = kMargin;
  metrics.top = kMargin + metrics.size;
  return metrics;
}

// The parts of a line in one weight (bold or regular), each at its column.
void DrawLine(cairo_t* cairo, const Metrics& metrics, const PageLine& line, double baseline, bool bold) {
  std::vector<bool> isBold(static_cast<size_t>(DisplayWidth(line.text)), false);
  for (const ColumnSpan& span : line.bold)
    for (int c = std::max(0, span.first); c < span.end && c < static_cast<int>(isBold.size()); ++c)
      isBold[static_cast<size_t>(c)] = true;
  int column = 0;
  const int width = static_cast<int>(isBold.size());
  while (column < width) {
    int end = column;
    while (end < width && isBold[static_cast<size_t>(end)] == isBold[static_cast<size_t>(column)]) ++end;
    if (isBold[static_cast<size_t>(column)] == bold) {
      const size_t from = ByteOfColumn(line.text, column);
      const size_t to = ByteOfColumn(line.text, end);
      const std::string part = line.text.substr(from, to - from);
      cairo_move_to(cairo, metrics.left + column * metrics.advance, baseline);
      cairo_show_text(cairo, part.c_str());
    }
    column = end;
  }
}

void DrawPage(cairo_t* cairo, const DrawingFonts& fonts, const Metrics& metrics, const TextPage& page) {
  cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
  // One weight after the other, so that the font changes twice a page.
  for (const bool bold : {false, true}) {
    SelectFont(cairo, fonts, bold ? FontWeight::kBold : FontWeight::kRegular, metrics.size);
    for (size_t k = 0; k < page.lines.size(); ++k) {
      const double baseline = metrics.top + static_cast<double>(k) * metrics.lineHeight;
      if (!page.lines[k].text.empty()) DrawLine(cairo, metrics, page.lines[k], baseline, bold);
    }
  }
  cairo_set_source_rgb(cairo, kRuleGrey, kRuleGrey, kRuleGrey);
  cairo_set_line_width(cairo, kRuleWidth);
  // Half-way between the digits of one line and those of the next.
  const double descent = 0.5 * (metrics.lineHeight - kDigitHeight * metrics.size);
  const double right = metrics.left + page.ruleWidth * metrics.advance;
  for (size_t k = 0; k < page.lines.size(); ++k) {
    if (!page.lines[k].ruleBelow) continue;
    const double y = metrics.top + static_cast<double>(k) * metrics.lineHeight + descent;
    cairo_move_to(cairo, metrics.left, y);
    cairo_line_to(cairo, right, y);
  }
  // Vertical rules from half-way above their first line to half-way below their last.
  for (const ColumnRule& rule : page.rules) {
    const double x = metrics.left + (rule.column + 0.5) * metrics.advance;
    cairo_move_to(cairo, x, metrics.top + (rule.firstLine - 1) * metrics.lineHeight + descent);
    cairo_line_to(cairo, x, metrics.top + rule.lastLine * metrics.lineHeight + descent);
  }
  cairo_stroke(cairo);
}

}  // namespace

PaperSize SizeOf(Paper paper) { return paper == Paper::kLetter ? kLetter : kA4; }

PdfDocument RenderAlmanacPdf(const std::vector<TextPage>& pages, Paper paper) {
  PdfDocument document;
  const PaperSize paperSize = SizeOf(paper);
  // Every page at the size that fits the widest and the longest.
  std::optional<Metrics> metrics;
  const auto draw = [&](cairo_t* cairo, const DrawingFonts& fonts, int page) {
    if (!metrics) metrics = Fit(cairo, fonts, pages, paperSize);
    DrawPage(cairo, fonts, *metrics, pages[static_cast<size_t>(page)]);
  };
  DrawingDocument drawing = RenderDrawing(DrawingFormat::kPdf, {paperSize.width, paperSize.height},
                                          static_cast<int>(pages.size()), draw, kTitle);
  if (!drawing.ok) {
    document.error = drawing.error;
    return document;
  }
  document.fontSize = metrics ? metrics->size : 0.0;
  document.bytes = std::move(drawing.bytes);
  document.ok = true;
  return document;
}

}  // namespace astrotab
