#include "catalog_builder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "catalog/object_lookup.h"
#include "format/astronomical_constants.h"
#include "format/record.h"

namespace astrotab {

namespace {

// Units of the catalog record and of modern catalogues.
constexpr double kMasPerArcsec = 1000.0;
constexpr double kYearsPerCentury = 100.0;       // Julian years per Julian century
constexpr double kArcsecPerTimeSecond = 15.0;    // seconds of arc in one second of right ascension

// What a row may hold. Wider than any real object, narrow enough to catch a
// value given in the wrong unit.
constexpr double kHoursPerDay = 24.0;
constexpr double kMaxDeclination = 90.0;
// Twice the largest known proper motion (Barnard's star, 10.4" a year).
constexpr double kMaxProperMotionMasPerYear = 20000.0;
// Proxima Centauri, the nearest star, has 768 mas.
constexpr double kMaxParallaxMas = 1000.0;
// The speed of light, km/s.
constexpr double kMaxRadialVelocity = kLightMetresPerSecond / 1000.0;
// The Sun is -26.7.
constexpr double kMaxMagnitude = 30.0;

constexpr size_t kNameLength = 8;
// Lines listed for one shared name; the rest are counted.
constexpr size_t kMostLinesListed = 10;

enum class Column {
  kName,
  kName2,
  kName3,
  kRa,
  kDec,
  kPmRaMas,
  kPmRaSeconds,
  kPmDecMas,
  kPmDecArcsec,
  kParallaxMas,
  kParallaxArcsec,
  kRadialVelocity,
  kMagnitude,
  kCount
};

struct ColumnName {
  Column column;
  std::string_view name;
};

constexpr std::array<ColumnName, static_cast<size_t>(Column::kCount)> kColumnNames = {{
    {Column::kName, "name"},
    {Column::kName2, "name2"},
    {Column::kName3, "name3"},
    {Column::kRa, "ra"},
    {Column::kDec, "dec"},
    {Column::kPmRaMas, "pm_ra_mas_per_year"},
    {Column::kPmRaSeconds, "pm_ra_s_per_century"},
    {Column::kPmDecMas, "pm_dec_mas_per_year"},
    {Column::kPmDecArcsec, "pm_dec_arcsec_per_century"},
    {Column::kParallaxMas, "parallax_mas"},
    {Column::kParallaxArcsec, "parallax_arcsec"},
    {Column::kRadialVelocity, "radial_velocity_km_s"},
    {Column::kMagnitude, "magnitude"},
}};

// Two columns that give one quantity in different units.
constexpr std::array<std::array<Column, 2>, 3> kAlternatives = {{
    {Column::kPmRaMas, Column::kPmRaSeconds},
    {Column::kPmDecMas, Column::kPmDecArcsec},
    {Column::kParallaxMas, Column::kParallaxArcsec},
}};

std::string_view NameOf(Column c) { return kColumnNames[static_cast<size_t>(c)].name; }

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted += '"';
  return quoted;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits one CSV line into fields; false when a quoted field does not end
// on the line.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  size_t i = 0;
  while (true) {
    field.clear();
    const size_t start = line.find_first_not_of(" \t", i);
    if (start != std::string_view::npos && line[start] == '"') {
      i = start + 1;
      while (true) {
        if (i >= line.size()) return false;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      const size_t comma = line.find(',', i);
      if (!Trimmed(line.substr(i, comma == std::string_view::npos ? line.size() - i : comma - i)).empty())
        return false;  // text after the closing quote
      i = comma;
    } else {
      const size_t comma = line.find(',', i);
      field = Trimmed(line.substr(i, comma == std::string_view::npos ? line.size() - i : comma - i));
      i = comma;
    }
    fields.push_back(field);
    if (i == std::string_view::npos) return true;
    ++i;  // past the comma
  }
}

// A decimal number, the whole text, finite; a leading "+" is allowed.
std::optional<double> ParseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Unsigned digits only.
std::optional<int> ParseWhole(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// "d:m:s" or "d:m" without sign: whole units, whole minutes below 60, seconds
// (or the minutes of "d:m", decimal) below 60.
std::optional<double> ParseSexagesimal(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t colon = text.find(':', at);
    parts.push_back(text.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at));
    if (colon == std::string_view::npos) break;
    at = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const std::optional<int> whole = ParseWhole(parts[0]);
  if (!whole) return std::nullopt;
  double minutes = 0.0;
  double seconds = 0.0;
  std::string_view last = parts.back();
  if (last.empty() || last.front() == '+' || last.front() == '-') return std::nullopt;
  const std::optional<double> lastValue = ParseDecimal(last);
  if (!lastValue || *lastValue < 0.0 || *lastValue >= 60.0) return std::nullopt;
  if (parts.size() == 3) {
    const std::optional<int> wholeMinutes = ParseWhole(parts[1]);
    if (!wholeMinutes || *wholeMinutes >= 60) return std::nullopt;
    minutes = *wholeMinutes;
    seconds = *lastValue;
  } else {
    minutes = *lastValue;
  }
  return *whole + minutes / 60.0 + seconds / 3600.0;
}

// The problems of one row, with its line.
class RowProblems {
 public:
  RowProblems(int line, std::vector<CsvProblem>& problems) : line_(line), problems_(problems) {}
  void Add(std::string message) {
    problems_.push_back({line_, std::move(message)});
    sound_ = false;
  }
  bool Sound() const { return sound_; }

