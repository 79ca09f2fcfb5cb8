#!/usr/bin/python3
"""Installs, upgrades and removes the Windows setup program under Wine, each
case in a fresh Wine prefix, and checks what a user would find: the files, the
Start-menu shortcut, the entry in Settings > Apps, and both programs running
from the installed folder. Run by scripts/windows.sh on an X server of its own.

  check_setup.py SETUP OLDER_SETUP FOLDER LINUX_QUERY LNKINFO PUBLISHER WORK BAIT BAIT_PLATFORM

OLDER_SETUP installs FOLDER plus files this build no longer ships; LINUX_QUERY
is the Linux build of tirmuna-query, whose output the installed one must match;
LNKINFO reads a shortcut through the Windows shell; WORK holds the prefixes.
BAIT is a DLL and BAIT_PLATFORM a Qt platform plugin with the real one's key
that leave NAME.loaded beside themselves if anything loads them: planted where
the installed programs must not look, they must never be loaded.
"""

import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

SETUP, OLDER_SETUP, FOLDER, LINUX_QUERY, LNKINFO, PUBLISHER, WORK, BAIT, BAIT_PLATFORM = sys.argv[1:]
FOLDER = Path(FOLDER)
VERSION = "1.0.20131128"
NAME = "Tirmuna 食物相克查询"
CAPTION = "Tirmuna" + VERSION
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tirmuna"
CHINESE_FOLDER = r"C:\用户 程序\食物相克"
# Only a stalled machine takes this long; every wait ends as soon as its state is reached.
PATIENCE = 300

failures = []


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
        shutil.rmtree(self.root, ignore_errors=True)
        self.root.parent.mkdir(parents=True, exist_ok=True)
        # No desktop menu entries in the real $HOME for the shortcuts, and the
        # shipped DLLs rather than Wine's own (scripts/windows.sh names them).
        overrides = ";".join(filter(None, [os.environ.get("WINEDLLOVERRIDES"), "mscoree,mshtml=",
                                           "winemenubuilder.exe=d"]))
        self.env = dict(os.environ, WINEPREFIX=str(self.root), WINEPATH="", WINEDLLOVERRIDES=overrides)
        if chinese:
            self.env.update(chinese_locale())
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        self.run(["wineboot", "--init"], display=False, **quiet)
        self.run(["wine", "winecfg", "-v", version], display=False, **quiet)
        self.settle()
        user = [p for p in (self.root / "drive_c/users").iterdir() if p.name not in ("Public", "Default")]
        self.user = user[0].name
        self.default_folder = rf"C:\users\{self.user}\AppData\Local\Programs\Tirmuna"
        self.programs = self.root / f"drive_c/users/{self.user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"

    def run(self, command, display=True, **kwargs):
        env = self.env if display else {k: v for k, v in self.env.items() if k != "DISPLAY"}
        return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, **kwargs)

    def settle(self):
        """Waits until every Windows process of the prefix has ended: an
        uninstaller finishes in a copy of itself after the first one returns."""
        self.run(["wineserver", "--wait"])

    def unix(self, path):
        return self.root / "drive_c" / path[3:].replace("\\", "/")

    def setup(self, setup=SETUP, folder=None):
        # /D= must come last and unquoted, so the command line is handed over whole.
        line = f"{windows_path(setup)} /S" + (f" /D={folder}" if folder else "")
        status = self.run(["wine", "cmd", "/c", line]).returncode
        self.settle()
        return status

    def uninstall(self):
        # The quiet command as Settings runs it: the quoted program, then /S.
        program, _, switch = self.registry().get("QuietUninstallString", '"" ').partition('" ')
        status = self.run(["wine", program[1:], switch]).returncode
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
    check_programs(prefix, folder)
    check_loads(prefix, folder)
    check_baits(prefix, folder)

    window = prefix.start_window(folder)
    if check(window is not None, "the window runs again"):
        before = {f: (prefix.unix(folder) / f).stat().st_mtime_ns for f in SHIPPED}
        check(prefix.run(["wine", "cmd", "/c", f"{windows_path(SETUP)} /S"]).returncode == 2,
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
    print("# Upgrade from a build that shipped more files")
    prefix = Prefix("upgrade")
    check(prefix.setup(OLDER_SETUP) == 0, "the older setup installs")
    folder = prefix.default_folder
    check("stale/old.dll" in files_in(prefix.unix(folder)), "with a file this build no longer ships")
    check(prefix.setup() == 0, "this setup installs over it")
    check_installed(prefix, folder)


def windows_7():
    print("# Windows 7: nothing installed")
    prefix = Prefix("win7", version="win7")
    check(prefix.setup() == 3, "setup /S exits with status 3")
    check(not prefix.unix(prefix.default_folder).exists(), "no folder was made")
    check(prefix.shortcuts() == [] and prefix.registry() == {}, "no shortcut, no uninstall entry")


for case in (default_folder, chinese_folder, upgrade, windows_7):
    case()
if failures:
    print(f"{len(failures)} setup check(s) failed", file=sys.stderr)
    sys.exit(1)
print("The setup program installs, upgrades and uninstalls as it should")
