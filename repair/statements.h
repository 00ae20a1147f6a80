// The numbers of the program's statements. The error state records the statement a failing
// operation stands in; the error trap tells the existence check's open of the notes file
// (statement 40) from every other place by it, and resumes at the not-found screen (60).
#pragma once

#include <cstdint>

namespace vornel::statement {

inline constexpr std::uint16_t kBanner = 10;
inline constexpr std::uint16_t kBannerKey = 20;
inline constexpr std::uint16_t kPathPrompt = 30;
inline constexpr std::uint16_t kExistenceOpen = 40;  // the input open of NOTES2.DAT, nothing else
inline constexpr std::uint16_t kExistenceRest = 50;
inline constexpr std::uint16_t kNotFoundScreen = 60;
inline constexpr std::uint16_t kNotFoundChoice = 70;
inline constexpr std::uint16_t kPassStart = 100;
inline constexpr std::uint16_t kIndividualCount = 110;
inline constexpr std::uint16_t kProgressScreen = 120;
inline constexpr std::uint16_t kIndividualRead = 130;
inline constexpr std::uint16_t kBlockRead = 140;
inline constexpr std::uint16_t kBlockRewrite = 150;
inline constexpr std::uint16_t kProgressNumber = 160;
inline constexpr std::uint16_t kPassEnd = 170;
inline constexpr std::uint16_t kTrapHandler = 400;

}  // namespace vornel::statement
