// The program shell: start-up, the key loop, the display dispatch and the fixed screens.
#pragma once

#include "shell/session.h"

namespace velmorance {

// Runs the whole program on the session's backend; returns the exit status.
int RunProgram(Session& s);

void StartUp(Session& s);  // steps up to the first display
void ShowTitleScreen(Session& s);
void ShowHelpScreen(Session& s);
void FillMonthNames(Session& s);
[[noreturn]] void KeyLoop(Session& s);
void HandleKey(Session& s, const KeyText& key);  // one round of the key loop
void ShowDisplay(Session& s);
[[noreturn]] void ShowClosingScreen(Session& s);
void ChooseDisplayMode(Session& s);

}  // namespace velmorance
