// Preloaded into the program by the set-up failure test: looking up the cursor style in the
// terminal description throws, as any failure could while the terminal is being set up (after
// curses has taken it, before the first screen). Every other lookup goes to the real library.
#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

extern "C" char* tigetstr(const char* name) {
  if (std::strcmp(name, "Ss") == 0) throw std::runtime_error("set-up failure made by the test");
  using Lookup = char* (*)(const char*);
  static Lookup real = [] {
    Lookup found = nullptr;
    void* symbol = dlsym(RTLD_NEXT, "tigetstr");
    std::memcpy(&found, &symbol, sizeof found);
    return found;
  }();
  return real(name);
}
