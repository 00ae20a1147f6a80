#!/usr/bin/env python3
"""Keys pressed in real terminal emulators, decoded by the program's key probe.

For each emulator: starts `vornel10 --keys=LOG` in it at 80x25 on a private X display, focuses
its window, presses every key of the table below with real X key events (xdotool, without
--window, which xterm would ignore as synthetic) and compares each key text the probe reports
with the table. Keys an emulator keeps for itself or cannot send are listed with it, each with
the reason, and are not pressed. Ends with a table per emulator and fails on any unexpected
result. On xterm it also checks that Alt is put back as it was after the run. It then reports,
for each emulator, whether it honours the window-size request CSI 8;25;80 t, which the program
sends on a terminal smaller than 80x25: a window opened at 80x24 is asked to become 80x25. The
answer is a finding, not a failure: an emulator that refuses leaves the program to show its
size notice.

Usage: emulator_keys.py PROGRAM [EMULATOR...]   (emulators: xterm, xterm-256color, urxvt, st,
lxterminal; all by default)
"""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# How long one step may take before it counts as failed. Generous: nothing is timed, the
# driver only gives up waiting.
STARTUP_TIMEOUT = 60.0
KEY_TIMEOUT = 10.0
# A key pressed after every key of the table: once its line comes, every line of the key
# before it has come too.
MARKER = ("x", ["78"])

# PC scan codes of the letter keys A to Z, for Alt with a letter.
LETTER_SCAN_CODES = [
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
]


def scan(code):
    return "00 %02x" % code


def byte(code):
    return "%02x" % code


def key_table():
    """(xdotool key, the key texts the probe must report): every key of the console's table."""
    keys = [
        ("a", [byte(0x61)]), ("shift+z", [byte(0x5A)]), ("5", [byte(0x35)]),
        ("minus", [byte(0x2D)]), ("comma", [byte(0x2C)]), ("space", [byte(0x20)]),
        ("Return", [byte(13)]), ("BackSpace", [byte(8)]), ("Tab", [byte(9)]),
        ("Escape", [byte(27)]),
    ]
    for n in range(26):
        keys.append(("ctrl+" + chr(ord("a") + n), [byte(n + 1)]))
    groups = [("", 0x3B, 0x85), ("shift+", 0x54, 0x87), ("ctrl+", 0x5E, 0x89),
              ("alt+", 0x68, 0x8B)]
    for modifier, first, f11 in groups:
        for n in range(1, 13):
            code = first + n - 1 if n <= 10 else f11 + n - 11
            keys.append((modifier + "F%d" % n, [scan(code)]))
    for name, alone, ctrl in [("Left", 0x4B, 0x73), ("Right", 0x4D, 0x74), ("Home", 0x47, 0x77),
                              ("End", 0x4F, 0x75), ("Prior", 0x49, 0x84), ("Next", 0x51, 0x76)]:
        keys.append((name, [scan(alone)]))
        keys.append(("ctrl+" + name, [scan(ctrl)]))
    for name, code in [("Up", 0x48), ("Down", 0x50), ("Insert", 0x52), ("Delete", 0x53)]:
        keys.append((name, [scan(code)]))
    for n in range(26):
        keys.append(("alt+" + chr(ord("a") + n), [scan(LETTER_SCAN_CODES[n])]))
    for n in range(1, 10):
        keys.append(("alt+%d" % n, [scan(0x78 + n - 1)]))
    keys += [("alt+0", [scan(0x81)]), ("alt+minus", [scan(0x82)]), ("alt+equal", [scan(0x83)]),
             ("shift+Tab", [scan(0x0F)]), ("ctrl+2", [scan(0x03)]), ("ctrl+Print", [scan(0x72)])]
    # Keys without a PC key text: read whole and dropped, so that nothing of them is typed.
    for name in ["alt+comma", "alt+slash", "shift+Left", "shift+Up", "ctrl+Up", "alt+Up",
                 "alt+Down", "alt+Home", "shift+Delete", "ctrl+shift+Left", "ctrl+shift+F5"]:
        keys.append((name, ["dropped"]))
    return keys


