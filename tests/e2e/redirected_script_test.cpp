// Scripts on the real program's redirected standard input, one answer a line: which data set
// each one repairs (every file of two data set folders checksummed before and after), its exit
// status, its standard error and its transcript; and the locale's character set on both
// streams.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "services/ending/run_ending.h"
#include "tests/e2e/program_process.h"
#include "tests/e2e/summary_model.h"
#include "tests/e2e/transcript.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/scoped_locale.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

namespace fs = std::filesystem;

// A third file beside the two, which no run may touch.
constexpr const char* kOtherFile = "NOTES2.BAK";

// FNV-1a over a file's bytes.
std::uint64_t checksum(const fs::path& file) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char byte : file_text(file.string())) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
  }
  return hash;
}

using Checksums = std::map<std::string, std::uint64_t>;

Checksums checksums_of(const fs::path& folder) {
  Checksums sums;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    sums[entry.path().filename().string()] = checksum(entry.path());
  }
  return sums;
}

// Two data set folders, srv/paf and v/paf, under a fresh folder the program runs in. A script
// that named srv/paf but had v/paf repaired (its path's bytes taken as keys) shows as the
// wrong folder changed.
struct TwoSets {
  TempFolder root;
  dataset::Generated srv = make(5);
  dataset::Generated v = make(9);

  TwoSets() {
    for (auto& [name, data] : {std::pair{"srv/paf", &srv}, std::pair{"v/paf", &v}}) {
      dataset::write_data_set(root.path() / name, data->set);
      dataset::write_file(root.path() / name / kOtherFile, data->set.notes);
    }
  }

  static dataset::Generated make(std::uint32_t seed) {
    dataset::GenerateOptions options;
    options.seed = seed;
    options.individuals = 40;
    return dataset::generate(options);
  }

  // Runs the script in the root folder in the C locale.
  ProcessEnd run(const std::string& script, const std::string& lang = "C") const {
    ProcessOptions options;
    options.working_folder = root.typed();
    options.environment = {{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", lang}};
    return run_program(script, options);
  }
};

enum class Repaired { kNothing, kSrv, kV };

struct ScriptCase {
  const char* name;
  std::string script;
  int status;
  bool notice;  // the end-of-input notice on standard error
  Repaired repaired;
  // The transcript; with report set, what comes before the fatal-error report.
  std::function<std::string(const TwoSets&)> transcript;
  bool report = false;
  friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
};

std::string repair_of(const dataset::Generated& data) {
  return progress(dataset::expected_repair(data.set).repaired);
}

// The banner, then each entry at the path prompt with the not-found screen after all but the
// last, which is repaired.
std::string entries(const std::vector<std::string>& not_found_entries) {
  std::string text = kBanner;
  for (const std::string& entry : not_found_entries) {
    text += kPrompt + entry + "\r\n" + not_found(entry);
  }
  return text;
}

std::string repairs_srv(const TwoSets& sets) {
  return kBanner + kPrompt + "srv/paf\r\n" + repair_of(sets.srv);
}

const ScriptCase kScripts[] = {
    {"AnyKeyLineThenThePath", "x\nsrv/paf\n", 0, false, Repaired::kSrv, repairs_srv},
    {"EmptyLineThenThePath", "\nsrv/paf\n", 0, false, Repaired::kSrv, repairs_srv},
    {"CrLfLineEnds", "x\r\nsrv/paf\r\n", 0, false, Repaired::kSrv, repairs_srv},
    {"LastLineWithoutALineEnd", "x\nsrv/paf", 0, false, Repaired::kSrv, repairs_srv},
    {"WrongPathThenRThenThePath", "x\nwrong\nR\nsrv/paf\n", 0, false, Repaired::kSrv,
     [](const TwoSets& sets) {
       return entries({"wrong"}) + kPrompt + "srv/paf\r\n" + repair_of(sets.srv);
     }},
    {"LowerCaseRAndTheOtherSet", "x\nwrong\nr\nv/paf\n", 0, false, Repaired::kV,
     [](const TwoSets& sets) {
       return entries({"wrong"}) + kPrompt + "v/paf\r\n" + repair_of(sets.v);
     }},
    // The line srv/paf answers the not-found choice: its key, '/', is neither R nor Q.
    {"PathWhereTheChoiceIsAsked", "x\nwrong\nsrv/paf\n", 1, true, Repaired::kNothing,
     [](const TwoSets&) { return entries({"wrong"}); }},
    {"QuitAtTheChoice", "x\nwrong\nq\n", 0, false, Repaired::kNothing,
     [](const TwoSets&) { return entries({"wrong"}); }},
    {"InputEndsAtTheBanner", "", 1, true, Repaired::kNothing,
     [](const TwoSets&) { return kBanner; }},
    {"InputEndsAtTheChoice", "x\nwrong\n", 1, true, Repaired::kNothing,
     [](const TwoSets&) { return entries({"wrong"}); }},
    // Read line at the end of the input raises "Input past end of file", which the trap does
    // not resume.
    {"InputEndsAtThePathPrompt", "x\n", 1, false, Repaired::kNothing,
     [](const TwoSets&) { return kBanner + kPrompt; }, true},
};

class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, RepairTheNamedSetOrNothing) {
  const ScriptCase& c = GetParam();
  TwoSets sets;
  const Checksums srv_before = checksums_of(sets.root.path() / "srv/paf");
  const Checksums v_before = checksums_of(sets.root.path() / "v/paf");
  ASSERT_EQ(srv_before.size(), 3u);

