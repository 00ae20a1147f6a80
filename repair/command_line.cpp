// Reading the command line, and the help and version texts.
#include "repair/command_line.h"

#include <array>
#include <optional>

#ifndef VORNEL_VERSION
#error "VORNEL_VERSION must be set by the build"
#endif

namespace vornel {

namespace {

// A new option needs a value here, a row in kOptions and a branch of its own in Parser::take,
// whose last flag branch takes whatever is neither --keys, --summary nor --check.
enum class Option { kCheck, kSummary, kKeys, kHelp, kVersion };

struct OptionName {
  std::string_view name;
  Option option;
};

// The five names differ in the first letter after the dashes, so --c, --s, --k, --h and --v each
// fit one row. A name that shares a beginning with another makes the shared abbreviations
// ambiguous.
constexpr std::array<OptionName, 5> kOptions{{
    {"--check", Option::kCheck},
    {"--summary", Option::kSummary},
    {"--keys", Option::kKeys},
    {"--help", Option::kHelp},
    {"--version", Option::kVersion},
}};

// The option a word names, whole or as an abbreviation that fits only one. The text after an
// equals sign is not part of the name.
struct Found {
  std::optional<Option> option;
  // Filled when option is empty; the caller shows it as the usage error.
  Text error;
};

// The name is cut at the first equals sign before it is compared: "--che=C:\PAF" is looked up as
// "--che", which begins only "--check". The text behind the sign is left for the caller to cut out
// of the same word.
Found find_option(std::string_view word) {
  std::string_view name = word.substr(0, word.find('='));
  std::optional<Option> match;
  for (const OptionName& known : kOptions) {
    // A full name returns at once, so it is never called ambiguous for also being the beginning of
    // a longer one.
    if (known.name == name) return {known.option, {}};
    // At least one character must follow the two dashes. The word "--=x" has the name "--", which
    // begins every option; this test makes it unrecognized, not ambiguous.
    if (name.size() > 2 && known.name.starts_with(name)) {
      if (match) return {std::nullopt, "option '" + Text{name} + "' is ambiguous"};
      match = known.option;
    }
  }
  if (!match) return {std::nullopt, "unrecognized option '" + Text{word} + "'"};
  return {match, {}};
}

// Works in two stages: take() sorts each word into the fields below, then parse() weighs the
// fields against each other. The fields are not reset, so an instance serves for one parse.
class Parser {
 public:
  explicit Parser(const std::vector<std::string_view>& arguments) : arguments_(arguments) {}

  // The order of the tests decides which answer wins: a word that could not be taken, then a path
  // beside another mode, then help, then version, and only then the rules between --check, --keys
  // and --summary. So "--help --summary" still gives the help.
  Command parse() {
    // next_ moves on before take() runs, so it already points at the following word when
    // take_check_path wants one. The first error ends the loop, and later words are not looked at.
    for (next_ = 0; next_ < arguments_.size() && error_.empty();) take(arguments_[next_++]);
    if (!error_.empty()) return {CommandKind::kUsageError, {}, error_};
    // The path goes with the repair alone.
    if (path_ && (check_ || keys_ || help_ || version_)) {
      return {CommandKind::kUsageError, {}, "unexpected argument '" + *path_ + "'"};
    }
    if (help_) return {CommandKind::kHelp};
    if (version_) return {CommandKind::kVersion};
    if (check_ && keys_)
      return {CommandKind::kUsageError, {}, "--check and --keys exclude each other"};
    // This also catches --summary with a path or with --keys, since neither sets check_.
    if (summary_ && !check_) {
      return {CommandKind::kUsageError, {}, "--summary goes with --check PATH"};
    }
    // The tests ask whether the options were given, not whether their text is empty: "--check="
    // arrives here with an empty path.
    if (check_) return {.kind = CommandKind::kCheck, .check_path = *check_, .summary = summary_};
    if (keys_) return {.kind = CommandKind::kKeys, .keys_log = *keys_};
    return {.kind = CommandKind::kRepair, .path = path_};
  }

 private:
  void take(std::string_view word) {
    // Only the first "--" is a separator; a second one is taken as the path.
    if (word == "--" && !operands_only_) {
      operands_only_ = true;  // what follows is no option, only the path
      return;
    }
    // A lone "-" and an empty word count as paths. A folder whose name begins with a dash needs
    // "--" before it.
    if (operands_only_ || !word.starts_with("-") || word == "-") {
      // One path: the folder of the data set (a folder or its NOTES2.DAT dropped on the
      // program, or typed after its name).
      if (path_) {
        error_ = "unexpected argument '" + Text{word} + "'";
      } else {
        path_ = Text{word};
      }
      return;
    }
    Found found = find_option(word);
    if (!found.option) {
      error_ = found.error;
      return;
    }
    const std::size_t equals = word.find('=');
    if (*found.option == Option::kKeys) {
      // "--keys" and "--keys=" both store an empty text, which means no log file. When the option
      // is repeated, the last one counts.
      keys_ = equals == std::string_view::npos ? Text{} : Text{word.substr(equals + 1)};
      return;
    }
    if (*found.option == Option::kSummary) {
      // The flag is set even after this error, with no effect, because parse() looks at error_
      // first.
      if (equals != std::string_view::npos) error_ = "option '--summary' takes no argument";
      summary_ = true;
      return;
    }
    // Only --help and --version are left in this branch.
    if (*found.option != Option::kCheck) {
      if (equals != std::string_view::npos) {
        // The name is shown as it was typed, abbreviation included: "--he=1" gives "option '--he'
        // takes no argument".
        error_ = "option '" + Text{word.substr(0, equals)} + "' takes no argument";
      }
      (*found.option == Option::kHelp ? help_ : version_) = true;
      return;
    }
    // No equals sign and an empty text behind one are kept apart: "--check" takes the next word as
    // its path, "--check=" does not.
    take_check_path(equals == std::string_view::npos ? std::nullopt
                                                     : std::optional{word.substr(equals + 1)});
  }

