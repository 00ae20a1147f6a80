#!/bin/sh
# The Windows program is one exe that needs nothing beside it: it imports only DLLs that every
# Windows has, it runs under wine, and its ZIP (make package-windows, in the exe's folder) holds
# it with the user guide and the licence; "/?" gives the help. VORNEL10_WINDOWS names the exe.
set -eu
exe=${VORNEL10_WINDOWS:?VORNEL10_WINDOWS names the Windows program}

fail() { echo "$*"; exit 1; }

dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || fail "no imports read from $exe"
for dll in $dlls; do
  case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | api-ms-win-*) ;;
    *) fail "$exe imports $dll, which Windows does not have on its own" ;;
  esac
done

version=$(/usr/lib/wine/wine64 "$exe" --version | head -n 1)
[ "$version" = "vornel10 1.2" ] || fail "--version gave: $version"
# "/?" is the help, as with every Windows program.
help=$(/usr/lib/wine/wine64 "$exe" '/?' </dev/null | head -n 1) || fail "/? failed"
[ "$help" = "Usage: vornel10" ] || fail "/? gave: $help"

zip=$(ls "$(dirname "$exe")"/vornel10-*-windows-x86_64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no ZIP beside $exe (make package-windows)"
entries=$(cmake -E tar tf "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$entries" = "LICENSE README.md vornel10.exe " ] || fail "the ZIP holds: $entries"
echo "imports: $dlls; ZIP: $entries"
