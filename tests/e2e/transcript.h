// The texts that a redirected run writes to standard output, for the end-to-end tests that
// compare transcripts: the banner, the path prompt, the not-found screen, the progress screen
// and the start of the fatal-error report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/report_text.h"

namespace vornel::testing {

inline const std::string kBanner =
    "VORNEL10.EXE\r\n"
    "Version 1.2, 1 Sep 1994\r\n"
    "vornel10, by the vornel10 developers\r\n"
    "\r\n"
    "\r\n"
    "          Removes extraneous characters from last record in each\r\n"
    "          Individuals notepad.  Restores record to original format.\r\n"
    "\r\n"
    "          Press any key to continue.....\r\n";
inline const std::string kPrompt = "Enter Drive:\\path of your PAF Data Files: ";

// The not-found screen after an entry that does not end in a backslash.
inline std::string not_found(const std::string& entry) {
  return "\r\nNOTES2.DAT not found in " + entry + "\\\r\n\r\nPress <R>enter or <Q>uit \r\n";
}

// The progress screen showing these RINs, and the final message.
inline std::string progress(const std::vector<int>& rins) {
  std::string text = "**** STANDBY ****\r\nChecking Notes for RIN#  \r\n";
  for (int rin : rins) text += " " + std::to_string(rin) + " \r\n";
  return text + "**** ALL DONE ****\r\n";
}

// The report line up to its address, whose digits are checked apart.
inline const std::string kNoResume(kNoResumeLine);

// The transcript ends with the report: the line up to the address, the address, a line break.
inline void expect_no_resume_at_the_end(const std::string& output) {
  EXPECT_TRUE(ends_with_no_resume_report(output)) << output;
}

}  // namespace vornel::testing
