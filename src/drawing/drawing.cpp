#include "drawing/drawing.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace astrotab {

namespace {

// The font's files (Debian fonts-dejavu-core).
constexpr char kRegularFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr char kBoldFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr char kCreator[] = "Astrotabulator";
// cairo's image surfaces hold at most this many pixels a side.
constexpr double kMostPixels = 32767.0;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct ContextDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A FreeType face and the library it belongs to, released together when
// cairo lets go of the font face made from them (cairo may keep it cached
// after the document is done).
struct OwnedFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

void ReleaseFace(void* data) {
  auto* owned = static_cast<OwnedFace*>(data);
  if (owned->face != nullptr) FT_Done_Face(owned->face);
  if (owned->library != nullptr) FT_Done_FreeType(owned->library);
  delete owned;
}

constexpr cairo_user_data_key_t kOwnedFaceKey{};

// The font face of a font file; empty when it cannot be read.
FontFace LoadFontFace(const char* path) {
  auto owned = std::make_unique<OwnedFace>();
  if (FT_Init_FreeType(&owned->library) != 0) {
    owned->library = nullptr;
    return nullptr;
  }
  if (FT_New_Face(owned->library, path, 0, &owned->face) != 0) {
    owned->face = nullptr;
    ReleaseFace(owned.release());
    return nullptr;
  }
  FontFace face(cairo_ft_font_face_create_for_ft_face(owned->face, 0));
  if (cairo_font_face_set_user_data(face.get(), &kOwnedFaceKey, owned.get(), ReleaseFace) != CAIRO_STATUS_SUCCESS) {
    face.reset();
    ReleaseFace(owned.release());
    return nullptr;
  }
  owned.release();
  return face;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i) {
    if (Lower(tail[i]) != ending[i]) return false;
  }
  return true;
}

// The surface of a format: the PDF and SVG surfaces write into bytes as they
// go, the PNG is written from the image at the end.
Surface SurfaceOf(DrawingFormat format, const PageSize& size, std::string& bytes) {
  switch (format) {
    case DrawingFormat::kPdf:
      return Surface(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, size.width, size.height));
    case DrawingFormat::kSvg:
      return Surface(cairo_svg_surface_create_for_stream(AppendBytes, &bytes, size.width, size.height));
    case DrawingFormat::kPng: {
      const PixelSize pixels = PngSizeOf(size);
      return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height));
    }
  }
  return nullptr;
}

}  // namespace

std::optional<DrawingFormat> DrawingFormatOfName(std::string_view fileName) {
  if (EndsWith(fileName, ".svg")) return DrawingFormat::kSvg;
  if (EndsWith(fileName, ".pdf")) return DrawingFormat::kPdf;
  if (EndsWith(fileName, ".png")) return DrawingFormat::kPng;
  return std::nullopt;
}

PixelSize PngSizeOf(const PageSize& page) {
  const auto pixels = [](double points) {
    const double value = std::ceil(points * kPngPixelsPerPoint);
    return value >= 1.0 && value <= kMostPixels ? static_cast<int>(value) : 0;
  };
  return {pixels(page.width), pixels(page.height)};
}

std::optional<DrawingFonts> LoadDrawingFonts(std::string& error) {
  DrawingFonts fonts{LoadFontFace(kRegularFontFile), LoadFontFace(kBoldFontFile)};
  if (!fonts.regular || !fonts.bold) {
    error = std::string("cannot read the font ") + (fonts.regular ? kBoldFontFile : kRegularFontFile) +
            " (Debian package fonts-dejavu-core)";
    return std::nullopt;
  }
  return fonts;
}

void SelectFont(cairo_t* cairo, const DrawingFonts& fonts, FontWeight weight, double size) {
  cairo_set_font_face(cairo, weight == FontWeight::kBold ? fonts.bold.get() : fonts.regular.get());
  cairo_set_font_size(cairo, size);
}

double TextWidth(cairo_t* cairo, std::string_view text) {
  const std::string copy(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cairo, copy.c_str(), &extents);
  return extents.x_advance;
}

void DrawText(cairo_t* cairo, double x, double baseline, std::string_view text, TextAlign align) {
  const std::string copy(text);
  double left = x;
  if (align != TextAlign::kLeft) {
    const double width = TextWidth(cairo, copy);
    left -= align == TextAlign::kCentre ? 0.5 * width : width;
  }
  cairo_move_to(cairo, left, baseline);
  cairo_show_text(cairo, copy.c_str());
  cairo_new_path(cairo);
}

DrawingDocument RenderDrawing(DrawingFormat format, const PageSize& size, int pages, const PageDrawer& draw,
                              std::string_view title) {
  DrawingDocument document;
  if (pages < 1 || (format != DrawingFormat::kPdf && pages > 1)) {
    document.error = "a drawing has a page at least, an SVG or a PNG one only";
    return document;
  }
  if (!(size.width > 0.0 && size.height > 0.0) || PngSizeOf(size).width == 0 || PngSizeOf(size).height == 0) {
    document.error = "the page has no size cairo can draw";
    return document;
  }
  std::string fontError;
  const std::optional<DrawingFonts> fonts = LoadDrawingFonts(fontError);
  if (!fonts) {
    document.error = fontError;
    return document;
  }
  std::string bytes;  // outlives the surface, which writes into it until destroyed
  {
    const Surface surface = SurfaceOf(format, size, bytes);
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_SUCCESS && format == DrawingFormat::kPdf) {
      const std::string text(title);
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, text.c_str());
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, kCreator);
    }
    if (status == CAIRO_STATUS_SUCCESS) {
      std::unique_ptr<cairo_t, ContextDeleter> cairo(cairo_create(surface.get()));
      if (format == DrawingFormat::kPng) {
        cairo_set_source_rgb(cairo.get(), 1.0, 1.0, 1.0);
        cairo_paint(cairo.get());
        cairo_scale(cairo.get(), kPngPixelsPerPoint, kPngPixelsPerPoint);
      }
      for (int page = 0; page < pages; ++page) {
        if (cairo_status(cairo.get()) != CAIRO_STATUS_SUCCESS) break;
        cairo_save(cairo.get());
        draw(cairo.get(), *fonts, page);
        cairo_restore(cairo.get());
        if (format == DrawingFormat::kPdf) cairo_show_page(cairo.get());
      }
      status = cairo_status(cairo.get());
    }
    if (status == CAIRO_STATUS_SUCCESS && format == DrawingFormat::kPng) {
      cairo_surface_flush(surface.get());
      status = cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes);
    }
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
      document.error = cairo_status_to_string(status);
      return document;
    }
  }
  document.bytes = std::move(bytes);
  document.ok = true;
  return document;
}

}  // namespace astrotab
