#include "menu/engine_messages.h"

#include "console/records.h"

namespace astrotab {

namespace {
constexpr char kBeforeFirstDate[] = " Julian Date before first allowed date.";
constexpr char kAfterLastDate[] = " Julian Date after last allowed date.";
}  // namespace

void WriteWindowMessage(Status status) {
  if (!IsWindowFailure(status)) return;
  WriteScreenRecord(status == Status::kBeforeWindow ? kBeforeFirstDate : kAfterLastDate);
  WriteScreenRecord(" ");
}

}  // namespace astrotab
