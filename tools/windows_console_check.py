#!/usr/bin/env python3
"""The Windows program in a console, end to end: wine runs it under a pseudo-terminal of 80 x 24, where
wine's console turns the Win32 console calls into terminal bytes. Checks that /p pages and waits for one
key (no Enter), and that Ctrl-C at a question ends the run as an interrupted Windows program ends.

usage: windows_console_check.py VORN_EXE EXAMPLES_DIR   (wine on PATH, WINEPREFIX set)
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

INTERRUPTED = 0xC000013A & 0xFF  # wine hands the shell the low byte of the Windows exit status


class Console:
    def __init__(self, exe, directory, args):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(directory)
            os.execvp("wine", ["wine", exe] + args)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        self.shown = b""
        self.status = None

    def _pump(self, seconds):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if ready:
            try:
                self.shown += os.read(self.fd, 65536)
            except OSError:
                pass
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid != 0:
                self.status = os.waitstatus_to_exitcode(status)

    def wait_for(self, text, seconds=30):
        end = time.time() + seconds
        while time.time() < end and text not in self.shown and self.status is None:
            self._pump(0.1)
        return text in self.shown

    def quiet_for(self, seconds):
        """True when the program is still running and shows nothing new for `seconds`."""
        before = len(self.shown)
        end = time.time() + seconds
        while time.time() < end and self.status is None:
            self._pump(0.1)
        return self.status is None and len(self.shown) == before

    def exit_status(self, seconds=30):
        end = time.time() + seconds
        while time.time() < end and self.status is None:
            self._pump(0.1)
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        return self.status

    def send(self, keys):
        os.write(self.fd, keys)


def check(exe, examples, args, prompt, key, expected_status, failures):
    """Runs VORN with `args`, waits for `prompt`, checks that it then waits, answers `key`, and checks the
    exit status. Answers the console for further checks."""
    name = " ".join(args)
    console = Console(exe, examples, args)
    if not console.wait_for(prompt):
        failures.append(f"{name}: no {prompt.decode()!r}")
    elif not console.quiet_for(1.5):
        failures.append(f"{name}: did not wait at {prompt.decode()!r}")
    console.send(key)
    status = console.exit_status()
    if status != expected_status:
        failures.append(f"{name}: {key!r} gave status {status}, not {expected_status}")
    return console


def main():
    exe, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    # One key, no Enter, goes on from the page prompt.
    paged = check(exe, examples, ["/p", "/d", "PEOPLE"], b"-- More --", b" ", 0, failures)
    if b"Alan Turing" not in paged.shown:
        failures.append("/p /d PEOPLE: the last record was not shown")
    # Ctrl-C at a question ends the run as interrupted.
    check(exe, examples, ["people.dbt"], b"OK to skip this file (y,n)?", b"\x03", INTERRUPTED, failures)

    for failure in failures:
        print("console check failed:", failure)
    print("console checks:", "failed" if failures else "paging, a single key and Ctrl-C as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
