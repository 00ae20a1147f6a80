// What a check of a data set found, and its wording: one line for each block a repair would
// change, each broken chain and a pointer out of range, then a summary; and the exit status
// that tells a script whether a repair would change anything. Pure.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

#include "repair/notes_chain.h"
#include "services/text.h"

namespace vornel {

// A block that a repair writes back with other bytes than it holds: stray bytes behind the
// mark, or a last record of the notes file that is cut short and is written whole.
struct ChangedBlock {
  std::int32_t rin = 0;
  std::int16_t block = 0;
  int stray_bytes = 0;    // text bytes behind the mark that are not NUL
  int missing_bytes = 0;  // bytes of the record beyond the end of the notes file
  // The bytes a repair clears, from the first stray one to the last (often a fragment of older
  // note text, which a genealogist may want to keep).
  Text stray_text;
  friend bool operator==(const ChangedBlock&, const ChangedBlock&) = default;
};

// The stray bytes of a block's text behind the mark at mark_position (counted from 1): from
// the first byte that is not NUL to the last.
[[nodiscard]] Text stray_text_of(std::string_view text, int mark_position);

// How many characters of the stray text a line shows.
inline constexpr std::size_t kStrayTextShown = 60;

// A chain that breaks off before its end: a repair leaves these notes as they are.
struct BrokenChain {
  std::int32_t rin = 0;
  ChainBreak why = ChainBreak::kLinkZero;
  std::int16_t block = 0;     // the block the walk did not read
  std::int16_t previous = 0;  // the block that links to it; 0 when the notes pointer names it
  friend bool operator==(const BrokenChain&, const BrokenChain&) = default;
};

// A notes pointer or block link of 32768 or more. A repair stops there with an error report,
// so neither it nor the check goes on to later individuals.
struct OutOfRange {
  std::int32_t rin = 0;
  std::int16_t block = 0;  // the negative block number it decodes to
  std::int16_t previous = 0;
  friend bool operator==(const OutOfRange&, const OutOfRange&) = default;
};

using Finding = std::variant<ChangedBlock, BrokenChain, OutOfRange>;

[[nodiscard]] Text finding_line(const Finding& finding);

class CheckReport {
 public:
  void set_individuals(std::int32_t count) { individuals_ = count; }
  void count_with_notes() { ++with_notes_; }
  // Every block a repair writes back, changed or not. A block that several chains end in is
  // written once for each, and counted as changed once.
  void add_rewrite(const ChangedBlock& rewrite);
  void add_broken_chain(const BrokenChain& broken);
  void stop_at(const OutOfRange& out_of_range);
  // A repair would not do its work on this data set: it would stop before writing anything,
  // or end without repairing. The line says why; it comes first, and the status is 1.
  void would_not_succeed(Text line) { not_succeeding_.push_back(std::move(line)); }
  // A line that says something of the data set as a whole, shown first; the status is kept.
  void remark(Text line) { remarks_.push_back(std::move(line)); }

  [[nodiscard]] const std::vector<Finding>& findings() const { return findings_; }
  [[nodiscard]] std::int64_t rewrites() const { return rewrites_; }
  // The finding lines in the order the individuals come, then the summary.
  [[nodiscard]] std::vector<Text> lines() const;
  // The summary alone: the counts.
  [[nodiscard]] std::vector<Text> summary_lines() const;
  // 0 when a repair would change nothing and end normally; 1 when it would change a block, stop
  // at a pointer out of range, or not succeed. Broken chains alone leave it 0: a repair skips
  // them.
  [[nodiscard]] int exit_status() const;

 private:
  // "; RIN 7 shares this block" for a changed block that other chains reach too.
  [[nodiscard]] Text shared_by_others(const ChangedBlock& changed) const;

  std::vector<Finding> findings_;
  // The individuals whose chains end in each block a repair writes, in the order it writes it.
  std::map<std::int16_t, std::vector<std::int32_t>> rins_by_block_;
  std::set<std::int16_t> changed_blocks_;
  std::optional<OutOfRange> stop_;
  std::vector<Text> not_succeeding_;
  std::vector<Text> remarks_;
  std::int32_t individuals_ = 0;
  std::int64_t with_notes_ = 0;
  std::int64_t rewrites_ = 0;
  std::int64_t changes_ = 0;
  std::int64_t skipped_ = 0;
};

}  // namespace vornel
