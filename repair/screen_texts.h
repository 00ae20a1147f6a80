// The program's own screen texts: the banner, the path prompt, the not-found screen and the
// progress screen of the repair pass.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vornel::screen {

// A text printed with a line end, at a place of the screen; at row 0 it is printed where the
// cursor stands (the line end before it has left the cursor at column 1 of the next row).
struct PlacedText {
  std::int16_t row;
  std::int16_t column;
  std::string_view text;
};

inline constexpr std::array<PlacedText, 9> kBanner{{
    {5, 30, "VORNEL10.EXE"},
    {6, 25, "Version 1.2, 1 Sep 1994"},
    {7, 16, "vornel10, by the vornel10 developers"},
    {0, 0, ""},
    {0, 0, ""},
    {0, 0, "          Removes extraneous characters from last record in each"},
    {0, 0, "          Individuals notepad.  Restores record to original format."},
    {0, 0, ""},
    {0, 0, "          Press any key to continue....."},
}};

inline constexpr std::string_view kPathPrompt = "Enter Drive:\\path of your PAF Data Files: ";
inline constexpr std::string_view kNotFound = "NOTES2.DAT not found in ";
inline constexpr std::string_view kReenterOrQuit = "Press <R>enter or <Q>uit ";

inline constexpr PlacedText kStandby{4, 32, "**** STANDBY ****"};
inline constexpr PlacedText kCheckingLabel{6, 26, "Checking Notes for RIN#  "};
inline constexpr std::int16_t kRinRow = 6, kRinColumn = 50;
inline constexpr PlacedText kAllDone{8, 32, "**** ALL DONE ****"};
// Where the RINs of broken chains are named, after the final message.
inline constexpr std::int16_t kBrokenChainsRow = 10;

}  // namespace vornel::screen