  void take_check_path(std::optional<std::string_view> attached) {
    if (check_) {
      error_ = "option '--check' is given more than once";
    } else if (attached) {
      check_ = Text{*attached};
    } else if (next_ < arguments_.size()) {
      // The next word is taken whatever it looks like, so "--check --summary" checks a path named
      // "--summary". Moving next_ past it keeps parse() from reading it again as an option or a
      // path.
      check_ = Text{arguments_[next_++]};
    } else {
      error_ = "option '--check' requires an argument";
    }
  }

  const std::vector<std::string_view>& arguments_;
  // The next word to read, moved on by both parse() and take_check_path().
  std::size_t next_ = 0;
  bool summary_ = false;
  // Empty as long as no word has failed; it doubles as the loop's stop signal.
  Text error_;
  bool operands_only_ = false;
  bool help_ = false;
  bool version_ = false;
  // Unset means the option was not given, which differs from given with an empty text.
  std::optional<Text> check_;
  std::optional<Text> keys_;  // the log file of --keys=LOG, empty for --keys
  std::optional<Text> path_;  // the path of the repair
};

}  // namespace

Command parse_command_line(const std::vector<std::string_view>& arguments) {
  return Parser(arguments).parse();
}

Text help_text() {
  // The platform blocks stand inside one run of adjacent string literals that the compiler joins,
  // so each piece needs its own line end and only the last one takes the semicolon.
  return "Usage: vornel10 [PATH]\n"
         "  or:  vornel10 --check PATH [--summary]\n"
         "  or:  vornel10 --keys[=LOG]\n"
         "Repair the notes file NOTES2.DAT of a PAF data set in place: clear the stray bytes\n"
         "behind the end of each individual's notes. The program asks for the folder of the\n"
         "data set; with PATH the prompt comes filled with it (Enter takes it, and with input\n"
         "redirected it is the answer). Make a copy of the data set first.\n"
         "\n"
         "  --check PATH  report what a repair of the data set in PATH would change (each\n"
         "                block with the stray bytes it clears), and change nothing\n"
         "  --summary     with --check: the counts alone\n"
         "  --keys[=LOG]  show for each key pressed the bytes the terminal sends and the key\n"
         "                the program makes of them, until q is pressed twice; with LOG,\n"
         "                write each line to that file too\n"
         "  --help        show this help and exit\n"
         "  --version     show the version and exit\n"
         "\n"
#ifdef _WIN32
         "PATH follows the rules of the prompt: a Windows folder such as C:\\PAF or\n"
         "E:\\Genealogy, or a folder of the current drive; the drives are the computer's.\n"
#else
         "PATH follows the rules of the prompt: a Linux folder such as /home/ann/paf, or a\n"
         "DOS path; drive C: is the root. VORNEL_DRIVES='A=/media/floppy;D=/srv/paf' gives\n"
         "other drive letters a folder.\n"
#endif
#ifdef _WIN32
         "With standard output redirected from a console (vornel10 > out.txt) the screens\n"
         "are still drawn on the console, and the file gets their plain lines in UTF-8;\n"
         "VORNEL10_CODE_PAGE=437 gives the PC's bytes (code page 437) instead.\n"
#else
         "With standard output redirected at a terminal (vornel10 > log.txt) the screens\n"
         "are still drawn on the terminal, and the file gets their plain lines.\n"
#endif
         "PATH is the computer's own path: a letter of it that the PC character set (code\n"
         "page 437) lacks shows in the entry as ?, and Enter on the entry as it stands uses\n"
         "PATH as given.\n"
         "Folders are found by their own names, dots, blanks and commas included. When the\n"
         "path as given holds no NOTES2.DAT, it is read again without enclosing quotes,\n"
         "without blanks around it, with ~ or $HOME (on Windows %USERPROFILE%) as the home\n"
         "folder, and as the folder of a NOTES2.DAT or INDIV2.DAT it names.\n"
         "\n"
         "Exit status:\n"
         "  0      the run ended normally (also after Q);\n"
         "         with --check: a repair would change nothing\n"
         "  1      the run ended after an error report (a refusal before any write among\n"
         "         them, said in a plain line) or a break, redirected input ran out at a\n"
         "         key wait before any repair, or INDIV2.DAT was missing and nothing was\n"
         "         repaired; with --check: a repair would change blocks, stop, or repair\n"
         "         nothing\n"
         "  2      bad arguments, or a script's path line the entry cannot take whole;\n"
         "         with --check: the data set cannot be read, or the check did not finish\n"
         "  128+N  the run was ended by signal N\n";
}

Text version_text() {
  // VORNEL_VERSION must be a quoted string literal, or it does not join with its neighbours.
  return "vornel10 " VORNEL_VERSION
         "\n"
         "Repairs the notes file NOTES2.DAT of a PAF data set in place.\n"
         "Copyright (c) 2026 the vornel10 developers\n"
         "MIT License: you may use, copy, change and give away this program. The full text\n"
#ifdef _WIN32
         "is in the file LICENSE.txt, beside vornel10.exe in its ZIP.\n"
#else
         "is in the file LICENSE, installed as share/doc/vornel10/copyright.\n"
#endif
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

Text usage_text(const Text& error) {
  // The error comes without a line end; it is added here.
  return "vornel10: " + error +
         "\n"
         "Usage: vornel10 [PATH | --check PATH [--summary] | --keys[=LOG] | --help | --version]\n"
         "Try 'vornel10 --help' for more information.\n";
}

}  // namespace vornel
