#!/usr/bin/env python3
"""A slow link for the terminal tests: runs a program on a pty of its own and passes the
program's output on at once, but what the terminal sends (keys, and its answers to the
program's queries) only DELAY seconds later, as a link to a far or loaded host does.

usage: slow_link.py DELAY PROGRAM [ARG...]
"""
import fcntl
import os
import pty
import select
import sys
import termios
import time
import tty


def main():
    delay, argv = float(sys.argv[1]), sys.argv[2:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
    saved = termios.tcgetattr(0)
    tty.setraw(0)
    queue = []  # (when to pass it on, bytes)
    try:
        while True:
            wait = max(0.0, queue[0][0] - time.time()) if queue else None
            ready, _, _ = select.select([0, fd], [], [], wait)
            while queue and queue[0][0] <= time.time():
                os.write(fd, queue.pop(0)[1])
            if 0 in ready:
                data = os.read(0, 4096)
                if not data:
                    break
                queue.append((time.time() + delay, data))
            if fd in ready:
                try:
                    data = os.read(fd, 65536)
                except OSError:
                    break
                if not data:
                    break
                os.write(1, data)
    finally:
        termios.tcsetattr(0, termios.TCSADRAIN, saved)
        _, status = os.waitpid(pid, 0)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