NO_PRINT = "no terminal sends anything for Print with Ctrl"
EMULATORS = {
    "xterm": {
        "command": ["xterm", "-geometry", "80x25", "-T", "{title}", "-e"],
        "term": "xterm",
        "not_pressed": {"ctrl+Print": NO_PRINT},
        "alt_after": "c3 a1",
        "size_note": "xterm refuses window operations unless its resource allowWindowOps is true",
    },
    "xterm-256color": {
        "command": ["xterm", "-tn", "xterm-256color", "-geometry", "80x25", "-T", "{title}", "-e"],
        "term": "xterm-256color",
        "not_pressed": {"ctrl+Print": NO_PRINT},
        "alt_after": "c3 a1",
        "size_note": "xterm refuses window operations unless its resource allowWindowOps is true",
    },
    "urxvt": {
        "command": ["urxvt", "-geometry", "80x25", "-title", "{title}", "-e"],
        "term": "rxvt-unicode-256color",
        "not_pressed": {
            "ctrl+Print": NO_PRINT,
            "shift+F1": "rxvt sends Shift-F1 as F11 (ESC [23~)",
            "shift+F2": "rxvt sends Shift-F2 as F12 (ESC [24~)",
            "alt+s": "rxvt-unicode keeps Alt-S for its scrollback search",
        },
    },
    "st": {
        "command": ["st", "-g", "80x25", "-t", "{title}", "-e"],
        "term": "st-256color",
        "not_pressed": {
            "ctrl+Print": "st keeps Ctrl-Print for its printer toggle",
            "ctrl+Home": "st sends Ctrl-Home as Home",
            "alt+Home": "st sends Alt-Home as Home",
            "ctrl+shift+F5": "st sends nothing for Ctrl-Shift-F5",
        },
    },
    "lxterminal": {
        "command": ["lxterminal", "--no-remote", "--geometry=80x25", "--title={title}", "-e"],
        "one_string": True,
        "term": "xterm-256color",
        "not_pressed": {
            "ctrl+Print": NO_PRINT,
            "F10": "VTE terminals keep F10 for their menu",
            "alt+e": "lxterminal keeps Alt-E for its Edit menu",
            "alt+f": "lxterminal keeps Alt-F for its File menu",
            "alt+h": "lxterminal keeps Alt-H for its Help menu",
            "alt+t": "lxterminal keeps Alt-T for its Tabs menu",
            "ctrl+Prior": "lxterminal keeps Ctrl-PgUp to change tabs",
            "ctrl+Next": "lxterminal keeps Ctrl-PgDn to change tabs",
        },
    },
}


