// The floor loop: the reads and writes of a repair, and the one flush of the notes file that
// the program makes before it calls the repair done.
#include "bench/floor_pass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace vornel::bench {
namespace {

constexpr int kLongestWalk = 32767;  // no chain can visit more blocks than there are

int decode(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Follows one chain to its end-of-notes mark and writes that block back, cleared from the mark.
void walk(int notes, int block) {
  std::uint8_t record[256];
  int nuls = 0;
  for (int steps = 0; block > 0 && steps < kLongestWalk; ++steps) {
    if (pread(notes, record, sizeof record, static_cast<off_t>(block) * 256) < 0) return;
    for (int i = 2; i < 256; ++i) {
      nuls = record[i] == 0 ? nuls + 1 : 0;
      if (nuls == 3) {
        const int mark = i - 2 < 2 ? 2 : i - 2;
        std::memset(record + mark, 0, static_cast<std::size_t>(256 - mark));
        (void)!pwrite(notes, record, sizeof record, static_cast<off_t>(block) * 256);
        return;
      }
    }
    block = decode(record);
  }
}

}  // namespace

int floor_pass(const std::string& folder) {
  const int notes = open((folder + "/NOTES2.DAT").c_str(), O_RDWR);
  const int individuals = open((folder + "/INDIV2.DAT").c_str(), O_RDONLY);
  struct stat info {};
  if (notes < 0 || individuals < 0 || fstat(individuals, &info) != 0) return 1;
  const off_t records = info.st_size / 92;
  std::uint8_t record[92];
  for (off_t r = 2; r <= records; ++r) {
    if (pread(individuals, record, sizeof record, (r - 1) * 92) != sizeof record) break;
    const int first = decode(record + 90);
    if (first != 0) walk(notes, first);
  }
  (void)fdatasync(notes);
  close(individuals);
  close(notes);
  return 0;
}

int floor_banner() {
  static const char kPrompt[] = "Press any key\r\n";
  (void)!write(1, kPrompt, sizeof kPrompt - 1);
  char key = 0;
  (void)!read(0, &key, 1);
  return 0;
}

}  // namespace vornel::bench
