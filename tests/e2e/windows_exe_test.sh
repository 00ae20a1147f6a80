#!/bin/sh
# The Windows program is one exe that needs nothing beside it: it imports only DLLs that every
# Windows has, it runs under wine, and its ZIP (make package-windows, in the exe's folder) holds
# it with the user guide and the licence; "/?" gives the help; a --keys log whose name has
# letters beyond ASCII is made under that name. VORNEL10_WINDOWS names the exe; where it names
# none, or one not built, the test skips (status 77) and says why.
set -eu
exe=${VORNEL10_WINDOWS:-}
if [ -z "$exe" ] || [ ! -f "$exe" ]; then
  echo "skipped: the Windows program is not built here (make test-windows builds it and names"
  echo "it in VORNEL10_WINDOWS)${exe:+; there is no $exe}"
  exit 77
fi

fail() { echo "$*"; exit 1; }

dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || fail "no imports read from $exe"
for dll in $dlls; do
  case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | api-ms-win-*) ;;
    *) fail "$exe imports $dll, which Windows does not have on its own" ;;
  esac
done

# Its manifest allows paths past 260 characters; its version information names it.
grep -q longPathAware "$exe" || fail "$exe has no long-path-aware manifest"
strings -el "$exe" | grep -qx "vornel10 1.2.0\|1.2.0" || fail "$exe has no version information"
# Explorer shows the exe with its own icon: a group of icons among its resources.
x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null | grep -q 'RT_GROUP_ICON' ||
  fail "$exe has no icon"

version=$(/usr/lib/wine/wine64 "$exe" --version | head -n 1)
[ "$version" = "$(printf 'vornel10 1.2\r')" ] || fail "--version gave: $version"
# --help and --version speak of Windows, with CR LF line ends.
texts=$(/usr/lib/wine/wine64 "$exe" --help </dev/null; /usr/lib/wine/wine64 "$exe" --version </dev/null)
printf '%s\n' "$texts" | grep -q 'C:\\PAF' || fail "--help names no Windows folder"
printf '%s\n' "$texts" | grep -q 'LICENSE.txt' || fail "--version names no LICENSE.txt"
if printf '%s\n' "$texts" | grep -q '/home/ann\|VORNEL_DRIVES\|share/doc'; then
  fail "--help or --version speaks of Linux"
fi
if printf '%s\n' "$texts" | grep -q "$(printf '[^\r]$')"; then
  fail "--help or --version has lines without CR LF"
fi

# "/?" is the help, as with every Windows program.
help=$(/usr/lib/wine/wine64 "$exe" '/?' </dev/null | head -n 1) || fail "/? failed"
[ "$help" = "$(printf 'Usage: vornel10 [PATH]\r')" ] || fail "/? gave: $help"

# --keys=LOG with letters beyond ASCII, some beyond every DOS code page, in the log's name: the
# log is made under that name.
work=$(mktemp -d)
socket="vornel-keys-log-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
log_name='keys-éß-Генеалогия-家谱.txt'
windows_work=$(printf 'Z:%s' "$work" | tr '/' '\\')
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "/usr/lib/wine/wine64 '$exe' '--keys=$windows_work\\$log_name'; echo \$? >'$work/rc'"
waited=0
until grep -q ready "$work/$log_name" 2>/dev/null || [ "$waited" -ge 200 ]; do
  sleep 0.1; waited=$((waited + 1))
done
# q twice ends the probe; a key more, once the window says so, closes its window of its own (a
# key typed before that is typeahead, which the wait discards).
for key in a q q; do tmux -L "$socket" send-keys "$key"; sleep 0.2; done
waited=0
until tmux -L "$socket" capture-pane -p | grep -qF "Press any key to close this window." ||
  [ "$waited" -ge 200 ]; do
  sleep 0.1; waited=$((waited + 1))
