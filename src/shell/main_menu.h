#pragma once
// The main program: title, menu, the key loop and Quit.

void DrawMainScreen();
// Start-up and the key loop; returns only through Quit.
[[noreturn]] void RunMainProgram();
// F10 (and the end of the input): closes the output file, writes the end
// box, shows the cursor and ends the process with status 0 (1 when the
// screen could not be written: standard output closed or on a full disk).
[[noreturn]] void QuitProgram();
