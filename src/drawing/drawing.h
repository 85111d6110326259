#pragma once
// One drawing, three kinds of file: the pages a front end draws with cairo
// become an SVG, a PDF or a PNG, chosen by the output name's extension, in
// DejaVu Sans Mono read by FreeType itself (so that no font configuration
// stands between the program and its pages).

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace astrotab {

enum class DrawingFormat { kSvg, kPdf, kPng };

// The format a file name asks for by its extension (.svg, .pdf, .png, in
// any case); nothing for another name.
std::optional<DrawingFormat> DrawingFormatOfName(std::string_view fileName);

// The size of a page, points (1/72 inch).
struct PageSize {
  double width = 0.0;
  double height = 0.0;
};

// A PNG has this many pixels to a point (144 pixels to the inch).
inline constexpr double kPngPixelsPerPoint = 2.0;

// The pixels of a page's PNG: the size in points times kPngPixelsPerPoint,
// rounded up.
struct PixelSize {
  int width = 0;
  int height = 0;
};
PixelSize PngSizeOf(const PageSize& page);

struct FontFaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FontFace = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;

enum class FontWeight { kRegular, kBold };

// The two weights of DejaVu Sans Mono (Debian fonts-dejavu-core).
struct DrawingFonts {
  FontFace regular;
  FontFace bold;
};

// The fonts, or the message why they cannot be read.
std::optional<DrawingFonts> LoadDrawingFonts(std::string& error);

// Sets the font of the text that follows.
void SelectFont(cairo_t* cairo, const DrawingFonts& fonts, FontWeight weight, double size);

// Text placed by its baseline at x: its left end, centre or right end.
enum class TextAlign { kLeft, kCentre, kRight };
void DrawText(cairo_t* cairo, double x, double baseline, std::string_view text, TextAlign align = TextAlign::kLeft);
// The advance of a text in the current font, points.
double TextWidth(cairo_t* cairo, std::string_view text);

struct DrawingDocument {
  bool ok = false;
  std::string bytes;  // the file, when ok
  std::string error;  // what went wrong, otherwise
};

// Draws one page; cairo's unit is the point, the origin the top left corner.
using PageDrawer = std::function<void(cairo_t* cairo, const DrawingFonts& fonts, int page)>;

// The file of `pages` pages of the given size, each drawn by `draw`.
//   Given:    format  SVG and PNG hold one page: more is an error
//             title   the document's title (PDF metadata)
// Notes: a PNG starts white (the other formats start transparent, as paper
//   does); the drawer paints what it needs.
DrawingDocument RenderDrawing(DrawingFormat format, const PageSize& size, int pages, const PageDrawer& draw,
                              std::string_view title);

}  // namespace astrotab
