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


def main():
    exe, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []

    console = Console(exe, examples, ["/p", "/d", "PEOPLE"])
    if not console.wait_for(b"-- More --"):
        failures.append("/p /d PEOPLE: no page prompt")
    elif not console.quiet_for(1.5):
        failures.append("/p /d PEOPLE: did not wait at the page prompt")
    console.send(b" ")
    status = console.exit_status()
    if status != 0:
        failures.append(f"/p /d PEOPLE: one key did not end the run with status 0 (status {status})")
    if b"Alan Turing" not in console.shown:
        failures.append("/p /d PEOPLE: the last record was not shown")

    console = Console(exe, examples, ["people.dbt"])
    if not console.wait_for(b"OK to skip this file (y,n)?"):
        failures.append("people.dbt: no question")
    elif not console.quiet_for(1.0):
        failures.append("people.dbt: did not wait for the answer")
    console.send(b"\x03")
    status = console.exit_status()
    if status != INTERRUPTED:
        failures.append(f"people.dbt: Ctrl-C gave status {status}, not {INTERRUPTED}")

    for failure in failures:
        print("console check failed:", failure)
    print("console checks:", "failed" if failures else "paging, a single key and Ctrl-C as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
