// The wording of the check's findings and of its summary.
#include "repair/check_report.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vornel {

namespace {

// Turns what a check gathers into report lines and an exit status. The adding calls update
// counters and append to one list of findings, in the order they come. lines() later words each
// finding, names the other individuals that rewrite the same block, and ends with the lines
// summary_lines() gives. Because those others are looked up only then, lines() has to wait until
// the last rewrite is added, or a later individual goes unnamed.
Text number(std::int64_t value) {
  return std::to_string(value);
}

// "1 byte", "17 bytes".
Text bytes(int count, std::string_view what = "byte") {
  return number(count) + " " + Text{what} + (count == 1 ? "" : "s");
}

Text rin_prefix(std::int32_t rin) {
  return "RIN " + number(rin) + ": ";
}

// "block 9 links to block 40", or "the notes pointer names block 40" at the chain's start.
Text reached(std::int16_t previous, const Text& target) {
  if (previous == 0) return "the notes pointer names " + target;
  return "block " + number(previous) + " links to " + target;
}

// ': "the text..."' quoting at most the first characters of the stray text.
Text quoted_stray(const Text& stray) {
  if (stray.empty()) return {};
  if (stray.size() <= kStrayTextShown) return ": \"" + stray + "\"";
  return ": \"" + stray.substr(0, kStrayTextShown) + "\"...";
}

Text changed_line(const ChangedBlock& changed) {
  Text line = rin_prefix(changed.rin);
  const Text block = "block " + number(changed.block);
  const Text stray = bytes(changed.stray_bytes, "stray byte") + " behind the mark" +
                     quoted_stray(changed.stray_text);
  // A block stored whole is reported for its stray bytes alone; add_rewrite() lists no block that
  // has neither stray nor missing bytes.
  if (changed.missing_bytes == 0) return line + "stray bytes: " + block + " holds " + stray;
  line += "short block: " + block + " lacks its last " + bytes(changed.missing_bytes) +
          " at the end of NOTES2.DAT, which a repair adds as NULs";
  if (changed.stray_bytes > 0) line += "; it holds " + stray;
  return line;
}

Text broken_line(const BrokenChain& broken) {
  const Text line = rin_prefix(broken.rin) + "broken chain ";
  const Text block = "block " + number(broken.block);
  switch (broken.why) {
    case ChainBreak::kLinkZero:
      return line + "(link 0): " + reached(broken.previous, block);
    case ChainBreak::kBeyondEnd:
      return line + "(beyond the end): " + reached(broken.previous, block) +
             ", past the end of NOTES2.DAT";
    case ChainBreak::kLoop:
      // A loop needs no wording for the chain's start: the first block of a walk cannot have been
      // visited before, so there is a previous block to name.
      return line + "(loop): block " + number(broken.previous) + " links back to " + block;
    case ChainBreak::kNone:
      break;
  }
  return line + ": " + block;
}

// Holds for negative block numbers only: -1 is shown as 65535 and -32768 as 32768.
Text out_of_range_line(const OutOfRange& out) {
  // The two stored bytes read as an unsigned value, the way a user would look them up.
  const Text stored = number(std::int64_t{out.block} + 65536);
  const Text line = rin_prefix(out.rin) + "pointer out of range: ";
  if (out.previous == 0) return line + "the notes pointer holds " + stored;
  return line + "block " + number(out.previous) + " links to " + stored;
}

}  // namespace

Text stray_text_of(std::string_view text, int mark_position) {
  if (mark_position < 1) return {};
  // mark_position counts from 1, so position 5 starts at offset 4. The cap at the text's size
  // keeps substr from throwing when the position lies past the end.
  const std::string_view behind =
      text.substr(std::min<std::size_t>(text.size(), static_cast<std::size_t>(mark_position - 1)));
  // NULs are trimmed at both ends but kept inside: NUL, "ab", NUL, "c", NUL gives "ab", NUL, "c".
  const std::size_t first = behind.find_first_not_of('\0');
  if (first == std::string_view::npos) return {};
  const std::size_t last = behind.find_last_not_of('\0');
  return Text(behind.substr(first, last - first + 1));
}

Text finding_line(const Finding& finding) {
  if (const auto* changed = std::get_if<ChangedBlock>(&finding)) return changed_line(*changed);
  if (const auto* broken = std::get_if<BrokenChain>(&finding)) return broken_line(*broken);
  return out_of_range_line(std::get<OutOfRange>(finding));
}

void CheckReport::add_rewrite(const ChangedBlock& rewrite) {
  ++rewrites_;
  // Recorded before the return below, so that an individual whose own rewrite changes nothing is
  // still named as sharing the block.
  rins_by_block_[rewrite.block].push_back(rewrite.rin);
  if (rewrite.stray_bytes == 0 && rewrite.missing_bytes == 0) return;
  // Two individuals that each change block 9 count as two rewrites and two findings, but one
  // changed block.
  if (changed_blocks_.insert(rewrite.block).second) ++changes_;
  findings_.emplace_back(rewrite);
}

// The block must have gone through add_rewrite() first, since at() throws for one that was never
// recorded.
Text CheckReport::shared_by_others(const ChangedBlock& changed) const {
  std::vector<std::int32_t> others;
  for (std::int32_t rin : rins_by_block_.at(changed.block)) {
    if (rin != changed.rin) others.push_back(rin);
  }
  if (others.empty()) return {};
  Text text = "; ";
  for (std::size_t i = 0; i < others.size(); ++i) {
    // Three others read "RIN 2, RIN 5 and RIN 9 share this block".
    if (i > 0) text += i + 1 == others.size() ? " and " : ", ";
    text += "RIN " + number(others[i]);
  }
  return text + (others.size() == 1 ? " shares" : " share") + " this block";
}

void CheckReport::add_broken_chain(const BrokenChain& broken) {
  ++skipped_;
  findings_.emplace_back(broken);
}

void CheckReport::stop_at(const OutOfRange& out_of_range) {
  stop_ = out_of_range;
  findings_.emplace_back(out_of_range);
}

std::vector<Text> CheckReport::lines() const {
  // Whatever keeps a repair from succeeding comes first, then the remarks, then the findings.
  std::vector<Text> lines(not_succeeding_);
  lines.insert(lines.end(), remarks_.begin(), remarks_.end());
  for (const Finding& finding : findings_) {
    Text line = finding_line(finding);
    if (const auto* changed = std::get_if<ChangedBlock>(&finding))
      line += shared_by_others(*changed);
    lines.push_back(std::move(line));
  }
  if (stop_) {
    lines.push_back("A repair stops at RIN " + number(stop_->rin) +
                    " with an error report (No RESUME): it repairs no later individual, and the "
                    "check goes no further either.");
  }
  for (Text& line : summary_lines()) lines.push_back(std::move(line));
  return lines;
}

std::vector<Text> CheckReport::summary_lines() const {
  std::vector<Text> lines;
  Text individuals = "Individuals: " + number(individuals_);
  if (stop_) individuals += " (checked: RIN 1 to " + number(stop_->rin) + ")";
  lines.push_back(individuals);
  lines.push_back("With notes: " + number(with_notes_));
  lines.push_back("Blocks a repair would rewrite: " + number(rewrites_));
  lines.push_back("Blocks it would change: " + number(changes_));
  lines.push_back("Chains it would skip: " + number(skipped_));
  return lines;
}

int CheckReport::exit_status() const {
  // Broken chains and remarks alone leave the status at 0, as do rewrites that change no byte.
  return changes_ > 0 || stop_ || !not_succeeding_.empty() ? 1 : 0;
}

}  // namespace vornel
