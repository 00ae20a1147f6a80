// Names of the cases of parameterised tests in words, so that a failing case's test name says
// which case broke: after the case's own `name` or `label`, or after a text of it with each byte
// a test name cannot hold spelled as a word. (Not in namespace vornel::testing, whose name
// would hide GoogleTest's `testing` in the tests that name it without the leading ::.)
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vornel::case_words {

// Names a case after the `label` member of its parameter, or else its `name`.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& case_info) const {
    if constexpr (requires { case_info.param.label; }) {
      return std::string{case_info.param.label};
    } else {
      return std::string{case_info.param.name};
    }
  }
};

// A text as a test name: letters, digits and '_' stay, a backslash becomes '_' and each other
// byte a word between underscores ("notes2_dot_dat", "D_colon__PAF", "byte82"), so that two
// texts give two names; an empty text is "empty".
inline std::string words_of(std::string_view text) {
  static constexpr std::string_view kWords[][2] = {
      {".", "dot"},        {" ", "blank"},     {":", "colon"},   {"*", "star"},      {"?", "query"},
      {"/", "slash"},      {"+", "plus"},      {"=", "equals"},  {";", "semicolon"}, {",", "comma"},
      {"$", "dollar"},     {"\"", "quote"},    {"(", "open"},    {")", "close"},     {"<", "less"},
      {">", "greater"},    {"|", "bar"},       {"[", "bracket"}, {"]", "unbracket"}, {"-", "dash"},
      {"'", "apostrophe"}, {"`", "backquote"}, {"&", "and"},     {"@", "at"},        {"#", "hash"},
      {"%", "percent"},    {"!", "bang"},      {"{", "brace"},   {"}", "unbrace"},   {"~", "tilde"},
      {"^", "caret"}};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string words;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      words += static_cast<char>(c);
      continue;
    }
    if (c == '\\') {
      words += '_';
      continue;
    }
    std::string word = std::string("byte") + kHex[c >> 4] + kHex[c & 15];
    if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
      word = "dotdot";
      ++i;
    } else {
      for (const auto& pair : kWords) {
        if (pair[0][0] == static_cast<char>(c)) word = pair[1];
      }
    }
    if (!words.empty() && words.back() != '_') words += '_';
    words += word + '_';
  }
  if (words.size() > 1 && words.back() == '_' && words[words.size() - 2] != '_' &&
      text.back() != '\\' && text.back() != '_') {
    words.pop_back();
  }
  return words.empty() ? "empty" : words;
}

// Names a case after its text, `case_text(param)`, in words; of a long text its first and
// last bytes and its length.
struct TextName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& case_info) const {
    std::string text = case_text(case_info.param);
    constexpr std::size_t kEnd = 16;
    if (text.size() > 3 * kEnd) {
      text = text.substr(0, kEnd) + " " + std::to_string(text.size()) + " bytes " +
             text.substr(text.size() - kEnd);
    }
    return words_of(text);
  }
};

}  // namespace vornel::case_words