done
sleep 0.3
tmux -L "$socket" send-keys x
waited=0
until [ -f "$work/rc" ] || [ "$waited" -ge 200 ]; do sleep 0.1; waited=$((waited + 1)); done
[ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "--keys=LOG ended with: $(cat "$work/rc" 2>/dev/null)"
grep -q "'a'" "$work/$log_name" || fail "no key in the log $log_name: $(ls "$work")"

# A console of its own (a double-click: wine in tmux gives one) keeps the last screen until a
# key; a shared console (cmd, here the console sharer) ends at once.
own_window_run() {  # NAME KEYS-AFTER-START COMMAND...
  name=$1 keys=$2
  shift 2
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
    "$*; echo \$? >'$work/$name.rc'; sleep 60"
  sleep 1
  for key in $keys; do sleep 0.5; tmux -L "$socket" send-keys "$key"; done
}
screen_shows() {  # TEXT: within ten seconds
  waited=0
  until tmux -L "$socket" capture-pane -p | grep -qF "$1"; do
    [ "$waited" -ge 100 ] && return 1
    sleep 0.1; waited=$((waited + 1))
  done
}
ended_with() {  # NAME STATUS: within ten seconds
  waited=0
  until [ -f "$work/$1.rc" ] || [ "$waited" -ge 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  [ "$(cat "$work/$1.rc" 2>/dev/null)" = "$2" ]
}
close_line="Press any key to close this window."
own_window_run usage "" /usr/lib/wine/wine64 "'$exe'" --bogus
screen_shows "$close_line" || fail "a usage error in a window of its own did not wait for a key"
screen_shows "unrecognized option '--bogus'" || fail "the usage error left the window"
sleep 1
[ ! -f "$work/usage.rc" ] || fail "the window of its own closed without a key"
tmux -L "$socket" send-keys x
ended_with usage 2 || fail "the key did not end the run with status 2"
tmux -L "$socket" kill-server 2>/dev/null || true
windows_exe=$(printf 'Z:%s' "$exe" | tr '/' '\\')
if [ -n "${VORNEL10_WINDOWS_SHARER:-}" ]; then
  own_window_run shared "" /usr/lib/wine/wine64 "'$VORNEL10_WINDOWS_SHARER'" "'$windows_exe'" --bogus
  ended_with shared 2 || fail "a usage error in a shared console waited"
  if tmux -L "$socket" capture-pane -p | grep -qF "$close_line"; then
    fail "a shared console was asked for a key"
  fi
  tmux -L "$socket" kill-server 2>/dev/null || true
fi
if [ -n "${VORNEL10_SAMPLE:-}" ]; then
  "$VORNEL10_SAMPLE" "$work/paf" >/dev/null
  before=$(cksum <"$work/paf/NOTES2.DAT")
  own_window_run repair "Enter" /usr/lib/wine/wine64 "'$exe'"
  screen_shows "Enter Drive" || fail "no path prompt: $(tmux -L "$socket" capture-pane -p)"
  tmux -L "$socket" send-keys -l "$windows_work\\paf"
  sleep 0.3
  tmux -L "$socket" send-keys Enter
  screen_shows "$close_line" || fail "after the repair the window did not wait for a key"
  screen_shows "**** ALL DONE ****" || fail "ALL DONE left the window"
  [ "$(cksum <"$work/paf/NOTES2.DAT")" != "$before" ] || fail "nothing was repaired"
  tmux -L "$socket" send-keys x
  ended_with repair 0 || fail "the key did not end the repaired run with status 0"
  tmux -L "$socket" kill-server 2>/dev/null || true
fi

# --check of the Windows path $1 in a console of code page 850, in a window of its own.
check_in_code_page_850() {
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "/usr/lib/wine/wine64 cmd /c 'chcp 850 & $windows_exe --check $1'; sleep 60"
}

# --check names the path in letters the console shows whatever its code page: in code page
# 850 the "¢" of code page 437 (byte 155) would show as "ø".
mkdir "$work/f¢"
check_in_code_page_850 "$windows_work\\f¢"
screen_shows "File not found" || fail "--check gave: $(tmux -L "$socket" capture-pane -p)"
tmux -L "$socket" capture-pane -p | grep -qF "f¢\\: File not found" ||
  fail "--check showed the path as: $(tmux -L "$socket" capture-pane -p)"
tmux -L "$socket" kill-server 2>/dev/null || true

# A folder with letters that no DOS code page holds (Cyrillic, Chinese), given to --check in a
# console of code page 850: the check reads the data set there, and its Folder line shows the
# folder's own letters on the console; redirected into a file the line is UTF-8, and in code
# page 437 bytes each such letter is "?". An empty folder of such a name is not found, in a
# line that names it as the entry shows it.
# Redirected, each of the report's lines ends in CR LF, as a Windows text file's lines do.
cr=$(printf '\r')
if [ -n "${VORNEL10_SAMPLE:-}" ]; then
  for named in 'Генеалогия ??????????' '家谱 ??'; do
    name=${named% *} unshown=${named#* }
    "$VORNEL10_SAMPLE" "$work/$name" --individuals 3 >/dev/null  # a report that fits the window
    folder_line="Folder: $windows_work\\$name"
    check_in_code_page_850 "$windows_work\\$name"
    screen_shows "Individuals:" || fail "--check in $name gave: $(tmux -L "$socket" capture-pane -p)"
    tmux -L "$socket" capture-pane -p | grep -qxF "$folder_line" ||
      fail "--check named $name as: $(tmux -L "$socket" capture-pane -p)"
    tmux -L "$socket" kill-server 2>/dev/null || true
    env -u VORNEL10_CODE_PAGE /usr/lib/wine/wine64 "$exe" --check "$windows_work\\$name" \
      >"$work/report.txt" 2>&1 || true
    head -n 1 "$work/report.txt" | grep -qxF "$folder_line$cr" ||
      fail "--check into a file named $name as: $(head -n 1 "$work/report.txt")"
    VORNEL10_CODE_PAGE=437 /usr/lib/wine/wine64 "$exe" --check "$windows_work\\$name" \
      >"$work/report.txt" 2>&1 || true
    head -n 1 "$work/report.txt" | grep -qxF "Folder: $windows_work\\$unshown$cr" ||
      fail "--check in code page 437 bytes named $name as: $(head -n 1 "$work/report.txt")"
    piped=$(/usr/lib/wine/wine64 "$exe" --check "$windows_work\\$name" 2>&1 | head -n 1)
    [ "$piped" = "Folder: $windows_work\\$unshown$cr" ] ||
      fail "--check into a pipe named $name as: $piped"
  done
fi
for named in 'Пусто ?????' '空 ?'; do
  name=${named% *} unshown=${named#* }
  mkdir "$work/$name"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "/usr/lib/wine/wine64 cmd /c 'chcp 850 & $windows_exe --check $windows_work\\$name'; sleep 60"
  screen_shows "\\$unshown\\: File not found" ||
    fail "--check of the empty $name gave: $(tmux -L "$socket" capture-pane -p)"
  tmux -L "$socket" kill-server 2>/dev/null || true
done

# A data set in a folder under such a name, reached from there by the relative path typed at
# the prompt (the current folder is the host's, whatever its letters), in a window of its
# own: NOTES2.DAT is repaired as the Linux program repairs a copy, and nothing else changes.
if [ -n "${VORNEL10_SAMPLE:-}" ] && [ -n "${VORNEL10_LINUX:-}" ]; then
  family="$work/Генеалогия/家谱"
  mkdir -p "$family"
  "$VORNEL10_SAMPLE" "$family/paf" >/dev/null
  cp -a "$family/paf" "$work/linux-copy"
  cp -a "$family/paf" "$work/original"
  printf '\n%s\n\n' "$work/linux-copy" | "$VORNEL10_LINUX" >/dev/null 2>&1 ||
    fail "the Linux program did not repair the copy"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$family" \
    "/usr/lib/wine/wine64 '$exe'; echo \$? >'$work/family.rc'; sleep 60"
  screen_shows "Press any key to continue" || fail "no banner: $(tmux -L "$socket" capture-pane -p)"
  tmux -L "$socket" send-keys Enter
  screen_shows "Enter Drive" || fail "no path prompt: $(tmux -L "$socket" capture-pane -p)"
  tmux -L "$socket" send-keys -l 'paf'
  sleep 0.3
  tmux -L "$socket" send-keys Enter
  screen_shows "$close_line" || fail "the repair under $family gave: $(tmux -L "$socket" capture-pane -p)"
  screen_shows "**** ALL DONE ****" || fail "ALL DONE left the window"
  tmux -L "$socket" send-keys x
  ended_with family 0 || fail "the repair under $family ended with $(cat "$work/family.rc")"
  tmux -L "$socket" kill-server 2>/dev/null || true
  for file in "$family"/paf/*; do
    cmp -s "$file" "$work/linux-copy/$(basename "$file")" ||
      fail "$(basename "$file") under $family differs from the Linux program's repair"
  done
  [ "$(ls "$family/paf" | wc -l)" = "$(ls "$work/linux-copy" | wc -l)" ] ||
    fail "the folder under $family holds other files now: $(ls "$family/paf")"
  ! cmp -s "$family/paf/NOTES2.DAT" "$work/original/NOTES2.DAT" || fail "nothing was repaired"
fi

zip=$(ls "$(dirname "$exe")"/vornel10-*-windows-x86_64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no ZIP beside $exe (make package-windows)"
entries=$(cmake -E tar tf "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$entries" = "LICENSE.txt ReadMe.txt vornel10.exe " ] || fail "the ZIP holds: $entries"
# The texts have CR LF line ends, each line of them.
unpacked="$work/zip"
mkdir -p "$unpacked" && (cd "$unpacked" && cmake -E tar xf "$zip")
for text in "$unpacked"/*/ReadMe.txt "$unpacked"/*/LICENSE.txt; do
  [ -s "$text" ] || fail "no $(basename "$text") in the ZIP"
  if tr -d '\r' <"$text" | cmp -s - "$text" || grep -q "$(printf '[^\r]$')" "$text"; then
    fail "$(basename "$text") in the ZIP has lines without CR LF"
  fi
done
echo "imports: $dlls; ZIP: $entries"