 private:
  int line_;
  std::vector<CsvProblem>& problems_;
  bool sound_ = true;
};

// text (UTF-8) in code page 437; false when a character is a control
// character, not UTF-8 or missing from code page 437.
bool ToCodePage437(std::string_view text, std::string& bytes) {
  bytes.clear();
  for (const char32_t c : DecodeUtf8(text)) {
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    // Code page 437 gives "?" for what it lacks, and control bytes for the
    // glyphs that stand for them.
    const std::string byte = Utf8ToCp437(EncodeUtf8(std::u32string(1, c)));
    if (byte.size() != 1 || byte == "?" || static_cast<unsigned char>(byte[0]) < 0x20 || byte[0] == 0x7F) return false;
    bytes += byte;
  }
  return true;
}

// A name as the catalog stores it: code page 437, a to z as capitals, blank-padded.
Name8 ConvertName(std::string_view column, std::string_view text, RowProblems& problems) {
  text = Trimmed(text);  // also inside quotes: a name stands at the left of its field
  std::string bytes;
  if (!ToCodePage437(text, bytes)) {
    problems.Add(std::string(column) + " " + Quoted(text) +
                 " holds a control character or one that code page 437 does not have");
    return kBlankName8;
  }
  if (bytes.size() > kNameLength) {
    problems.Add(std::string(column) + " " + Quoted(text) + " has " + std::to_string(bytes.size()) +
                 " characters; at most 8");
    return kBlankName8;
  }
  for (char& c : bytes) c = ToUpperChar(c);  // typed letters are compared as capitals
  return ToName8(bytes);
}

// A number of the row in the column's unit: empty gives 0.
std::optional<double> OptionalNumber(std::string_view column, std::string_view text, RowProblems& problems) {
  if (text.empty()) return 0.0;
  const std::optional<double> value = ParseDecimal(text);
  if (!value) problems.Add(std::string(column) + " " + Quoted(text) + " is not a number");
  return value;
}

// True when value lies within [low, high] (or [low, high) when highOpen);
// otherwise the problem is noted.
bool CheckRange(std::string_view column, std::string_view text, double value, double low, double high,
                std::string_view unit, RowProblems& problems, bool highOpen = false) {
  if (value >= low && (highOpen ? value < high : value <= high)) return true;
  char range[96];
  std::snprintf(range, sizeof range, " is outside %g .. %g%s %s", low, high, highOpen ? " (not included)" : "",
                std::string(unit).c_str());
  problems.Add(std::string(column) + " " + Quoted(text) + range);
  return false;
}

// Below the speed of light in either direction, also as the single of the
// record holds it (299792.457 rounds to 299792.46875 there).
bool CheckRadialVelocity(std::string_view text, double rv, RowProblems& problems) {
  if (std::fabs(rv) < kMaxRadialVelocity && std::fabs(static_cast<double>(static_cast<float>(rv))) < kMaxRadialVelocity)
    return true;
  char range[128];
  std::snprintf(range, sizeof range, " is outside -%.9g .. %.9g km/s (the speed of light, not included)",
                kMaxRadialVelocity, kMaxRadialVelocity);
  problems.Add(std::string(NameOf(Column::kRadialVelocity)) + " " + Quoted(text) + range);
  return false;
}

struct Layout {
  std::array<int, static_cast<size_t>(Column::kCount)> index;  // field of each column, -1 when absent
  size_t fields = 0;
  bool Has(Column c) const { return index[static_cast<size_t>(c)] >= 0; }
  std::string_view Field(const std::vector<std::string>& row, Column c) const {
    return Has(c) ? std::string_view(row[static_cast<size_t>(index[static_cast<size_t>(c)])]) : std::string_view();
  }
};


std::optional<Layout> ReadHeader(const std::vector<std::string>& names, int line, std::vector<CsvProblem>& problems) {
  Layout layout;
  layout.index.fill(-1);
  layout.fields = names.size();
  RowProblems header(line, problems);
  for (size_t k = 0; k < names.size(); ++k) {
    const auto known = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                                    [&](const ColumnName& c) { return c.name == names[k]; });
    if (known == kColumnNames.end()) {
      std::string list;
      for (const ColumnName& c : kColumnNames) list += (list.empty() ? "" : ", ") + std::string(c.name);
      header.Add("unknown column " + Quoted(names[k]) + " (the columns are " + list + ")");
      continue;
    }
    int& index = layout.index[static_cast<size_t>(known->column)];
    if (index >= 0) header.Add("column " + Quoted(names[k]) + " appears twice");
    index = static_cast<int>(k);
  }
  for (const Column required : {Column::kName, Column::kRa, Column::kDec})
    if (!layout.Has(required)) header.Add("the column " + Quoted(NameOf(required)) + " is missing");
  for (const auto& pair : kAlternatives)
    if (layout.Has(pair[0]) && layout.Has(pair[1]))
      header.Add("columns " + Quoted(NameOf(pair[0])) + " and " + Quoted(NameOf(pair[1])) +
                 " give the same quantity; keep one");
  if (!header.Sound()) return std::nullopt;
  return layout;
}

// Right ascension, hours: decimal or h:m:s.
std::optional<double> ReadRa(std::string_view text, RowProblems& problems) {
  const bool sexagesimal = text.find(':') != std::string_view::npos;
  const std::optional<double> ra = sexagesimal ? ParseSexagesimal(text) : ParseDecimal(text);
  if (!ra) {
    problems.Add("ra " + Quoted(text) + " is not hours (12.5 or 12:30:00.0)");
    return std::nullopt;
  }
  CheckRange("ra", text, *ra, 0.0, kHoursPerDay, "hours", problems, true);
  return ra;
}

// Declination, degrees: decimal or a sign and d:m:s.
std::optional<double> ReadDec(std::string_view text, RowProblems& problems) {
  std::optional<double> dec;
  if (text.find(':') == std::string_view::npos) {
    dec = ParseDecimal(text);
  } else {
    const bool south = !text.empty() && text.front() == '-';
    const std::string_view unsignedText = (!text.empty() && (text.front() == '-' || text.front() == '+'))
                                              ? text.substr(1) : text;
    dec = ParseSexagesimal(unsignedText);
    if (dec && south) dec = -*dec;
  }
  if (!dec) {
    problems.Add("dec " + Quoted(text) + " is not degrees (-5.5 or -05:30:00.0)");
    return std::nullopt;
  }
  CheckRange("dec", text, *dec, -kMaxDeclination, kMaxDeclination, "degrees", problems);
  return dec;
}

// Proper motion in right ascension, seconds of time per Julian century, from
// mas a year along the great circle (times cos dec) or from the catalog's
// unit itself; 0 with the problem noted when it is unsound.
double ReadPmRa(const Layout& layout, const std::vector<std::string>& row, double dec, RowProblems& problems) {
  const bool mas = !layout.Has(Column::kPmRaSeconds);
  const Column column = mas ? Column::kPmRaMas : Column::kPmRaSeconds;
  const std::string_view text = layout.Field(row, column);
  const std::optional<double> pmRa = OptionalNumber(NameOf(column), text, problems);
  if (!pmRa || *pmRa == 0.0) return 0.0;
  // At a pole every direction is south (or north): right ascension has no rate.
  if (std::fabs(dec) == kMaxDeclination) {
    problems.Add(std::string(NameOf(column)) + " " + Quoted(text) + " at a pole, where right ascension has no rate");
    return 0.0;
  }
  const double cosDec = std::cos(dec * kRadiansPerDegree);
  if (!mas) {
    const double greatCircle = *pmRa * kArcsecPerTimeSecond * cosDec * kMasPerArcsec / kYearsPerCentury;
    const bool sound = CheckRange(NameOf(column), text, greatCircle, -kMaxProperMotionMasPerYear,
                                  kMaxProperMotionMasPerYear, "mas per year along the great circle", problems);
    return sound ? *pmRa : 0.0;
  }
  if (!CheckRange(NameOf(column), text, *pmRa, -kMaxProperMotionMasPerYear, kMaxProperMotionMasPerYear,
                  "mas per year", problems))
    return 0.0;
  return *pmRa * kYearsPerCentury / kMasPerArcsec / (kArcsecPerTimeSecond * cosDec);
}

// Proper motion in declination, seconds of arc per Julian century.
double ReadPmDec(const Layout& layout, const std::vector<std::string>& row, RowProblems& problems) {
  const bool mas = !layout.Has(Column::kPmDecArcsec);
  const Column column = mas ? Column::kPmDecMas : Column::kPmDecArcsec;
  const std::string_view text = layout.Field(row, column);
  const std::optional<double> pmDec = OptionalNumber(NameOf(column), text, problems);
  // The limit in the column's unit: mas a year, or seconds of arc a century.
  const double limit = mas ? kMaxProperMotionMasPerYear : kMaxProperMotionMasPerYear * kYearsPerCentury / kMasPerArcsec;
  if (!pmDec || !CheckRange(NameOf(column), text, *pmDec, -limit, limit, mas ? "mas per year" : "arcsec per century",
                            problems))
    return 0.0;
  return mas ? *pmDec * kYearsPerCentury / kMasPerArcsec : *pmDec;
}

// Parallax, seconds of arc; 0 for none.
double ReadParallax(const Layout& layout, const std::vector<std::string>& row, RowProblems& problems) {
  const bool mas = !layout.Has(Column::kParallaxArcsec);
  const Column column = mas ? Column::kParallaxMas : Column::kParallaxArcsec;
  const std::string_view text = layout.Field(row, column);
  const std::optional<double> parallax = OptionalNumber(NameOf(column), text, problems);
  if (!parallax) return 0.0;
  if (*parallax < 0.0) {
    problems.Add(std::string(NameOf(column)) + " " + Quoted(text) +
                 " is negative; leave it empty (0) when there is no measured parallax");
    return 0.0;
  }
  const double limit = mas ? kMaxParallaxMas : kMaxParallaxMas / kMasPerArcsec;
  if (!CheckRange(NameOf(column), text, *parallax, 0.0, limit, mas ? "mas" : "arcsec", problems)) return 0.0;
  return mas ? *parallax / kMasPerArcsec : *parallax;
}

// The star of one data row, in the catalog's units, or the row's problems.
std::optional<StarRecord> ReadRow(const Layout& layout, const std::vector<std::string>& row, RowProblems& problems) {
  StarRecord star{kBlankName8, kBlankName8, kBlankName8, 0, 0, 0, 0, 0, 0, 0};
  const std::string_view name = layout.Field(row, Column::kName);
  if (Trimmed(name).empty()) problems.Add("the name is blank");
  star.designation = ConvertName("name", name, problems);
  star.properName = ConvertName("name2", layout.Field(row, Column::kName2), problems);
  star.dmNumber = ConvertName("name3", layout.Field(row, Column::kName3), problems);

  const std::optional<double> ra = ReadRa(layout.Field(row, Column::kRa), problems);
  const std::optional<double> dec = ReadDec(layout.Field(row, Column::kDec), problems);

  if (dec) star.pmRa = ReadPmRa(layout, row, *dec, problems);
  star.pmDec = ReadPmDec(layout, row, problems);
  // The singles are set only from values within their ranges, far inside a float's.
  star.parallax = static_cast<float>(ReadParallax(layout, row, problems));
  const std::string_view rvText = layout.Field(row, Column::kRadialVelocity);
  const std::optional<double> rv = OptionalNumber(NameOf(Column::kRadialVelocity), rvText, problems);
  if (rv && CheckRadialVelocity(rvText, *rv, problems)) star.radialVelocity = static_cast<float>(*rv);
  const std::string_view magnitudeText = layout.Field(row, Column::kMagnitude);
  const std::optional<double> magnitude = OptionalNumber(NameOf(Column::kMagnitude), magnitudeText, problems);
  if (magnitude && CheckRange(NameOf(Column::kMagnitude), magnitudeText, *magnitude, -kMaxMagnitude, kMaxMagnitude,
                              "", problems))
    star.magnitude = static_cast<float>(*magnitude);

  if (!problems.Sound() || !ra || !dec) return std::nullopt;
  star.ra = *ra;
  star.dec = *dec;
  return star;
}

// A stored name as the user reads it: code page 437 shown in UTF-8, without
// the blanks that pad it.
std::string ShownName(const Name8& name) {
  std::string text = Cp437ToUtf8(std::string_view(name.data(), name.size()));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The names that stand on more than one row, by the line of their first row.
std::vector<CsvProblem> SharedNames(const std::vector<StarRecord>& stars, const std::vector<int>& lines) {
  std::map<std::string, std::vector<int>> rowsOfName;
  std::vector<std::string> order;
  for (size_t k = 0; k < stars.size(); ++k) {
    const StarRecord& star = stars[k];
    std::vector<std::string> own;
    for (const Name8* name : {&star.designation, &star.properName, &star.dmNumber}) {
      const std::string key(name->data(), name->size());
      if (*name == kBlankName8 || std::find(own.begin(), own.end(), key) != own.end()) continue;
      own.push_back(key);
      std::vector<int>& rows = rowsOfName[key];
      if (rows.empty()) order.push_back(key);
      rows.push_back(lines[k]);
    }
  }
  std::vector<CsvProblem> shared;
  for (const std::string& key : order) {
    const std::vector<int>& rows = rowsOfName[key];
    if (rows.size() < 2) continue;
    std::string others;
    for (size_t k = 1; k < rows.size() && k <= kMostLinesListed; ++k) others += (k > 1 ? ", " : "") + std::to_string(rows[k]);
    if (rows.size() - 1 > kMostLinesListed) others += " and " + std::to_string(rows.size() - 1 - kMostLinesListed) + " more";
    shared.push_back({rows[0], "the name " + Quoted(ShownName(ToName8(key))) + " is also on line" +
                                   (rows.size() > 2 ? "s " : " ") + others +
                                   "; typed, it selects the lowest catalog number"});
  }
  return shared;
}

bool IsSkipped(std::string_view line) {
  const std::string_view text = Trimmed(line);
  return text.empty() || text.front() == '#';
}

}  // namespace

CatalogTable ReadCatalogCsv(std::string_view text) {
  CatalogTable table;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

  std::optional<Layout> layout;
  bool headerSeen = false;
  std::vector<std::string> fields;
  int line = 0;
  size_t dataRows = 0;
  std::vector<int> starLines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    std::string_view content = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    ++line;
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    if (IsSkipped(content)) continue;
    RowProblems problems(line, table.problems);
    if (!SplitCsvLine(content, fields)) {
      problems.Add("a quoted field does not end on its line");
      if (!headerSeen) return table;
      continue;
    }
    if (!headerSeen) {
      headerSeen = true;
      layout = ReadHeader(fields, line, table.problems);
      if (!layout) return table;
      continue;
    }
    if (fields.size() != layout->fields) {
      ++dataRows;
      problems.Add(std::to_string(fields.size()) + " fields; the header names " + std::to_string(layout->fields));
      continue;
    }
    ++dataRows;
    if (const std::optional<StarRecord> star = ReadRow(*layout, fields, problems)) {
      table.stars.push_back(*star);
      starLines.push_back(line);
    }
  }
  if (!headerSeen) {
    table.problems.push_back({0, "no header line naming the columns"});
  } else if (table.problems.empty() && table.stars.empty()) {
    table.problems.push_back({0, "no data rows"});
  }
  if (dataRows > static_cast<size_t>(kMaxCatalogRecords))
    table.problems.push_back({0, std::to_string(dataRows) + " rows; a catalog holds at most " +
                                     std::to_string(kMaxCatalogRecords)});
  if (table.problems.empty()) table.sharedNames = SharedNames(table.stars, starLines);
  return table;
}

std::string CheckIdentification(std::string_view utf8, std::string& cp437) {
  if (!ToCodePage437(utf8, cp437))
    return "the identification " + Quoted(utf8) + " holds a control character or one that code page 437 does not have";
  if (Trimmed(cp437).empty()) return "the identification is blank";
  if (cp437.size() > static_cast<size_t>(kCatalogIdentificationLength))
    return "the identification has " + std::to_string(cp437.size()) + " characters; at most 60";
  return {};
}

std::string CatalogFileBytes(const std::string& identification, const std::vector<StarRecord>& stars) {
  std::string count = std::to_string(stars.size());
  count.insert(0, kNameLength - count.size(), ' ');
  std::string bytes;
  const auto append = [&bytes](const CatalogRecordBytes& record) { bytes.append(record.begin(), record.end()); };
  append(EncodeCatalogHeader(count, identification));
  for (const StarRecord& star : stars) append(EncodeStarRecord(star));
  return bytes;
}

}  // namespace astrotab