def run(*command, check=True):
    return subprocess.run(command, check=check, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout


def wait_until(what, timeout, test):
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(0.01)


def log_lines(path):
    try:
        with open(path, encoding="ascii", errors="replace") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


def key_lines(lines):
    """The key texts of the probe's lines ("3: bytes 1b 4f 50  key 00 3b")."""
    texts = []
    for line in lines:
        if ": bytes " not in line:
            continue
        text = line.split("  key ", 1)[1].split("  '")[0]
        texts.append(text)
    return texts


class Display:
    """A private X display for the run."""

    def __init__(self):
        self.number = next(n for n in range(70, 200)
                           if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                           and not os.path.exists("/tmp/.X%d-lock" % n))
        self.name = ":%d" % self.number
        self.process = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = self.name
        wait_until("Xvfb " + self.name, STARTUP_TIMEOUT,
                   lambda: subprocess.run(["xdotool", "getmouselocation"],
                                          stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).returncode == 0)

    def close(self):
        self.process.terminate()
        self.process.wait()


class Emulator:
    """One emulator running a command, its window found by its title and focused."""

    def __init__(self, name, config, command, folder):
        self.title = "vornel-keys-%s-%d" % (name, os.getpid())
        words = [w.replace("{title}", self.title) for w in config["command"]]
        if config.get("one_string"):
            words.append(" ".join(shlex.quote(w) for w in command))
        else:
            words += command
        self.output = open(os.path.join(folder, name + ".out"), "w")
        self.process = subprocess.Popen(words, stdout=self.output, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.window = None

    def focus(self):
        self.window = wait_until(
            "the window " + self.title, STARTUP_TIMEOUT,
            lambda: run("xdotool", "search", "--name", "^%s$" % self.title, check=False).split())[0]
        run("xdotool", "windowfocus", "--sync", self.window)

    def press(self, key):
        run("xdotool", "key", key)

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
        try:
            self.process.wait(timeout=KEY_TIMEOUT)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.output.close()


def press_and_read(emulator, log, key):
    """Presses the key, then the marker; the key texts that came between."""
    before = len(key_lines(log_lines(log)))
    emulator.press(key)
    try:
        wait_until(key, KEY_TIMEOUT, lambda: len(key_lines(log_lines(log))) > before)
    except TimeoutError:
        pass  # nothing came: the marker's line shows it
    emulator.press(MARKER[0])

    def marker_came():
        texts = key_lines(log_lines(log))[before:]
        return texts if texts and texts[-1:] == MARKER[1] else None
    texts = wait_until("the marker after " + key, KEY_TIMEOUT, marker_came)
    return texts[:-1]


def alt_after_the_run(emulator, log):
    """The bytes Alt-A sends once the program has ended (read by this script in raw mode)."""
    wait_until("the raw reader", STARTUP_TIMEOUT, lambda: "ready" in log_lines(log))
    emulator.press("alt+a")
    lines = wait_until("Alt-A after the run", KEY_TIMEOUT, lambda: log_lines(log)[1:])
    emulator.press("q")
    return lines[0]


def test_emulator(name, program, folder):
    config = EMULATORS[name]
    log = os.path.join(folder, name + ".keys")
    after_log = os.path.join(folder, name + ".after")
    command = [program, "--keys=" + log]
    if "alt_after" in config:
        probe = " ".join(shlex.quote(w) for w in command)
        reader = " ".join(shlex.quote(w) for w in
                          [sys.executable, os.path.abspath(__file__), "--raw-bytes", after_log])
        command = ["sh", "-c", probe + "; exec " + reader]
    report = {"name": name, "matched": [], "not_pressed": config["not_pressed"], "wrong": []}
    emulator = Emulator(name, config, command, folder)
    try:
        wait_until("the probe's ready line", STARTUP_TIMEOUT,
                   lambda: any(l.startswith("ready") for l in log_lines(log)))
        term = log_lines(log)[0].split("TERM=", 1)[1]
        if term != config["term"]:
            report["wrong"].append(("TERM", config["term"], term))
        emulator.focus()
        for key, expected in key_table():
            if key in config["not_pressed"]:
                continue
            got = press_and_read(emulator, log, key)
            if got == expected:
                report["matched"].append(key)
            else:
                report["wrong"].append((key, " | ".join(expected), " | ".join(got) or "nothing"))
        emulator.press("q")
        emulator.press("q")
        wait_until("the probe's end", KEY_TIMEOUT, lambda: "end" in log_lines(log))
        if "alt_after" in config:
            got = alt_after_the_run(emulator, after_log)
            if got != config["alt_after"]:
                report["wrong"].append(("alt+a after the run", config["alt_after"], got))
    except TimeoutError as timeout:
        report["wrong"].append(("(timed out waiting for %s)" % timeout, "", ""))
    finally:
        emulator.close()
    return report


def window_size_request(name, folder):
    """Whether the emulator, opened at 80x24, grows to 80x25 when asked by CSI 8;25;80 t: the
    sizes before and after, as its terminal tells them to a program inside."""
    config = EMULATORS[name]
    log = os.path.join(folder, name + ".size")
    reader = [sys.executable, os.path.abspath(__file__), "--window-size", log]
    small = dict(config, command=[w.replace("80x25", "80x24") for w in config["command"]])
    emulator = Emulator(name + "-size", small, reader, folder)
    try:
        def answered():
            lines = log_lines(log)
            return lines if len(lines) >= 2 else None
        lines = wait_until("the size request's answer", STARTUP_TIMEOUT, answered)
        before, after = lines[0].split()[1], lines[1].split()[1]
        return {"before": before, "after": after, "honoured": before != after and after == "80x25"}
    except TimeoutError:
        return {"before": "?", "after": "?", "honoured": None}
    finally:
        emulator.close()


def print_window_size(name, size):
    if size["honoured"] is None:
        verdict = "unknown (the emulator gave no answer)"
    elif size["honoured"]:
        verdict = "honoured: %s became %s" % (size["before"], size["after"])
    elif size["before"] != size["after"]:
        verdict = "answered otherwise: %s became %s" % (size["before"], size["after"])
    else:
        verdict = "not honoured: it stays %s" % size["before"]
        if "size_note" in EMULATORS[name]:
            verdict += " (%s)" % EMULATORS[name]["size_note"]
    print("   window size  CSI 8;25;80 t    %s" % verdict)


def print_report(report):
    print("== %s: %d keys matched, %d not pressed, %d wrong" %
          (report["name"], len(report["matched"]), len(report["not_pressed"]),
           len(report["wrong"])))
    if "window_size" in report:
        print_window_size(report["name"], report["window_size"])
    for key, reason in report["not_pressed"].items():
        print("   not pressed  %-16s %s" % (key, reason))
    for key, expected, got in report["wrong"]:
        print("   WRONG        %-16s expected %s, got %s" % (key, expected, got))


def raw_bytes(path):
    """Reads the terminal in raw mode and logs each read's bytes, until a q."""
    import termios
    import tty
    before = termios.tcgetattr(0)
    tty.setraw(0)
    try:
        with open(path, "w") as log:
            print("ready", file=log, flush=True)
            while True:
                data = os.read(0, 64)
                if not data or data == b"q":
                    return
                print(" ".join("%02x" % b for b in data), file=log, flush=True)
    finally:
        termios.tcsetattr(0, termios.TCSANOW, before)


def window_size(path):
    """Asks the terminal to become 80x25 and logs its size before and after ("before 80x24",
    "after 80x25"); waits up to a few seconds for the new size."""
    def size():
        columns, lines = os.get_terminal_size(1)
        return "%dx%d" % (columns, lines)
    time.sleep(0.5)  # the window settles at its first size
    before = size()
    os.write(1, b"\x1b[8;25;80t")
    deadline = time.monotonic() + 3.0
    after = size()
    while after == before and time.monotonic() < deadline:
        time.sleep(0.05)
        after = size()
    with open(path, "w") as log:
        print("before " + before, file=log)
        print("after " + after, file=log, flush=True)


def main(arguments):
    if arguments[:1] == ["--raw-bytes"]:
        raw_bytes(arguments[1])
        return 0
    if arguments[:1] == ["--window-size"]:
        window_size(arguments[1])
        return 0
    if not arguments:
        print(__doc__)
        return 2
    program = os.path.abspath(arguments[0])
    names = arguments[1:] or list(EMULATORS)
    os.environ["LANG"] = "C.UTF-8"
    os.environ.pop("LC_ALL", None)
    os.environ.pop("LC_CTYPE", None)
    folder = tempfile.mkdtemp(prefix="vornel-emulators-")
    display = Display()
    try:
        reports = [test_emulator(name, program, folder) for name in names]
        for report in reports:
            report["window_size"] = window_size_request(report["name"], folder)
    finally:
        display.close()
    print()
    for report in reports:
        print_report(report)
    wrong = sum(len(r["wrong"]) for r in reports)
    matched = sum(len(r["matched"]) for r in reports)
    if not wrong:
        shutil.rmtree(folder, ignore_errors=True)
        print("PASSED: %d emulators, %d keys matched" % (len(reports), matched))
        return 0
    print("FAILED: %d emulators, %d keys matched, %d wrong (the probe's logs are in %s)" %
          (len(reports), matched, wrong, folder))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