  ProcessEnd end = sets.run(c.script);

  EXPECT_EQ(end.status, c.status);
  // After the screens, the plain words: the summary of a repair (its figures counted by the
  // tests' model), "nothing was changed" after Q, or the notice of input that ran out.
  std::string words = c.notice ? std::string(kInputEndedNotice) + "\n" : "";
  if (c.repaired == Repaired::kSrv) words = summary_of("srv/paf", sets.srv.set);
  if (c.repaired == Repaired::kV) words = summary_of("v/paf", sets.v.set);
  if (std::string(c.name) == "QuitAtTheChoice") words = "vornel10: Nothing was changed.\n";
  EXPECT_EQ(end.errors, program_lines(words));
  if (c.report) {
    EXPECT_TRUE(end.output.starts_with(c.transcript(sets) + kNoResume)) << end.output;
    expect_no_resume_at_the_end(end.output);
  } else {
    EXPECT_EQ(end.output, c.transcript(sets));
  }
  const Checksums srv_after = checksums_of(sets.root.path() / "srv/paf");
  const Checksums v_after = checksums_of(sets.root.path() / "v/paf");
  for (auto [repaired, data, folder, before, after] :
       {std::tuple{Repaired::kSrv, &sets.srv, "srv/paf", &srv_before, &srv_after},
        std::tuple{Repaired::kV, &sets.v, "v/paf", &v_before, &v_after}}) {
    SCOPED_TRACE(folder);
    if (c.repaired != repaired) {
      EXPECT_EQ(*after, *before) << "a data set the script did not name changed";
      continue;
    }
    const dataset::DataSet now = dataset::read_data_set(sets.root.path() / folder);
    const dataset::Bytes expected = dataset::expected_repair(data->set).notes;
    ASSERT_NE(expected, data->set.notes) << "the sample needs a repair";
    EXPECT_EQ(now.notes, expected);
    Checksums others = *after;
    others.erase(dataset::kNotesName);
    Checksums others_before = *before;
    others_before.erase(dataset::kNotesName);
    EXPECT_EQ(others, others_before) << "only NOTES2.DAT may change";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Scripts, ::testing::ValuesIn(kScripts), CaseName{});

// The entry typed at the prompt as the not-found screen shows it again, in each locale: UTF-8
// is decoded into code page 437 and written back in UTF-8; the C locale passes bytes as they
// are. Then R and an ASCII path repair srv/paf.
struct LocaleCase {
  const char* name;
  std::string lang;
  std::string typed;
  std::string shown;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

const LocaleCase kLocales[] = {
    {"Utf8", "C.UTF-8", "caf\xC3\xA9", "caf\xC3\xA9"},
    {"CLocalePassesBytes", "C", "caf\x82", "caf\x82"},
};

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, TheEntryIsShownInTheLocalesSetAndTheAsciiPathRepaired) {
  const LocaleCase& c = GetParam();
  if (!ScopedLocale(c.lang.c_str()).taken()) GTEST_SKIP() << "no locale " << c.lang;
  if (driving_windows_program() && c.lang != "C") {
    GTEST_SKIP() << "the Windows program's redirected streams are code page 437 bytes in every "
                    "locale, as in the C locale";
  }
  TwoSets sets;
  const Checksums v_before = checksums_of(sets.root.path() / "v/paf");

  ProcessEnd end = sets.run("x\n" + c.typed + "\nR\nsrv/paf\n", c.lang);

  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.errors, program_lines(summary_of("srv/paf", sets.srv.set)));
  EXPECT_EQ(end.output, entries({c.shown}) + kPrompt + "srv/paf\r\n" + repair_of(sets.srv));
  EXPECT_EQ(dataset::read_data_set(sets.root.path() / "srv/paf").notes,
            dataset::expected_repair(sets.srv.set).notes);
  EXPECT_EQ(checksums_of(sets.root.path() / "v/paf"), v_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Locales, ::testing::ValuesIn(kLocales), CaseName{});

// A path line that the entry cannot take whole is refused, never cut or changed: the old
// program's cut (the parent folder) or the line without what it lacks (another folder) would
// name srv/paf here. Nothing is repaired, standard error names the line, and the status is 2.
// Key-wait lines still take their first character, however long or odd the rest.
struct RefusedCase {
  const char* name;
  std::string lang;
  std::string script;
  std::string refusal;  // empty: the script repairs srv/paf
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

// srv/paf and then "/." until the line is 256 bytes long.
std::string path_of_256_bytes() {
  std::string path = "srv/paf";
  while (path.size() < 256) path += path.size() % 2 == 1 ? "/" : ".";
  return path;
}

const std::string kTooLong = "longer than the 255 characters the entry holds";

const RefusedCase kRefused[] = {
    {"PathOf256Bytes", "C", "x\n" + path_of_256_bytes() + "\n",
     "line 2 of the input is " + kTooLong},
    {"PathOf256BytesAfterANotFound", "C", "x\nwrong\nR\n" + path_of_256_bytes() + "\n",
     "line 4 of the input is " + kTooLong},
    {"PathOfAMegabyte", "C", "x\nsrv/paf" + std::string(1 << 20, '/') + "\n",
     "line 2 of the input is " + kTooLong},
    {"PathWithTheEuroSign", "C.UTF-8", "x\nsrv/paf\xE2\x82\xAC\n",
     "line 2 of the input holds a character that code page 437 lacks (U+20AC)"},
    {"PathWithAByteNotValidInUtf8", "C.UTF-8",
     "x\nsrv/pa\xFF"
     "f\n",
     "line 2 of the input holds bytes that are not valid in the locale's character set"},
    {"PathCutShortAtItsEnd", "C.UTF-8", "x\nsrv/paf\xC3",
     "line 2 of the input holds bytes that are not valid in the locale's character set"},
    {"KeyWaitLineOfAMegabyteWithTheEuroSign", "C.UTF-8",
     "\xE2\x82\xAC" + std::string(1 << 20, 'x') + "\nsrv/paf\n", ""},
};

class RefusedLines : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLines, RefuseThePathLineWholeAndRepairNothing) {
  const RefusedCase& c = GetParam();
  if (!ScopedLocale(c.lang.c_str()).taken()) GTEST_SKIP() << "no locale " << c.lang;
  if (driving_windows_program() && c.lang != "C") {
    GTEST_SKIP() << "the Windows program's redirected streams are code page 437 bytes, where "
                    "every byte is a character";
  }
  TwoSets sets;
  const Checksums srv_before = checksums_of(sets.root.path() / "srv/paf");
  const Checksums v_before = checksums_of(sets.root.path() / "v/paf");

  ProcessEnd end = sets.run(c.script, c.lang);

  if (c.refusal.empty()) {
    EXPECT_EQ(end.status, 0) << end.errors;
    EXPECT_EQ(end.output, repairs_srv(sets));
    EXPECT_EQ(dataset::read_data_set(sets.root.path() / "srv/paf").notes,
              dataset::expected_repair(sets.srv.set).notes);
  } else {
    EXPECT_EQ(end.status, exit_status::kLineRefused);
    EXPECT_EQ(end.errors,
              program_lines("vornel10: " + c.refusal + std::string(kLineRefusedEnd) + "\n"));
    EXPECT_TRUE(end.output.ends_with(kPrompt)) << end.output;
    EXPECT_EQ(checksums_of(sets.root.path() / "srv/paf"), srv_before);
  }
  EXPECT_EQ(checksums_of(sets.root.path() / "v/paf"), v_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedLines, ::testing::ValuesIn(kRefused), CaseName{});

}  // namespace
}  // namespace vornel::testing
