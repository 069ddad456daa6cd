#!/usr/bin/env python3
"""The bytes the program writes to an 80 x 24 pty for one move on each display.

    tools/pty-bytes.py DATADIR PROGRAM [MOVES]

Runs PROGRAM in DATADIR on a pty of its own (TERM=xterm-256color, a UTF-8 locale, the symbol
set in VELMORANCE_TERMINAL_GRAPHICS as the caller exports it), opens the year 1989 and, on the
listing, the 52-week and the 60-day plot in turn, presses Left MOVES times (20 by default) and
prints one line per display: its name and the mean bytes written for one move, each counted
until the program has been quiet for a while. The moves are the same on every run, and so are
their bytes: the mean is no sample but the cost of those weeks. Nothing answers the program's
queries, as over a link that drops them.
"""
import curses
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

QUIET_S = 0.25    # the output of one key is over once the program is this long quiet
LONGEST_S = 10.0  # a key whose output runs longer than this is a fault of the run


def main():
    data_dir, program = sys.argv[1], os.path.abspath(sys.argv[2])
    moves = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    term = "xterm-256color"
    curses.setupterm(term, sys.stdout.fileno() if sys.stdout.isatty() else -1)

    def key(name):  # the bytes the terminal sends for a key, as its terminfo says
        return curses.tigetstr(name)

    env = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8", ESCDELAY="25",
               VELMORANCE_DISPLAY="terminal")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(data_dir)
        os.execve(program, [program], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))

    def drain():  # the bytes written until the program is quiet
        total, start = 0, time.time()
        while time.time() - start < LONGEST_S:
            ready, _, _ = select.select([fd], [], [], QUIET_S)
            if not ready:
                return total
            try:
                data = os.read(fd, 65536)
            except OSError:
                return total
            if not data:
                return total
            total += len(data)
        sys.exit("pty-bytes: the program did not go quiet")

    def press(data):
        os.write(fd, data)
        return drain()

    drain()
    for k in (key("kf1"), b"9", b"\r", b" "):
        press(k)
    for i, (name, letter) in enumerate((("listing", b"l"), ("52-week", b"w"), ("60-day", b"d"))):
        if i > 0:
            press(key("kf1"))  # back to the chooser
        press(letter)
        sizes = [press(key("kcub1")) for _ in range(moves)]
        print(name, round(statistics.mean(sizes)), flush=True)
    press(b"x")  # X ends the program at a display; should it not, it is ended here
    for _ in range(20):
        if os.waitpid(pid, os.WNOHANG)[0] != 0:
            return
        time.sleep(0.1)
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
