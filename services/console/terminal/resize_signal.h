// Window size changes (SIGWINCH) caught into a flag and a wake-up pipe, so that a key wait
// wakes up to redraw and a drawing notices the new size.
#pragma once

namespace vornel {

// Installs the handler once; gives the pipe's read end (non-blocking), or -1 without one.
int install_resize_signal();
// Puts the previous handler back.
void remove_resize_signal();
// True once after each size change.
[[nodiscard]] bool take_resize();

}  // namespace vornel
