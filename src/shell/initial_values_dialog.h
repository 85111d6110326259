#pragma once

#include "menu/session.h"

namespace astrotab {

// The F1 command: shows the initial values and changes them one at a time
// (F1..F6), until F7 accepts them.
void InitialValuesDialog(Session& session);

}  // namespace astrotab
