// What the console's backends share on every platform: the sink and the key source the console
// gets of what the platform wired up, and the order in which the ending gives the terminal back.
#include "services/platform/console_backend.h"

namespace vornel {

ConsoleBackend::~ConsoleBackend() {
  finish(screen_ ? screen_->last_screen() : ScreenModel{});
}

ScreenSink& ConsoleBackend::sink() {
  if (both_) return *both_;
  if (screen_) return *screen_;
  return *stream_;
}

KeySource& ConsoleBackend::keys() {
  if (keys_) return *keys_;
  return *terminal_keys_;
}

void ConsoleBackend::finish(const ScreenModel& last_screen) {
  if (finished_) return;
  finished_ = true;
  if (screen_) screen_->finish(last_screen);
  if (stream_) stream_->finish();
  if (give_back_input_) give_back_input_();
}

}  // namespace vornel
