#include "cli/table_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "console/output_line.h"
#include "format/iso_instant.h"
#include "format/regular_file.h"

namespace astrotab {

namespace {

// Writes all of bytes to fd; on a failure a regular file is cut back to
// where the line began, so that no part of it stays.
int WriteWhole(int fd, std::string_view bytes) {
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const off_t before = regular ? ::lseek(fd, 0, SEEK_CUR) : -1;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      if (before >= 0 && ::ftruncate(fd, before) == 0) ::lseek(fd, before, SEEK_SET);
      return error;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

std::string CsvQuoted(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

bool LineOutput::Write(std::string_view line) {
  if (error_ != 0) return false;
  if (path_) {
    gathered_ += line;
    return true;
  }
  error_ = WriteWhole(STDOUT_FILENO, line);
  return error_ == 0;
}

int LineOutput::Finish() {
  if (error_ == 0 && path_) error_ = ReplaceFile(*path_, gathered_);
  return error_;
}

std::string FullPrecision(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string CsvField(const TableCell& cell) {
  if (const double* number = std::get_if<double>(&cell)) return std::isfinite(*number) ? FullPrecision(*number) : "";
  if (const std::string* text = std::get_if<std::string>(&cell)) return CsvQuoted(*text);
  if (const ZoneInstant* instant = std::get_if<ZoneInstant>(&cell)) return IsoInstantText(instant->jdUt, instant->zoneHours);
  return {};
}

std::string JsonValue(const TableCell& cell) {
  if (const double* number = std::get_if<double>(&cell)) return std::isfinite(*number) ? FullPrecision(*number) : "null";
  if (const std::string* text = std::get_if<std::string>(&cell)) return JsonString(*text);
  if (const ZoneInstant* instant = std::get_if<ZoneInstant>(&cell)) {
    const std::string iso = IsoInstantText(instant->jdUt, instant->zoneHours);
    return iso.empty() ? "null" : JsonString(iso);
  }
  return "null";
}

void CommandLineSink::Columns(const TableColumns& columns) {
  columns_ = columns;
  if (format_ != TableFormat::kCsv || headerWritten_) return;
  std::string header;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) header += ',';
    header += columns[k];
  }
  output_.Write(header + "\n");
  headerWritten_ = true;
}

void CommandLineSink::WriteRecord(const Record& record) {
  if (format_ != TableFormat::kText) return;
  const std::string text = record.Text();
  const char control = text.empty() ? ' ' : text.front();
  std::string line;
  // Tables after the first stand apart by an empty line, as in the output file.
  if (tableEnded_ && holdsLines_ && control != '0' && control != '1') line += '\n';
  tableEnded_ = false;
  line += OutputFileLine(text, OutputEncoding::kUtf8);
  if (output_.Write(line)) holdsLines_ = true;
}

void CommandLineSink::Row(const Record& record, const TableRow& values) {
  ++rows_;
  switch (format_) {
    case TableFormat::kText:
      WriteRecord(record);
      return;
    case TableFormat::kCsv: {
      std::string line;
      for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) line += ',';
        line += CsvField(values[k]);
      }
      output_.Write(line + "\n");
      return;
    }
    case TableFormat::kJson: {
      std::string line = "{";
      for (std::size_t k = 0; k < values.size() && k < columns_.size(); ++k) {
        if (k > 0) line += ", ";
        line += JsonString(columns_[k]) + ": " + JsonValue(values[k]);
      }
      output_.Write(line + "}\n");
      return;
    }
  }
}

}  // namespace astrotab
