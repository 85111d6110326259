#include "console/records.h"

#include <string>

#include "console/console.h"
#include "console/output_file.h"
#include "console/output_messages.h"
#include "console/pager.h"

namespace astrotab {

namespace {

constexpr char kWriteError[] = "could not be written and is closed: ";

// Carriage control: the line advance happens before the record's text, so
// the cursor stays at the end of the last record (prompts rely on it).
void Advance(Console& console, char control) {
  switch (control) {
    case '0':
      console.NewLine();
      console.NewLine();
      break;
    case '1':
      console.NewPage();
      break;
    case '+':
      console.ReturnToLineStart();
      break;
    default:
      console.NewLine();
      break;
  }
}

void WriteToScreen(Console& console, std::string_view record) {
  Advance(console, record.empty() ? ' ' : record.front());
  if (record.size() > 1) console.Write(record.substr(1));
}

ScreenPager pager;

void WritePaged(std::string_view record, bool question) {
  Console& console = ActiveConsole();
  pager.Before(console, record, question, WriteToScreen);
  WriteToScreen(console, record);
  pager.After(record);
}

}  // namespace

void WriteScreenRecord(std::string_view record) { WritePaged(record, false); }
void WriteQuestionRecord(std::string_view record) { WritePaged(record, true); }

PagedOutput::PagedOutput() { pager.Start(); }
PagedOutput::~PagedOutput() { pager.Stop(); }

void RepeatAsColumnHeadings(int records) { pager.MarkHeadings(records); }

void WriteFileRecord(OutputFile& file, std::string_view record) {
  if (!file.IsOpen()) return;
  // Said once: the file is closed with the error, so later records stay on
  // the screen only.
  if (const int error = file.Write(record); error != 0) {
    WriteScreenRecord(OutputFileMessage(file.Name(), kWriteError + ErrorReason(error)));
  }
}

void WriteTableRecord(OutputFile& file, std::string_view record) {
  WriteScreenRecord(record);
  WriteFileRecord(file, record);
}

void WriteEmptyRecords(int n) {
  for (int i = 0; i < n; ++i) WriteScreenRecord(" ");
}

}  // namespace astrotab
