# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

"""A private throw-away desktop for the desktop tests.

Each test script builds one Desktop: a temporary $HOME and XDG_RUNTIME_DIR, then
whatever servers it needs (Xvfb on a free display, a D-Bus session bus, the
accessibility bus, a Wayland compositor, an input-method daemon). Everything it
starts, and everything those start in turn, is ended by process id when the
script ends, however it ends.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The version text as the build has it: CTest passes it on; run by hand (the
# benchmarks do), from where CMakeLists.txt sets it. atspi.py spells the texts
# out, so that a change of version is seen there.
VERSION_TEXT = os.environ.get("TIRMUNA_VERSION_TEXT") or re.search(
    r'set\(TIRMUNA_VERSION_TEXT "([^"]+)"\)',
    open(os.path.join(os.path.dirname(__file__), "..", "..", "CMakeLists.txt"), encoding="utf-8").read()).group(1)
APP_CAPTION = "Tirmuna" + VERSION_TEXT
VERSION_LINE = f"当前数据库版本:{VERSION_TEXT}.409"


class Failure(Exception):
    """A check failed or a piece of the desktop could not be brought up."""


class Missing(Failure):
    """A program, file or module the test needs is not installed."""


# CTest reads this status as a skip (SKIP_RETURN_CODE in CMakeLists.txt).
SKIPPED = 77


def poll(what, condition, timeout=20.0, interval=0.05, pump=None):
    """Returns condition()'s first true value; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        if pump:
            pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def qt_version():
    """The Qt the program was built with (TIRMUNA_QT_VERSION, set by CTest), as a tuple of numbers."""
    text = os.environ.get("TIRMUNA_QT_VERSION", "")
    if not re.fullmatch(r"\d+(\.\d+)*", text):
        raise Failure(f"TIRMUNA_QT_VERSION is {text!r}, not a Qt version")
    return tuple(int(part) for part in text.split("."))


def require(programs=(), files=(), modules=()):
    """Raises Missing, naming the Debian package to install for every missing piece."""
    missing = [(p, pkg) for p, pkg in programs if not shutil.which(p)]
    missing += [(f, pkg) for f, pkg in files if not os.path.exists(f)]
    for module, pkg in modules:
        try:
            __import__(module)
        except ImportError:
            missing.append((f"Python module {module} for {sys.executable}", pkg))
    if missing:
        packages = " ".join(sorted({pkg for _, pkg in missing}))
        raise Missing("missing: " + "; ".join(f"{what} (Debian package {pkg})" for what, pkg in missing)
                      + f" -- install with: bash scripts/deps.sh {packages}")


def program(built, variable):
    """The program under test: the one the build made, or the one the environment
    variable names (TIRMUNA_PROGRAM, TIRMUNA_QUERY_PROGRAM), so that the Debian
    package's tests run these scripts against /usr/bin."""
    return os.environ.get(variable) or built


def _display_range():
    # Parallel jobs on one machine can be given disjoint ranges.
    lo, _, hi = os.environ.get("TIRMUNA_TEST_DISPLAYS", "100-199").partition("-")
    return range(int(lo), int(hi or lo) + 1)


