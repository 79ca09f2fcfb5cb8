#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""Installs, upgrades and removes the Windows setup program under Wine, each
case in a fresh Wine prefix, and checks what a user would find: the files, the
Start-menu shortcut, the entry in Settings > Apps, and both programs running
from the installed folder. The CTest test check_setup of the Windows build runs it
through cmake/wine-run.sh, on an X server of its own.

  check_setup.py SETUP OLDER_SETUP FOLDER LINUX_QUERY LNKINFO PUBLISHER WORK BAIT BAIT_PLATFORM

OLDER_SETUP installs FOLDER plus files this build no longer ships; LINUX_QUERY
is the Linux build of tirmuna-query, whose output the installed one must match;
LNKINFO reads a shortcut through the Windows shell; WORK holds the prefixes
(hundreds of MB each: a case's are removed once it has passed).
BAIT is a DLL and BAIT_PLATFORM a Qt platform plugin with the real one's key
that leave NAME.loaded beside themselves if anything loads them: planted where
the installed programs must not look, they must never be loaded.

The faults (a folder that cannot be made or written, a file that cannot be
replaced or deleted, a disk that fills up, a small %TEMP%) need chattr and a
small tmpfs mount: where either is refused the case is skipped, and fails
under CI=true.
TIRMUNA_SETUP_CASES=faults,wizard runs only the cases named.
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

SETUP, OLDER_SETUP, FOLDER, LINUX_QUERY, LNKINFO, PUBLISHER, WORK, BAIT, BAIT_PLATFORM = sys.argv[1:]
FOLDER = Path(FOLDER)
# The version text as the build has it (CMakeLists.txt; CTest passes it on).
VERSION = os.environ["TIRMUNA_VERSION_TEXT"]
NAME = "Tirmuna 食物相克查询"
CAPTION = "Tirmuna" + VERSION
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tirmuna"
CHINESE_FOLDER = r"C:\用户 程序\食物相克"
# Only a stalled machine takes this long; every wait ends as soon as its state is reached.
PATIENCE = 300

failures = []
# The prefixes a case made (hundreds of MB each): removed once it has passed.
made_prefixes = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def chinese_locale():
    """Wine takes the Windows display language and ANSI code page (936) from
    the Unix locale, which must exist for file names to stay UTF-8. The
    Windows build makes one for its tests (TIRMUNA_LOCPATH); run alone, this
    makes its own."""
    folder = Path(os.environ.get("TIRMUNA_LOCPATH") or Path(WORK) / "locale")
    if not (folder / "zh_CN.UTF-8").exists():
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8", folder / "zh_CN.UTF-8"], check=True)
    return {"LOCPATH": str(folder), "LC_ALL": "zh_CN.UTF-8"}


class Prefix:
    """A Wine prefix of its own: a new Windows user with nothing installed."""

    def __init__(self, name, version="win10", chinese=False):
        self.root = Path(WORK) / name
        made_prefixes.append(self.root)
        if self.root.exists():
            # A run that was stopped may have left a locked file or a mounted disk.
            subprocess.run(["chattr", "-R", "-i", self.root], stderr=subprocess.DEVNULL)
            subprocess.run(["umount", self.root / "disk-d"], stderr=subprocess.DEVNULL)
        shutil.rmtree(self.root, ignore_errors=True)
        self.root.parent.mkdir(parents=True, exist_ok=True)
        # No desktop menu entries in the real $HOME for the shortcuts, and the
        # shipped DLLs rather than Wine's own (cmake/wine-run.sh names them).
        overrides = ";".join(filter(None, [os.environ.get("WINEDLLOVERRIDES"), "mscoree,mshtml=",
                                           "winemenubuilder.exe=d"]))
        self.env = dict(os.environ, WINEPREFIX=str(self.root), WINEPATH="", WINEDLLOVERRIDES=overrides)
        if chinese:
            self.env.update(chinese_locale())
        # The setup and its uninstaller load no DLL of ours: with the shipped
        # names forced native, Wine's user32 would load the installed
        # zlib1.dll into an uninstaller run in place, which then could not
        # delete it (Windows' user32 imports none).
        self.setup_env = dict(self.env, WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        self.run(["wineboot", "--init"], display=False, **quiet)
        self.run(["wine", "winecfg", "-v", version], display=False, **quiet)
        self.settle()
        user = [p for p in (self.root / "drive_c/users").iterdir() if p.name not in ("Public", "Default")]
        self.user = user[0].name
        self.default_folder = rf"C:\users\{self.user}\AppData\Local\Programs\Tirmuna"
        self.programs = self.root / f"drive_c/users/{self.user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"

    def run(self, command, display=True, env=None, **kwargs):
        env = env or self.env
        if not display:
            env = {k: v for k, v in env.items() if k != "DISPLAY"}
        return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, **kwargs)

    def settle(self):
        """Waits until every Windows process of the prefix has ended: an
        uninstaller finishes in a copy of itself after the first one returns."""
        self.run(["wineserver", "--wait"])

    def unix(self, path):
        drive = "drive_c" if path[0].upper() == "C" else f"dosdevices/{path[0].lower()}:"
        return self.root / drive / path[3:].replace("\\", "/")

    def setup(self, setup=SETUP, folder=None, wait=True):
        """Runs a silent setup: returns its status, or with wait=False the
        running process."""
        if folder is not None and any(c in folder for c in "<>|"):
            # Characters cmd would take for redirections: handed over as the
            # program's own argument (Wine quotes only those with blanks).
            command = ["wine", windows_path(setup), "/S", f"/D={folder}"]
        else:
            # /D= must come last and unquoted, so the command line is handed over whole.
            command = ["wine", "cmd", "/c", f"{windows_path(setup)} /S" + (f" /D={folder}" if folder is not None else "")]
        if not wait:
            return subprocess.Popen(command, env=self.setup_env, stdin=subprocess.DEVNULL)
        status = self.run(command, env=self.setup_env).returncode
        self.settle()
        return status

    def setup_arguments(self, *arguments):
        """A setup given these arguments, each quoted where it has blanks, as
        PowerShell passes them."""
        status = self.run(["wine", windows_path(SETUP), *arguments], env=self.setup_env).returncode
        self.settle()
        return status

    def temp(self):
        """%TEMP%: Wine 8 keeps it in the user's folder, Windows under AppData."""
        wine = self.root / f"drive_c/users/{self.user}/Temp"
        return wine if wine.exists() else self.root / f"drive_c/users/{self.user}/AppData/Local/Temp"

    def uninstall(self):
        # The quiet command as Settings runs it: the quoted program, then /S.
        program, _, switch = self.registry().get("QuietUninstallString", '"" ').partition('" ')
        status = self.run(["wine", program[1:], switch], env=self.setup_env).returncode
        self.settle()
        return status

    def registry(self):
        export = self.root / "uninstall-key.reg"
        export.unlink(missing_ok=True)
        if self.run(["wine", "reg", "export", UNINSTALL_KEY, windows_path(export), "/y"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            return {}
        values = {}
        for line in export.read_text(encoding="utf-16").splitlines():
            if not line.startswith('"'):
                continue
            name, _, value = line.partition('"=')
            if value.startswith("dword:"):
                values[name[1:]] = int(value[6:], 16)
            else:
                values[name[1:]] = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        return values

    def shortcuts(self):
        return sorted(p.name for p in self.programs.glob("*.lnk")) if self.programs.exists() else []

    def shortcut(self):
        out = self.root / "shortcut.txt"
        link = rf"C:\users\{self.user}\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\{NAME}.lnk"
        self.run(["wine", windows_path(LNKINFO), link, windows_path(out)], check=True)
        target, arguments, folder, icon, index = out.read_text(encoding="utf-8").split("\n")[:5]
        return target, arguments, folder, icon, int(index)

    def start_window(self, folder, arguments=(), env=None, cwd=None, stderr=subprocess.DEVNULL):
        """Starts the installed window and waits until it is on the X server."""
        window = subprocess.Popen(["wine", self.unix(folder) / "Tirmuna.exe", *arguments],
                                  env=dict(self.env, **(env or {})), cwd=cwd,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr)
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline and window.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", f"^{CAPTION}$"], capture_output=True)
            if found.returncode == 0:
                return window
            time.sleep(0.2)
        window.kill()
        return None

    def close_window(self, window):
        # taskkill without /f asks the window to close, as the title bar's button does.
        self.run(["wine", "taskkill", "/im", "Tirmuna.exe"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            window.kill()
            return False
        self.settle()
        return True


def files_in(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())


SHIPPED = files_in(FOLDER)


def check_installed(prefix, folder, extra=()):
    """What one installed copy in folder must look like."""
    where = prefix.unix(folder)
    check(files_in(where) == sorted(SHIPPED + ["uninstall.exe", *extra]),
          f"{folder} holds the folder's files, the uninstaller{' and the user file' if extra else ''}, nothing else")
    check(prefix.shortcuts() == [f"{NAME}.lnk"], f"one Start-menu shortcut named {NAME}")
    exe = folder + r"\Tirmuna.exe"
    check(prefix.shortcut() == (exe, "", folder, exe, 0),
          "the shortcut starts Tirmuna.exe in its folder, with no arguments, and shows its icon")
    key = prefix.registry()
    size = sum((where / f).stat().st_size for f in SHIPPED) // 1024
    want = {"DisplayName": NAME, "DisplayVersion": VERSION, "Publisher": PUBLISHER, "DisplayIcon": exe + ",0",
            "InstallLocation": folder, "UninstallString": f'"{folder}\\uninstall.exe"',
            "QuietUninstallString": f'"{folder}\\uninstall.exe" /S', "NoModify": 1, "NoRepair": 1}
    check({k: key.get(k) for k in want} == want, f"the uninstall entry names the program, {VERSION}, the publisher, "
          "its icon, folder and both uninstall commands, without Modify or Repair")
    check(abs(key.get("EstimatedSize", 0) - size) <= size // 50, f"the entry's size is the files' ({size} KiB)")


def check_programs(prefix, folder):
    """Both programs run from the installed folder alone, with its DLLs, plugins and Chinese Qt words."""
    query = prefix.unix(folder) / "tirmuna-query.exe"
    linux = subprocess.run([LINUX_QUERY, "柿子和螃蟹"], capture_output=True, check=True).stdout
    got = prefix.run(["wine", query, "柿子和螃蟹"], capture_output=True).stdout
    check(got == linux.replace(b"\n", b"\r\n"), "the installed tirmuna-query.exe answers as the Linux build, in CR LF")
    chinese = dict(prefix.env, **chinese_locale())
    help_text = subprocess.run(["wine", query, "--help"], env=chinese, capture_output=True).stdout
    check("显示程序名称和版本".encode() in help_text, "its --help in a Chinese display language is in Chinese")
    # Wine reports a Unix pipe whose reader has gone as STATUS_PIPE_DISCONNECTED.
    reader, writer = os.pipe()
    os.close(reader)
    try:
        broken = subprocess.run(["wine", query, "柿子和螃蟹"], env=chinese, stdin=subprocess.DEVNULL, stdout=writer,
                                stderr=subprocess.PIPE)
    finally:
        os.close(writer)
    check(broken.returncode == 3 and "写入错误：管道已断开".encode() in broken.stderr,
          f"into a Unix pipe whose reader has gone: status 3 and the broken-pipe message ({broken.returncode}, "
          f"{broken.stderr.decode(errors='replace').strip()})")
    window = prefix.start_window(folder)
    if check(window is not None, f"the installed Tirmuna.exe shows its window {CAPTION}"):
        check(prefix.close_window(window), "and closes when asked to")


def check_loads(prefix, folder):
    """With the DLL search restricted to the program's folder and System32,
    the window still loads every DLL the folder ships, plugins included, and
    each one from the folder, not a copy of Wine's or from anywhere else."""
    log = Path(WORK) / "loaddll.txt"
    with open(log, "wb") as trace:
        window = prefix.start_window(folder, env={"WINEDEBUG": "+loaddll"}, stderr=trace)
        if window is not None:
            prefix.close_window(window)
    if not check(window is not None, "the window shows with Wine tracing its DLL loads"):
        return
    # Each line starts with the loading thread's id; Wine's own programs
    # started alongside have theirs.
    loads = [(m[1], m[2].replace("\\\\", "\\").lower(), m[3]) for m in
             re.finditer(r'^([0-9a-f]+):trace:loaddll:\S+ Loaded L"(.*)" at \S+: (\w+)$',
                          log.read_text(encoding="utf-8", errors="replace"), re.MULTILINE)]
    program = (folder + "\\Tirmuna.exe").lower()
    window_thread = next((thread for thread, path, _ in loads if path == program), None)
    loaded = {}
    for thread, path, kind in loads:
        if thread == window_thread:
            loaded.setdefault(path.rpartition("\\")[2], set()).add((path, kind))
    for dll in (f for f in SHIPPED if f.lower().endswith(".dll")):
        where = (folder + "\\" + dll.replace("/", "\\")).lower()
        name = where.rpartition("\\")[2]
        check(loaded.get(name) == {(where, "native")},
              f"{dll} loads from the folder and nowhere else: {sorted(loaded.get(name, []))}")


# Names a program or a library it uses might ask for without a folder: Qt's
# software OpenGL and ANGLE, the shipped DLLs, and system DLLs Qt imports.
BAIT_NAMES = ["opengl32sw.dll", "d3dcompiler_47.dll", "libEGL.dll", "libGLESv2.dll", "opengl32.dll",
              "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "zlib1.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
              "libwinpthread-1.dll", "libssp-0.dll", "version.dll", "uxtheme.dll", "dwmapi.dll", "winmm.dll",
              "dbghelp.dll", "imm32.dll", "wtsapi32.dll", "netapi32.dll", "userenv.dll", "shcore.dll", "d3d9.dll",
              "d3d11.dll", "dxgi.dll"]


def check_baits(prefix, folder):
    """Neither program loads code from anywhere but its own folder and Windows:
    not Qt plugins it is pointed at by arguments or Qt's variables, not DLLs of
    the names it uses left in the current folder or along PATH. Each case must
    leave no NAME.loaded behind, and the window must still start."""
    baits = Path(WORK) / "baits"
    shutil.rmtree(baits, ignore_errors=True)
    plugin_folder = baits / "plugin-folder"       # -platformpluginpath, QT_QPA_PLATFORM_PLUGIN_PATH
    plugin_tree = baits / "plugin-tree"           # QT_PLUGIN_PATH
    current, on_path = baits / "current", baits / "on-path"
    for where in (plugin_folder, plugin_tree / "platforms", current, on_path):
        where.mkdir(parents=True)
    for where in (plugin_folder / "qwindows.dll", plugin_folder / "bait.dll", plugin_tree / "platforms/qwindows.dll"):
        shutil.copy(BAIT_PLATFORM, where)
    for name in BAIT_NAMES:
        shutil.copy(BAIT, current / name)
        shutil.copy(BAIT, on_path / name)

    def loaded():
        """The baits loaded since the last call."""
        markers = sorted(baits.rglob("*.loaded"))
        for marker in markers:
            marker.unlink()
        return [str(p.relative_to(baits)) for p in markers]

    cases = [
        ("-platform nonexistent on the command line", ["-platform", "nonexistent"], {}),
        ("-platform bait -platformpluginpath with a bait plugin",
         ["-platform", "bait", "-platformpluginpath", windows_path(plugin_folder)], {}),
        ("-platformpluginpath with a bait qwindows.dll", ["-platformpluginpath", windows_path(plugin_folder)], {}),
        # Wine hands WINEQT_* variables to Windows programs as QT_*.
        ("QT_PLUGIN_PATH with a bait platforms\\qwindows.dll", [], {"WINEQT_PLUGIN_PATH": windows_path(plugin_tree)}),
        ("QT_QPA_PLATFORM_PLUGIN_PATH with a bait qwindows.dll", [],
         {"WINEQT_QPA_PLATFORM_PLUGIN_PATH": windows_path(plugin_folder)}),
        ("QT_QPA_PLATFORM=bait and QT_QPA_PLATFORM_PLUGIN_PATH with a bait plugin", [],
         {"WINEQT_QPA_PLATFORM": "bait", "WINEQT_QPA_PLATFORM_PLUGIN_PATH": windows_path(plugin_folder)}),
    ]
    planted = {"WINEPATH": windows_path(on_path)}
    for software in (False, True):
        env = dict(planted, **({"WINEQT_OPENGL": "software"} if software else {}))
        with_gl = ", QT_OPENGL=software" if software else ""
        cases.append((f"{len(BAIT_NAMES)} bait DLLs in the current folder and on PATH{with_gl}", [], env))
        query = subprocess.run(["wine", prefix.unix(folder) / "tirmuna-query.exe", "柿子和螃蟹"], cwd=current,
                               env=dict(prefix.env, **env), stdin=subprocess.DEVNULL, capture_output=True)
        baited = loaded()
        check(query.returncode == 0 and not baited,
              f"tirmuna-query.exe with {len(BAIT_NAMES)} bait DLLs in the current folder and on PATH{with_gl}: "
              f"it answers, and no bait is loaded {baited}")
    for what, arguments, env in cases:
        window = prefix.start_window(folder, arguments, env, cwd=current)
        started = window is not None
        if started:
            prefix.close_window(window)
        baited = loaded()
        check(started and not baited, f"the window with {what}: it starts, and no bait is loaded {baited}")


def check_missing_plugin(prefix, folder):
    """A copy of the folder whose platforms\\qwindows.dll an antivirus took
    away: the window says so in a box of its own, in Chinese, not in Qt's
    English one (titled by the program's name), and names the file."""
    copy = prefix.unix(r"C:\Quarantined")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(prefix.unix(folder), copy)
    (copy / "platforms/qwindows.dll").unlink()
    window = subprocess.Popen(["wine", copy / "Tirmuna.exe"], env=prefix.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    shown = wait_for("a box", lambda: window.poll() is not None or visible_windows(f"^{NAME}$"))
    qt_box = visible_windows("^Tirmuna$")
    prefix.run(["wineserver", "-k"])
    errors = window.communicate()[1].decode(errors="replace")
    check(isinstance(shown, list) and not qt_box and "缺少平台插件" in errors and r"platforms\qwindows.dll" in errors,
          f"a copy without platforms\\qwindows.dll shows its own box and names the file ({errors.strip()})")
    shutil.rmtree(copy)


def check_texts(where, what):
    """Notepad reads a text file as UTF-8 only after a byte-order mark and
    breaks lines only at CR LF: every text that is not plain ASCII has both,
    and keeps its name."""
    texts = sorted(p for p in where.rglob("*.txt"))
    check(len(texts) >= 9, f"{what}: the read-me, the licence and the notices are there ({len(texts)} texts)")
    for text in texts:
        data = text.read_bytes()
        body = data.removeprefix(b"\xef\xbb\xbf")
        try:
            body.decode("utf-8")
            utf8 = True
        except UnicodeDecodeError:
            utf8 = False
        ascii_only = body.isascii()
        lines_ok = b"\n" not in body.replace(b"\r\n", b"") and b"\r" not in body.replace(b"\r\n", b"")
        bom_ok = ascii_only or data.startswith(b"\xef\xbb\xbf")
        check(utf8 and lines_ok and bom_ok,
              f"{what}: {text.relative_to(where)} is UTF-8{'' if ascii_only else ' with a byte-order mark'}, "
              "every line ending in CR LF")


def check_nothing_of_ours(prefix, folder, left=()):
    where = prefix.unix(folder)
    check(files_in(where) == sorted(left) if where.exists() else not left,
          f"{folder}: " + ("only the user's file is left" if left else "removed"))
    check(prefix.shortcuts() == [], "no shortcut left")
    check(prefix.registry() == {}, "no uninstall entry left")


def default_folder():
    print("# Silent install to the default folder, upgrade over it while the window runs and after, uninstall")
    prefix = Prefix("default")
    check(prefix.setup() == 0, "setup /S succeeds")
    folder = prefix.default_folder
    check_installed(prefix, folder)
    check_texts(FOLDER, "the zip's folder")
    check_texts(prefix.unix(folder), "the installed folder")
    check_programs(prefix, folder)
    check_loads(prefix, folder)
    check_baits(prefix, folder)
    check_missing_plugin(prefix, folder)

    window = prefix.start_window(folder)
    if check(window is not None, "the window runs again"):
        before = {f: (prefix.unix(folder) / f).stat().st_mtime_ns for f in SHIPPED}
        check(prefix.run(["wine", "cmd", "/c", f"{windows_path(SETUP)} /S"], env=prefix.setup_env).returncode == 2,
              "setup /S over the running program gives up with status 2")
        check(before == {f: (prefix.unix(folder) / f).stat().st_mtime_ns for f in SHIPPED},
              "and leaves the installed files as they were")
        prefix.close_window(window)
    check(prefix.setup() == 0, "setup /S of the same version over the installed copy succeeds")
    check_installed(prefix, folder)

    check(prefix.uninstall() == 0, "the quiet uninstall command succeeds")
    check_nothing_of_ours(prefix, folder)


def chinese_folder():
    print(f"# A Chinese Windows: silent install to {CHINESE_FOLDER}, which holds a file of the user's, then uninstall")
    prefix = Prefix("chinese", chinese=True)
    own = prefix.unix(CHINESE_FOLDER) / "我的笔记.txt"
    own.parent.mkdir(parents=True)
    own.write_text("自己的文件\n", encoding="utf-8")
    check(prefix.setup(folder=CHINESE_FOLDER) == 0, "setup /S /D= succeeds")
    check_installed(prefix, CHINESE_FOLDER, extra=[own.name])
    check_programs(prefix, CHINESE_FOLDER)
    check(prefix.uninstall() == 0, "the quiet uninstall command succeeds")
    check_nothing_of_ours(prefix, CHINESE_FOLDER, left=[own.name])


def upgrade():
    print("# Upgrade from a build that shipped more files, after a silent setup and uninstall started while a "
          "wizard is open; then over the same version, with a %TEMP% too small for the user's own file")
    prefix = Prefix("upgrade")
    check(prefix.setup(OLDER_SETUP) == 0, "the older setup installs")
    folder = prefix.default_folder
    check("stale/old.dll" in files_in(prefix.unix(folder)), "with a file this build no longer ships")
    # An open wizard holds the one turn that every setup and uninstaller
    # takes first; nothing here waits for the prefix to settle while it runs.
    wizard = subprocess.Popen(["wine", windows_path(SETUP)], env=prefix.setup_env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if check(wait_for("the wizard", lambda: visible_windows(f"^{NAME}安装程序 ?$")) is not None,
             "a setup's wizard is open"):
        before = snapshot(prefix)
        second = prefix.run(["wine", "cmd", "/c", f"{windows_path(SETUP)} /S"], env=prefix.setup_env).returncode
        # In place (_?=), so that its status is the uninstaller's own.
        uninstaller = prefix.unix(folder) / "uninstall.exe"
        removal = prefix.run(["wine", uninstaller, "/S", f"_?={folder}"], env=prefix.setup_env).returncode
        check((second, removal) == (2, 2),
              f"meanwhile a silent setup and the installed uninstaller exit with status 2 ({second}, {removal})")
        changed = sorted(k for k in before.keys() | snapshot(prefix).keys() if before.get(k) != snapshot(prefix).get(k))
        check(not changed, f"  and change nothing {changed[:5]}")
    prefix.run(["wineserver", "-k"])
    wizard.wait()
    check(prefix.setup() == 0, "this setup then installs over the older copy")
    check_installed(prefix, folder)

    # The backup holds only the installed copy's own files: %TEMP% has room
    # for those and the setup's unpacked data, not for the user's file.
    shipped = sum((prefix.unix(folder) / f).stat().st_size for f in SHIPPED)
    own = prefix.unix(folder) / "我的数据.bin"
    own.write_bytes(os.urandom(3 * shipped))
    with small_folder(prefix, prefix.temp(), f"{(3 * shipped) // 1024 + 8192}k") as made:
        if not made:
            refused("a small %TEMP% (a tmpfs)")
        else:
            # Wine's copying reports no full disk: the backup is watched instead.
            setup = prefix.setup(wait=False)
            backed_up = []
            while setup.poll() is None:
                backed_up += [p.name for p in prefix.temp().glob(f"ns*.tmp/old/folder/{own.name}")]
                time.sleep(0.01)
            prefix.settle()
            check(setup.returncode == 0 and not backed_up,
                  f"over the same version, with the user's file bigger than %TEMP%: status 0 ({setup.returncode}), "
                  f"and the backup never held the user's file {backed_up[:1]}")
    check_installed(prefix, folder, extra=[own.name])
    check(own.stat().st_size == 3 * shipped, "  and the user's file is still there")


def setup_manifest():
    print("# The setup program's manifest")
    data = Path(SETUP).read_bytes()
    check(re.search(rb"<dpiAware[^>]*>true</dpiAware>", data) is not None, "it declares DPI awareness (sharp at 150 %)")
    check(b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in data, "and names Windows 10 among its supported systems")


def quoted_switch():
    folder = r"C:\Quoted Folder\Two\Three"
    print(f'# /D= quoted whole, as PowerShell and a careful cmd user pass it: /S "/D={folder}"; '
          "the uninstall removes the folders the setup made")
    prefix = Prefix("quoted")
    check(prefix.setup_arguments("/S", f"/D={folder}") == 0, "setup succeeds")
    check(not prefix.unix(prefix.default_folder).exists(), "  and writes nothing into the default folder")
    check_installed(prefix, folder)
    check(prefix.uninstall() == 0, "the quiet uninstall command succeeds")
    check_nothing_of_ours(prefix, folder)
    check(not prefix.unix(r"C:\Quoted Folder").exists(), r"  and C:\Quoted Folder, which the setup made, is gone")
    check(prefix.setup_arguments("/S", r"/D=C:\New\..\Up") == 0, r"setup /S /D=C:\New\..\Up succeeds")
    check(prefix.registry().get("InstallLocation") == r"C:\Up" and not prefix.unix(r"C:\New").exists(),
          r"  into C:\Up, without making C:\New")
    check(prefix.uninstall() == 0 and not prefix.unix(r"C:\Up").exists(), "  and its uninstall removes C:\\Up")


def windows_7():
    print("# Windows 7: nothing installed")
    prefix = Prefix("win7", version="win7")
    check(prefix.setup() == 3, "setup /S exits with status 3")
    check(not prefix.unix(prefix.default_folder).exists(), "no folder was made")
    check(prefix.shortcuts() == [] and prefix.registry() == {}, "no shortcut, no uninstall entry")


def refused(what):
    """A fault this machine will not let the checks make: a failure under CI,
    which must run every case, a skip elsewhere."""
    if os.environ.get("CI") == "true":
        check(False, f"{what}: refused on this machine, and CI must run it")
    else:
        print(f"skip  {what}: refused on this machine", flush=True)


@contextlib.contextmanager
def immutable(path):
    """chattr +i: not even root, whom Wine runs as here, can write, rename or
    delete it, or make anything in it. Yields whether that could be set."""
    done = subprocess.run(["chattr", "+i", path], capture_output=True).returncode == 0
    try:
        yield done
    finally:
        if done:
            subprocess.run(["chattr", "-i", path], check=True)


@contextlib.contextmanager
def small_folder(prefix, folder, size):
    """folder on a tmpfs of that size, emptied first. Yields whether it could
    be mounted."""
    folder.mkdir(parents=True, exist_ok=True)
    prefix.settle()
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", folder],
                          capture_output=True).returncode == 0
    try:
        yield done
    finally:
        if done:
            prefix.settle()
            subprocess.run(["umount", folder], check=True)


@contextlib.contextmanager
def small_disk(prefix, size):
    """Drive D: on a tmpfs of that size, where a setup runs out of space
    part-way. Yields whether it could be mounted."""
    mount = prefix.root / "disk-d"
    mount.mkdir(exist_ok=True)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", mount],
                          capture_output=True).returncode == 0
    drive = prefix.root / "dosdevices/d:"
    if done:
        prefix.settle()
        drive.symlink_to(mount)
    try:
        yield done
    finally:
        if done:
            prefix.settle()
            drive.unlink()
            subprocess.run(["umount", mount], check=True)


def snapshot(prefix):
    """What a setup that cannot install must leave as it found it: every file
    (size and time) and folder on C: and D: but Windows' own and the temporary
    folder, the Start menu among them, and the uninstall entry."""
    state = {"uninstall entry": tuple(sorted(prefix.registry().items()))}
    temp = Path("users", prefix.user, "AppData/Local/Temp")
    for drive in ("drive_c", "dosdevices/d:"):
        top = prefix.root / drive
        for where, dirs, files in os.walk(top):
            relative = Path(where).relative_to(top)
            dirs[:] = [d for d in dirs if relative / d not in (Path("windows"), temp)]
            for name in dirs:
                state[f"{drive}/{relative / name}/"] = "folder"
            for name in files:
                info = (Path(where) / name).lstat()
                # Windows keeps file times in steps of 100 ns: a file put back
                # from a copy has its time to that step.
                state[f"{drive}/{relative / name}"] = (info.st_size, info.st_mtime_ns // 100)
    return state


def long_folder():
    """The shortest folder in which the longest shipped path reaches Windows'
    260 characters, in parts a Linux file name can hold."""
    length = 260 - 1 - max(len(f) for f in SHIPPED)
    folder = "C:"
    while len(folder) < length:
        room = length - len(folder) - 1
        # One character short: the last part takes it.
        folder += "L" if room < 1 else "\\" + "L" * min(room, 100)
    return folder


# The files of a shipped name in a folder that holds no installed copy.
OWN_FILES = {"own files": (r"C:\Tools", ["README.txt", "LICENSE.txt", "qt.conf"]),
             "another program": (r"C:\Shared", ["uninstall.exe", "Qt6Core.dll"])}

# Each with /D= (None: the default or installed folder) and the fault made first.
FAULTS = [
    ("no such drive", r"Q:\Tirmuna", None),
    ("a file where the folder should be", r"C:\afile.txt", "file"),
    ("a file where a folder on the way should be", r"C:\afile.txt\Tirmuna", "file"),
    ("a folder it may not write in (chattr +i)", r"C:\locked\Tirmuna", "locked folder"),
    ("a folder without a drive", "Tirmuna", None),
    ("a disk that fills up part-way (8 MiB)", r"D:\Tirmuna", "small disk"),
    # NSIS would drop what Windows forbids and install into what is left.
    ("a / in the folder", r"C:\Fwd/Tirmuna", None),
    ("< > | in the folder", r"C:\a<b>c|d", None),
    ("* and ? in the folder", r"C:\Tir*una?", None),
    ("a : past the drive", r"C:\Tir:muna", None),
    ("a switch after /D=", r"C:\Tirmuna /NCRC", None),
    ("a folder whose longest file path reaches 260 characters", long_folder(), None),
    ("the user's own README.txt, LICENSE.txt and qt.conf in the folder", OWN_FILES["own files"][0], "own files"),
    ("another program's uninstall.exe and Qt6Core.dll in the folder", OWN_FILES["another program"][0],
     "another program"),
]
UPGRADE_FAULTS = FAULTS + [
    ("an installed Qt6Gui.dll it cannot replace (chattr +i)", None, "locked dll"),
    ("an installed Tirmuna.exe it cannot write, not running (chattr +i)", None, "locked exe"),
    ("an old stale\\old.dll it cannot delete (chattr +i)", None, "locked stale"),
]


def fault_case(prefix, what, folder, fault):
    """Returns the snapshots before and after a silent setup that must fail
    with status 4, or None when the fault cannot be made here."""
    with contextlib.ExitStack() as faults:
        made = True
        if fault == "file":
            prefix.unix(r"C:\afile.txt").write_text("the user's own\n", encoding="utf-8")
        elif fault == "locked folder":
            prefix.unix(r"C:\locked").mkdir(exist_ok=True)
            made = faults.enter_context(immutable(prefix.unix(r"C:\locked")))
        elif fault == "locked dll":
            made = faults.enter_context(immutable(prefix.unix(prefix.default_folder) / "Qt6Gui.dll"))
        elif fault == "locked exe":
            made = faults.enter_context(immutable(prefix.unix(prefix.default_folder) / "Tirmuna.exe"))
        elif fault == "locked stale":
            made = faults.enter_context(immutable(prefix.unix(prefix.default_folder) / "stale/old.dll"))
        elif fault in OWN_FILES:
            where, names = OWN_FILES[fault]
            prefix.unix(where).mkdir(exist_ok=True)
            for name in names:
                (prefix.unix(where) / name).write_text(f"the user's own {name}\n", encoding="utf-8")
        elif fault == "small disk":
            made = faults.enter_context(small_disk(prefix, "8m"))
        if not made:
            refused(what)
            return None
        before = snapshot(prefix)
        status = prefix.setup(folder=folder)
        after = snapshot(prefix)
    check(status == 4, f"{what} ({folder or 'the installed folder'}): setup /S exits with status 4 ({status})")
    changed = sorted(k for k in before.keys() | after.keys() if before.get(k) != after.get(k))
    check(not changed, "  and leaves every file and folder, the Start menu and the Apps entry as it found them "
          f"{[(k, before.get(k), after.get(k)) for k in changed[:5]]}")
    return before


def faults():
    print("# Silent installs that cannot install: status 4, and nothing written, on a new system and over an older copy")
    prefix = Prefix("faults")
    for what, folder, fault in FAULTS:
        if fault_case(prefix, what, folder, fault) is not None:
            check(prefix.registry() == {} and prefix.shortcuts() == [] and
                  not prefix.unix(prefix.default_folder).exists(),
                  "  no uninstall entry, no shortcut, no default folder")
    check(prefix.setup(OLDER_SETUP) == 0, "the older setup installs")
    folder = prefix.default_folder
    for what, given, fault in UPGRADE_FAULTS:
        fault_case(prefix, what, given, fault)
    # The older copy was never touched, or was put back whole after its
    # uninstaller had run: it starts, and its entry removes it.
    window = prefix.start_window(folder)
    if check(window is not None, "the older copy still shows its window"):
        check(prefix.close_window(window), "and closes when asked to")
    check(prefix.uninstall() == 0, "its quiet uninstall command succeeds")
    check_nothing_of_ours(prefix, folder)


def visible_windows(pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], capture_output=True, text=True)
    return found.stdout.split()


def wait_for(what, predicate):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.2)
    check(False, f"waited {PATIENCE} s for {what}")
    return None


def wizard():
    print("# The wizard on a Chinese Windows, given a folder it may not write in: its own message, then another folder")
    prefix = Prefix("wizard", chinese=True)
    locked = prefix.unix(r"C:\locked")
    locked.mkdir()
    good = r"C:\Good\Tirmuna"
    # The wizard and its message boxes share the title (some pages add a space).
    title = f"^{NAME}安装程序 ?$"
    shot = Path(WORK) / "wizard-message.png"
    with immutable(locked) as made:
        if not made:
            refused("a folder made unwritable with chattr")
            return
        setup = subprocess.Popen(["wine", "cmd", "/c", f"{windows_path(SETUP)} /D=C:\\locked\\Tirmuna"],
                                 env=prefix.setup_env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            page = wait_for("the wizard", lambda: visible_windows(title))
            if not page:
                return

            def boxes():
                return [w for w in visible_windows(title) if w != page[0]]
            # Next on the welcome page, then Install on the folder page: its
            # page change is handled before the second key.
            subprocess.run(["xdotool", "windowfocus", "--sync", page[0]], check=True)
            subprocess.run(["xdotool", "key", "Return", "Return"], check=True)
            if not check(wait_for("its message", boxes) is not None,
                         "Install on the folder page shows a message box of its own"):
                return
            subprocess.run(["import", "-window", "root", shot], check=True)
            print(f"      (the message, as shown: {shot})")
            check(prefix.registry() == {} and prefix.shortcuts() == [] and not any(locked.iterdir())
                  and not prefix.unix(prefix.default_folder).exists(),
                  "  nothing is written: no entry, no shortcut, no file in the given or the default folder")
            subprocess.run(["xdotool", "key", "Return"], check=True)
            check(wait_for("the message to close", lambda: not boxes()) and page[0] in visible_windows(title),
                  "  its 确定 leaves the wizard open on its folder page")
            # Another folder, typed over the refused one.
            subprocess.run(["xdotool", "windowfocus", "--sync", page[0]], check=True)
            subprocess.run(["xdotool", "key", "End", "shift+Home"], check=True)
            subprocess.run(["xdotool", "type", "--delay", "20", good], check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
            wait_for("the install into the other folder",
                     lambda: prefix.registry().get("InstallLocation") == good)
            check_installed(prefix, good)
        finally:
            # The finish page would start the program: end the prefix's processes instead.
            prefix.run(["wineserver", "-k"])
            setup.wait()


CASES = (setup_manifest, default_folder, chinese_folder, upgrade, quoted_switch, windows_7, faults, wizard)
chosen = os.environ.get("TIRMUNA_SETUP_CASES", "").split(",")
for case in CASES:
    if chosen == [""] or case.__name__ in chosen:
        failed_before = len(failures)
        case()
        if len(failures) == failed_before:
            for root in made_prefixes:
                subprocess.run(["wineserver", "--wait"], env=dict(os.environ, WINEPREFIX=str(root)))
                shutil.rmtree(root, ignore_errors=True)
        made_prefixes.clear()
if failures:
    print(f"{len(failures)} setup check(s) failed", file=sys.stderr)
    sys.exit(1)
print("The setup program installs, upgrades and uninstalls as it should")
