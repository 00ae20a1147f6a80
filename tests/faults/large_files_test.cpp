// Files at the edges of their sizes, made sparse so they cost little disk: an INDIV2.DAT of
// more than 2 to the power 18 records, where the single-precision individual count starts to
// round and can take in a trailing partial record, and a NOTES2.DAT whose chains reach block
// 32767 (record 32768), the highest a pointer or link can name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tools/dataset/layout.h"

namespace vornel::testing {
namespace {

using dataset::Bytes;
using dataset::kBlockSize;
using dataset::kIndividualSize;

constexpr int kHighestBlock = dataset::kHighestBlock;
constexpr std::size_t kNotesLength = (kHighestBlock + 1) * kBlockSize;  // 8 MiB

// A sparse file of the length, with the given pieces written at their offsets.
void write_sparse(const std::filesystem::path& path, std::size_t length,
                  const std::vector<std::pair<std::size_t, Bytes>>& pieces) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(length)), 0);
  for (const auto& [offset, bytes] : pieces) {
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
  }
  ::close(fd);
}

Bytes read_piece(const std::filesystem::path& path, std::size_t offset, std::size_t count) {
  Bytes bytes(count, 0);
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return {};
  ssize_t got = pread(fd, bytes.data(), count, static_cast<off_t>(offset));
  ::close(fd);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

// A notes block: its link and a text; the repaired form keeps the text up to the mark.
Bytes block(std::uint16_t link, std::string_view text) {
  Bytes bytes(kBlockSize, 0);
  bytes[0] = static_cast<std::uint8_t>(link & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(link >> 8);
  std::copy(text.begin(), text.end(), bytes.begin() + 2);
  return bytes;
}

const Bytes kNoMark = block(kHighestBlock, std::string(254, 'n'));  // links to block 32767
const Bytes kStray = block(0, std::string_view{"end\0\0\0stray", 11});
const Bytes kRepaired = block(0, "end");

Bytes individual(std::uint16_t pointer, std::size_t length = kIndividualSize) {
  Bytes bytes(kIndividualSize, 'x');
  bytes[90] = static_cast<std::uint8_t>(pointer & 0xFF);
  bytes[91] = static_cast<std::uint8_t>(pointer >> 8);
  bytes.resize(length);
  return bytes;
}

struct IndividualsCase {
  const char* name;
  int records;    // whole records of INDIV2.DAT, the header included
  int partial;    // bytes of a trailing partial record
  bool taken_in;  // whether the count rounds up to take it in
  friend void PrintTo(const IndividualsCase& c, std::ostream* os) { *os << c.name; }
};

class LargeFiles : public ::testing::TestWithParam<IndividualsCase> {};

// RIN 1 walks from block 1 to block 32767, RIN 2 starts at block 32766, the last whole record
// has notes in block 2, and a partial record that holds its pointer's low byte names block 3.
TEST_P(LargeFiles, VisitTheIndividualsTheCountTakesIn) {
  const IndividualsCase& c = GetParam();
  TempFolder folder;
  const int last_whole_rin = c.records - 1;
  const int partial_rin = c.records;
  const bool partial_has_pointer = c.partial > 90;
  const std::size_t individuals_length =
      static_cast<std::size_t>(c.records) * kIndividualSize + static_cast<std::size_t>(c.partial);
  std::vector<std::pair<std::size_t, Bytes>> individuals = {
      {dataset::individual_offset(1), individual(1)},
      {dataset::individual_offset(2), individual(kHighestBlock - 1)},
      {dataset::individual_offset(last_whole_rin), individual(2)}};
  if (c.partial > 0) {
    individuals.push_back({dataset::individual_offset(partial_rin),
                           individual(3, static_cast<std::size_t>(c.partial))});
  }
  const auto individuals_file = folder.path() / "INDIV2.DAT";
  const auto notes_file = folder.path() / "NOTES2.DAT";
  write_sparse(individuals_file, individuals_length, individuals);
  write_sparse(notes_file, kNotesLength,
               {{dataset::block_offset(1), kNoMark},
                {dataset::block_offset(2), kStray},
                {dataset::block_offset(3), kStray},
                {dataset::block_offset(kHighestBlock - 1), kStray},
                {dataset::block_offset(kHighestBlock), kStray}});

  ProgramRun program(false);
  program.type_path(folder.typed());
  RunOutcome outcome = program.run();

  EXPECT_EQ(outcome.exit_status, 0);
  const bool partial_repaired = c.taken_in && partial_has_pointer;
  std::vector<int> rins = {1, 2, last_whole_rin};
  if (partial_repaired) rins.push_back(partial_rin);
  EXPECT_EQ(program.shown_rins(), rins);
  // One read per individual visited, and one per notes block of the chains walked.
  const int visited = c.taken_in ? partial_rin : last_whole_rin;
  const int blocks_read = 4 + (partial_repaired ? 1 : 0);
  EXPECT_EQ(program.host.calls(HostCall::kPread), visited + blocks_read);

  EXPECT_EQ(std::filesystem::file_size(notes_file), kNotesLength);
  EXPECT_EQ(std::filesystem::file_size(individuals_file), individuals_length);
  EXPECT_EQ(read_piece(notes_file, dataset::block_offset(1), kBlockSize), kNoMark);
  for (int repaired : {2, kHighestBlock - 1, kHighestBlock}) {
    EXPECT_EQ(read_piece(notes_file, dataset::block_offset(repaired), kBlockSize), kRepaired)
        << "block " << repaired;
  }
  EXPECT_EQ(read_piece(notes_file, dataset::block_offset(3), kBlockSize),
            partial_repaired ? kRepaired : kStray);
  for (const auto& [offset, bytes] : individuals) {
    EXPECT_EQ(read_piece(individuals_file, offset, bytes.size()), bytes);
  }
}

constexpr int k2To18 = 1 << 18;

INSTANTIATE_TEST_SUITE_P(
    Sizes, LargeFiles,
    ::testing::Values(
        // Below 2 to the power 18 records a partial record is never taken in.
        IndividualsCase{"JustBelowTheEdge", k2To18 - 1, 91, false},
        // From there the count keeps fractions in 32nds: 91/92 rounds up, 90/92 does not.
        IndividualsCase{"PastTheEdgeRoundsUp", k2To18 + 10, 91, true},
        IndividualsCase{"PastTheEdgeDoesNotRoundUp", k2To18 + 10, 90, false},
        IndividualsCase{"PastTheEdgeWholeRecords", k2To18 + 10, 0, false},
        // From 2 to the power 19 in 16ths: 90/92 rounds up too; the record read then holds
        // no pointer bytes, so it is visited with no notes.
        IndividualsCase{"TwiceAsFarRoundsUpSooner", 2 * k2To18 + 3, 90, true}),
    [](const ::testing::TestParamInfo<IndividualsCase>& case_info) {
      return std::string(case_info.param.name);
    });

}  // namespace
}  // namespace vornel::testing