class Desktop:
    def __init__(self, name):
        # Daemons that fork away are re-parented to this process instead of
        # init, so they can still be found and ended by id at the end.
        PR_SET_CHILD_SUBREAPER = 36
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._on_signal)

        self.name = name
        self.root = tempfile.mkdtemp(prefix=f"tirmuna-{name}-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "run")
        for d in (self.home, self.runtime):
            os.makedirs(d, mode=0o700)
        keep = ("PATH", "TERM", "TZ", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
        self.env = {k: v for k, v in os.environ.items() if k in keep}
        self.env.update(
            HOME=self.home,
            XDG_RUNTIME_DIR=self.runtime,
            XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
            XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
            XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
            LANG="C.UTF-8",
            LC_ALL="C.UTF-8",
            NO_AT_BRIDGE="1",
        )
        self.display = None
        self._plain_keycodes = None
        self._logs = []
        self._keep_open = []

    # -- processes --------------------------------------------------------

    def log_path(self, name):
        path = os.path.join(self.root, f"{name}.log")
        self._logs.append(path)
        return path

    def spawn(self, args, name=None, env=None, **kwargs):
        name = name or os.path.basename(args[0])
        kwargs.setdefault("stdout", open(self.log_path(name), "ab"))
        kwargs.setdefault("stderr", subprocess.STDOUT)
        return subprocess.Popen(args, env={**self.env, **(env or {})}, stdin=subprocess.DEVNULL, **kwargs)

    def run(self, args, env=None, timeout=20, check=True):
        result = subprocess.run(args, env={**self.env, **(env or {})}, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)} exited with {result.returncode}: "
                          f"{result.stderr.decode(errors='replace').strip()}")
        return result

    @staticmethod
    def stop(process, timeout=5.0):
        """Ends one process by its id: SIGTERM, then SIGKILL. Returns its status."""
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        return process.returncode

    def _descendants(self):
        children = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(ppid, []).append(int(entry))
        found, todo = [], [os.getpid()]
        while todo:
            for pid in children.get(todo.pop(), []):
                found.append(pid)
                todo.append(pid)
        return found

    def _reap(self):
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return

    def close(self):
        for sig, grace in ((signal.SIGTERM, 5.0), (signal.SIGKILL, 5.0)):
            pids = self._descendants()
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + grace
            while pids and time.monotonic() < deadline:
                self._reap()
                pids = self._descendants()
                time.sleep(0.05)
        self._reap()
        if os.environ.get("TIRMUNA_KEEP_DESKTOP"):
            print(f"desktop kept in {self.root}")
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    def _on_signal(self, signum, _frame):
        raise SystemExit(128 + signum)

    def dump_logs(self):
        for path in self._logs:
            try:
                with open(path, errors="replace") as f:
                    text = f.read().strip()
            except OSError:
                continue
            if text:
                print(f"--- {os.path.basename(path)} (last lines)")
                print("\n".join(text.splitlines()[-25:]))

    # -- servers ----------------------------------------------------------

    def start_xvfb(self):
        """Xvfb on the first free display of the range; another job may win a race for one.

        Without key repeats: xdotool holds each key between its press and release, and
        when a busy machine stalls it there past the repeat delay, the server would turn
        one Tab into a dozen and send the focus round the window."""
        require(programs=[("Xvfb", "xvfb")])
        for n in _display_range():
            if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
                continue
            read_end, write_end = os.pipe()
            xvfb = self.spawn(["Xvfb", f":{n}", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset", "-r",
                               "-displayfd", str(write_end)], name="Xvfb", pass_fds=(write_end,))
            os.close(write_end)
            ready, _, _ = select.select([read_end], [], [], 15)
            answer = os.read(read_end, 16) if ready else b""
            # Xvfb writes here again now and then and dies if nobody reads; keep it open.
            self._keep_open.append(read_end)
            if answer.strip() == str(n).encode():
                self.display = f":{n}"
                self.env["DISPLAY"] = self.display
                return xvfb
            self.stop(xvfb)
        raise Failure(f"no free X display in {os.environ.get('TIRMUNA_TEST_DISPLAYS', '100-199')}")

    def start_dbus(self):
        require(programs=[("dbus-daemon", "dbus")])
        address = f"unix:path={self.runtime}/bus"
        out = self.run(["dbus-daemon", "--session", "--fork", f"--address={address}",
                        "--print-address=1", "--print-pid=1"]).stdout.decode().split()
        if len(out) < 2:
            raise Failure(f"dbus-daemon printed no address and pid: {out}")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = out[0]
        return int(out[1])

    def enable_accessibility(self):
        """Qt exposes the window on the accessibility bus; the bus comes up on demand."""
        require(programs=[("dbus-send", "dbus")],
                files=[("/usr/libexec/at-spi-bus-launcher", "at-spi2-core"),
                       ("/usr/libexec/at-spi2-registryd", "at-spi2-core")],
                modules=[("gi", "python3-gi")])
        self.env.pop("NO_AT_BRIDGE", None)
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # pyatspi reads the bus address from this process' environment when it is imported.
        os.environ.update({k: self.env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_RUNTIME_DIR")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ.pop("NO_AT_BRIDGE", None)
        self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                  "org.a11y.Status.IsEnabled"], check=False)
        poll("the accessibility bus", lambda: self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], check=False).returncode == 0)

    # -- the program on X ---------------------------------------------------

    def x_window(self, process, caption=APP_CAPTION, timeout=20.0):
        """Waits for the program's window by its caption and gives it the keyboard focus."""
        require(programs=[("xdotool", "xdotool")])

        def found():
            if process.poll() is not None:
                raise Failure(f"the program exited with {process.returncode} before its window appeared")
            ids = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(caption)}$"],
                           check=False).stdout.split()
            return ids[0].decode() if ids else None

        window = poll(f"a window captioned {caption!r}", found, timeout=timeout)
        self.run(["xdotool", "windowfocus", "--sync", window])
        return window

    def keys(self, *keys, delay_ms=60):
        """Real key presses through the X server (XTEST), to whatever has the focus."""
        if self._plain_keycodes is None:
            self._plain_keycodes = self._keycodes_xdotool_misreads()
        keys = ["+".join(self._plain_keycodes.get(part, part) for part in key.split("+")) for key in keys]
        self.run(["xdotool", "key", "--delay", str(delay_ms), *keys])

    def _keycodes_xdotool_misreads(self):
        """{keysym: keycode} for the keys whose first level xdotool would press with a modifier held.

        xdotool takes the modifiers of a key's level from the first entry of the key's type that
        maps to it, and a type may map a modifier to the first level explicitly: in
        xkeyboard-config 2.48 (2.42 does not), the type of the keypad's + - * / keys maps Alt
        (and Control) there, so xdotool presses Alt_L with KP_Add. A keycode given to xdotool goes without."""
        require(programs=[("xkbcomp", "x11-xkb-utils")])
        keymap = self.run(["xkbcomp", "-xkb", self.display, "-"]).stdout.decode(errors="replace")
        codes = dict(re.findall(r"<(\w+)>\s*=\s*(\d+);", keymap))
        misread_types = {name for name, body in re.findall(r'type "([^"]+)" \{(.*?)\};', keymap, re.DOTALL)
                         if re.search(r"map\[[^\]]+\]\s*=\s*Level1;", body)}
        plain = {}
        for name, body in re.findall(r"key\s+<(\w+)>\s*\{(.*?)\};", keymap, re.DOTALL):
            kind = re.search(r'type(?:\[Group1\])?\s*=\s*"([^"]+)"', body)
            first = re.search(r"symbols\[Group1\]\s*=\s*\[\s*(\w+)", body)
            if kind and first and kind.group(1) in misread_types and name in codes:
                plain.setdefault(first.group(1), codes[name])
        return plain


