#include "cli/sight_values.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "format/regular_file.h"

namespace astrotab {

namespace {

constexpr std::array<std::string_view, kSightColumnCount> kColumnNames = {
    "body", "time", "hs", "ie", "height_of_eye", "temperature", "pressure", "limb"};
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Only the characters an altitude is written with: digits, a point, the
// separators of its parts (no sign, no hemisphere letter).
bool IsAltitudeText(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if ((c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '\t' || c == ':' || c == '\'' || c == '"') continue;
    if (text.substr(k, 2) == "\xc2\xb0") {  // the degree sign in UTF-8
      ++k;
      continue;
    }
    return false;
  }
  return true;
}

// The cells of one line; nothing when a quote is left open.
std::optional<std::vector<std::string>> SplitCells(std::string_view line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quoted) {
      if (c != '"') {
        cells.back() += c;
      } else if (k + 1 < line.size() && line[k + 1] == '"') {
        cells.back() += '"';
        ++k;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  for (std::string& cell : cells) cell = std::string(Trimmed(cell));
  return cells;
}

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

OptionValue<double> ReadSextantAltitude(std::string_view text) {
  const std::string shape = "the sextant altitude must be degrees, or degrees and minutes, from 0 to 90 (34 12.4)";
  if (Trimmed(text).empty() || !IsAltitudeText(text)) return OptionValue<double>::Refused(shape);
  // Read as a latitude without its sign: the same parts and limits.
  OptionValue<double> value = ReadLatitude(text);
  if (!value.value) return OptionValue<double>::Refused(shape);
  return value;
}

OptionValue<Limb> ReadLimb(std::string_view text) {
  if (const std::optional<Limb> limb = LimbOfName(Lower(Trimmed(text)))) return OptionValue<Limb>::Of(*limb);
  return OptionValue<Limb>::Refused("the limb is lower, upper or center");
}

std::string_view SightColumnName(SightColumn column) { return kColumnNames[static_cast<std::size_t>(column)]; }

SightsFileText ParseSightsText(std::string_view text) {
  SightsFileText file;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<int> columnOf;  // the SightColumn of each cell of the header
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    const std::optional<std::vector<std::string>> cells = SplitCells(line);
    if (!cells) {
      file.error = LineError(number, "a quote is not closed");
      return file;
    }
    if (columnOf.empty()) {
      bool seen[kSightColumnCount] = {};
      for (const std::string& cell : *cells) {
        // "Height of eye" and "height-of-eye" name the column height_of_eye.
        std::string name = Lower(cell);
        for (char& c : name) {
          if (c == ' ' || c == '-') c = '_';
        }
        std::size_t k = 0;
        while (k < kSightColumnCount && kColumnNames[k] != name) ++k;
        if (k == kSightColumnCount) {
          file.error = LineError(number, "no column is named '" + cell +
                                             "' (the columns: body, time, hs, ie, height_of_eye, temperature, "
                                             "pressure, limb)");
          return file;
        }
        if (seen[k]) {
          file.error = LineError(number, "the column " + name + " is named twice");
          return file;
        }
        seen[k] = true;
        columnOf.push_back(static_cast<int>(k));
      }
      for (const SightColumn needed : {SightColumn::kBody, SightColumn::kTime, SightColumn::kHs}) {
        if (!seen[static_cast<std::size_t>(needed)]) {
          file.error = LineError(number, "the header has no column " + std::string(SightColumnName(needed)));
          return file;
        }
      }
      continue;
    }
    if (cells->size() > columnOf.size()) {
      file.error = LineError(number, "more cells than the header has columns");
      return file;
    }
    if (file.sights.size() == kMostSights) {
      file.error = LineError(number, "more than " + std::to_string(kMostSights) + " sights");
      return file;
    }
    SightCells sight;
    sight.line = number;
    for (std::size_t k = 0; k < cells->size(); ++k) sight.cells[static_cast<std::size_t>(columnOf[k])] = (*cells)[k];
    file.sights.push_back(std::move(sight));
  }
  if (columnOf.empty()) file.error = "no header line (body,time,hs,...)";
  return file;
}

SightsFileText ReadSightsFile(const std::string& path) {
  SightsFileText file;
  std::FILE* stream = OpenRegularFile(path, FileAccess::kRead);
  if (stream == nullptr) {
    file.error = "cannot be opened, or is not a regular file";
    return file;
  }
  std::string text(kLargestSightsFileBytes + 1, '\0');
  const std::size_t read = std::fread(text.data(), 1, text.size(), stream);
  const bool failed = std::ferror(stream) != 0;
  const int error = errno;
  std::fclose(stream);
  if (failed) {
    file.error = std::string("cannot be read: ") + std::strerror(error);
    return file;
  }
  if (read > kLargestSightsFileBytes) {
    file.error = "is longer than " + std::to_string(kLargestSightsFileBytes) + " bytes";
    return file;
  }
  text.resize(read);
  return ParseSightsText(text);
}

}  // namespace astrotab
