#pragma once
// The terminal's modes on every way out and across every stop. While the
// program reads keys the terminal is in raw mode; it gets the modes it was
// found in back at exit, on Ctrl+C and the fatal signals, while a command
// typed at the pause runs, and while the program is stopped (Ctrl+Z). When
// the program is continued, raw mode and the cursor come back at once and a
// note tells the key wait to draw the screen again.

#include <cstddef>

namespace astrotab {

// Saves the terminal's modes (standard input) and installs the signal
// handlers. writesCursorVisibility: the terminal takes the escape sequences
// that hide and show the cursor.
void TakeOverTerminal(bool writesCursorVisibility);

void EnterRawMode();
// The modes as they were found, the cursor shown (idempotent).
void LeaveRawMode();

// Hides or shows the cursor, and keeps what was asked for across a stop.
void SetCursorHidden(bool hidden);
bool CursorHidden();

// Bytes to the terminal (standard output), whole despite interruptions.
void WriteToTerminal(const char* data, size_t size);

// Readable after each continuation (-1 when there is no such note).
int ContinuationNotes();
// True when the program was continued since the last call.
bool TakeContinuations();

}  // namespace astrotab
