// The console window a run was given alone (started by a double-click, or by a folder dropped
// on the program): it would close the moment the program ends, before the user has read the
// last screen, so the program waits for a key first. In a console it shares with a shell (cmd,
// PowerShell) it ends at once.
#pragma once

namespace vornel {

// Says "Press any key to close this window." under what the console shows, and waits for a
// key, when this process is the only one on its console; does nothing otherwise.
void keep_own_window_open();

}  // namespace vornel