class OutOfTime(BaseException):
    """The whole script's time is up: not an Exception, so no step's own wait can catch it and go on."""


def _out_of_time(_signum, _frame):
    raise OutOfTime(f"still running after {TIME_LIMIT} s")


# Under CTest's own limit, so the servers are still ended when a run hangs.
TIME_LIMIT = 240


def main(name, body):
    """Runs body(desktop); prints each check, the logs on failure; exits 0, 1 or SKIPPED."""
    signal.signal(signal.SIGALRM, _out_of_time)
    signal.alarm(TIME_LIMIT)
    desktop = Desktop(name)
    started = time.monotonic()
    status = 1
    try:
        failures = body(desktop)
        status = 1 if failures else 0
    except Missing as e:
        # A contributor without a tool gets a skip; CI, where every tool must
        # be there, a failure.
        if os.environ.get("CI") == "true":
            print(f"FAIL  {e}")
        else:
            print(f"SKIP  {e}")
            status = SKIPPED
    except (Failure, OutOfTime) as e:
        print(f"FAIL  {e}")
        desktop.dump_logs()
    except SystemExit as e:
        print(f"FAIL  interrupted ({e.code})")
    finally:
        signal.alarm(0)
        desktop.close()
    outcome = {0: "passed", SKIPPED: "skipped"}.get(status, "FAILED")
    print(f"{name}: {outcome} in {time.monotonic() - started:.1f} s")
    sys.exit(status)


class Checks:
    """Collects one line per check so one failure does not hide the rest."""

    def __init__(self):
        self.failed = 0

    def check(self, title, ok, detail=""):
        print(f"{'ok  ' if ok else 'FAIL'}  {title}" + (f"\n      {detail}" if detail and not ok else ""))
        self.failed += 0 if ok else 1
        return ok
