"""Drives the real app under a virtual X display, as a person would.

A run starts a display (Xvfb), a window manager (openbox), the accessibility bus and, when asked,
a tray host (trayer); then the app with a home folder of its own. Controls are found in the
accessibility tree by role and name, clicked with the pointer (the accessibility "press" action
does not click Qt Quick buttons), typed at with the keyboard, and the screen is saved as PNG.
Every process started here is stopped by its id when the run ends, also when it fails.

Run under a session bus of its own:  dbus-run-session -- /usr/bin/python3 script.py BUILD_DIR
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


class Failure(AssertionError):
    pass


def wait_for(condition, timeout=20.0, what="condition", interval=0.1):
    """Polls `condition` until it gives a true value, which is returned; fails after `timeout` s.
    `what` (a text or a function giving one) names the condition in the failure."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the tree changes under us while windows come and go
            last_error = error
        time.sleep(interval)
    what = what() if callable(what) else what
    raise Failure(f"timed out after {timeout:.0f} s waiting for {what}" + (f" ({last_error})" if last_error else ""))


class Session:
    """A virtual desktop and the app on it. Use as a context manager."""

    def __init__(self, build_dir, home=None, tray=False, shots_dir=None, name="e2e", tray_tint=None):
        self.build_dir = os.path.abspath(build_dir)
        self.app_path = os.path.join(self.build_dir, "Sorvanta", "App", "sorvanta")
        self.tray = tray
        self.tray_tint = tray_tint  # the tray host's background as 0xRRGGBB; its default theme's otherwise
        self.name = name
        self.shots_dir = shots_dir or os.path.join(self.build_dir, "e2e-shots")
        os.makedirs(self.shots_dir, exist_ok=True)
        self._scratch = tempfile.mkdtemp(prefix=f"sorvanta-{name}-")
        self.home = home or os.path.join(self._scratch, "home")
        self._processes = []
        self._logs = []  # every process's standard error, for a run that fails
        self.app = None
        self._pyatspi = None
        self.env = dict(os.environ)
        # Everything the desktop keeps (the accessibility bus's socket, the window manager's
        # files) lives in the run's own folders: with the user's, a run's accessibility bus is
        # named after its display number, which the next run may be given.
        self.runtime_dir = os.path.join(self._scratch, "runtime")
        os.makedirs(self.runtime_dir, mode=0o700)
        desktop = os.path.join(self._scratch, "desktop")
        self.env.update(XDG_RUNTIME_DIR=self.runtime_dir,
                        XDG_CACHE_HOME=os.path.join(desktop, "cache"),
                        XDG_CONFIG_HOME=os.path.join(desktop, "config"),
                        XDG_DATA_HOME=os.path.join(desktop, "data"),
                        XAUTHORITY=os.path.join(self._scratch, "Xauthority"))
        self.env.pop("DISPLAY", None)

    # -- the desktop -----------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start_desktop()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None:
            # What the screen and the tree looked like when the run failed.
            try:
                self.screenshot("failure")
                with open(os.path.join(self.shots_dir, f"{self.name}-failure-tree.txt"), "w") as f:
                    f.write(self.dump())
            except Exception:
                pass
        self.close()
        if exc_type is not None:
            kept = [os.path.join(self.shots_dir, f"{self.name}-failure{suffix}") for suffix in (".png", "-tree.txt")]
            print("what the run left:", *[path for path in kept + self._logs if os.path.exists(path)],
                  sep="\n  ", file=sys.stderr)
        return False

    def log_file(self, label):
        """A file in the shots folder for one process's output, named after the run."""
        path = os.path.join(self.shots_dir, f"{self.name}-{label}.log")
        self._logs.append(path)
        return open(path, "wb")

    def _spawn(self, args, env=None, log=None, **kwargs):
        """Starts a process of the run in a process group of its own, its standard error (and
        output) in the run's log named `log`."""
        if log is not None:
            with self.log_file(log) as out:
                kwargs.setdefault("stdout", out)
                kwargs.setdefault("stderr", out)
                return self._spawn(args, env=env, **kwargs)
        process = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    _desktop_variables = ("DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                          "XDG_DATA_HOME")

    def _name_has_owner(self, name):
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                             env=self.env, capture_output=True, text=True).stdout
        return out.split()[-1:] == ["true"]

    def _write_cookie(self):
        """An authorisation file with one random cookie for any display: the run's server admits
        only the run's own clients, not one left over from another run whose display had the
        same number."""
        cookie = os.urandom(16)
        name = b"MIT-MAGIC-COOKIE-1"

        def field(data):
            return len(data).to_bytes(2, "big") + data
        # family FamilyWild, no address, no display number: Xlib offers it to every display.
        entry = (0xFFFF).to_bytes(2, "big") + field(b"") + field(b"") + field(name) + field(cookie)
        descriptor = os.open(self.env["XAUTHORITY"], os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(descriptor, "wb") as f:
            f.write(entry)

    def _start_desktop(self):
        self._write_cookie()
        read_fd, write_fd = os.pipe()
        # -noreset: by default the server resets whenever its last client leaves, and a client
        # connecting meanwhile is dropped. Before the window manager holds its connection, every
        # client is a short one (the readiness polls below), so the manager itself could be.
        self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1440x900x24", "-nolisten", "tcp",
                     "-noreset", "-auth", self.env["XAUTHORITY"]], log="xvfb", pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display
        for key in self._desktop_variables:
            os.environ[key] = self.env[key]  # for pyatspi in this process
        # The server's keyboard map is its keyboard's until the first key comes from the test
        # keyboard (xdotool's): it then changes, every client is told, and the window manager
        # lets go of its shortcuts and takes them again. A shortcut pressed in between goes to
        # the focused window instead, so Alt+F4 as a run's first key could be lost. One key
        # before the window manager starts makes the change while no one listens.
        self.xdotool("key", "shift")
        # Where the focus went is what a failed run most often needs to know.
        self._spawn(["openbox", "--debug-focus"], log="openbox")
        # A window mapped before the window manager runs may go unmanaged: it never gets the
        # focus, and keys sent to it go nowhere. The manager is up once it answers for the desktops.
        wait_for(lambda: subprocess.run(["xdotool", "get_num_desktops"], env=self.env, capture_output=True).returncode == 0,
                 timeout=20, what="the window manager")
        # A service the session bus starts on demand gets the bus's environment, not ours: give it
        # the run's display and folders, so that nothing it starts reaches another run's.
        subprocess.run(["dbus-update-activation-environment", *self._desktop_variables], env=self.env, check=True)
        launcher = "/usr/libexec/at-spi-bus-launcher"
        self._spawn([launcher, "--launch-immediately"], log="accessibility-bus")
        # Until the launcher holds its name, asking for the accessibility bus would have the
        # session bus start a second one.
        wait_for(lambda: self._name_has_owner("org.a11y.Bus"), timeout=20, what="the accessibility bus")
        if self.tray:
            # A tinted tray: fully tinted over the (black) root window, so the tint is its colour.
            background = (["--transparent", "true", "--alpha", "0", "--tint", self.tray_tint]
                          if self.tray_tint else ["--transparent", "false"])
            self._spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                         "--height", "24", "--SetDockType", "true"] + background, log="trayer")
        import pyatspi  # after DISPLAY and the accessibility bus exist
        self._pyatspi = pyatspi

    def close(self):
        self.stop_app()
        for process in reversed(self._processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self._processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
        self._processes.clear()
        # The demo home's own mount, where the run had no mount namespace of its own.
        if os.path.ismount(self.home):
            subprocess.run(["umount", "-l", self.home], check=False, stderr=subprocess.DEVNULL)
        shutil.rmtree(self._scratch, ignore_errors=True)

    # -- the home ------------------------------------------------------------------------

    def make_demo_home(self):
        """Builds the demo home (scripts/demo-home) as this run's home folder."""
        subprocess.run([os.path.join(REPO, "scripts", "demo-home"), self.home], check=True,
                       stdout=subprocess.DEVNULL)
        return self.home

    def settings_file(self):
        return os.path.join(self.home, ".config", "Sorvanta", "Sorvanta.conf")

    def write_settings(self, **values):
        path = self.settings_file()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("[General]\n")
            for key, value in values.items():
                f.write(f"{key}={str(value).lower() if isinstance(value, bool) else value}\n")

    # -- the app -------------------------------------------------------------------------

    def app_env(self):
        env = dict(self.env)
        env.update(HOME=self.home, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        return env

    def start_app(self, wait_window=True):
        os.makedirs(self.home, exist_ok=True)
        self.app = self._spawn([self.app_path], env=self.app_env(), log="app")
        if wait_window:
            wait_for(lambda: self.find_app(), timeout=30, what="the app in the accessibility tree")
        return self.app

    def run_second_copy(self, timeout=20):
        """Starts another copy of the app and returns its exit code (it should hand over and end)."""
        result = subprocess.run([self.app_path], env=self.app_env(), timeout=timeout,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        return result.returncode, result.stderr.decode(errors="replace")

    def stop_app(self):
        if self.app and self.app.poll() is None:
            os.killpg(self.app.pid, signal.SIGTERM)
            try:
                self.app.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.app.pid, signal.SIGKILL)
                self.app.wait()
        self.app = None

    def app_running(self):
        return self.app is not None and self.app.poll() is None

    # -- the accessibility tree ------------------------------------------------------------

    def find_app(self):
        desktop = self._pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name.lower() == "sorvanta":
                return child
        return None

    def windows(self):
        app = self.find_app()
        return [app.getChildAtIndex(i) for i in range(app.childCount)] if app else []

    def _walk(self, node, depth=0):
        if node is None or depth > 60:
            return
        yield node
        for i in range(node.childCount):
            yield from self._walk(node.getChildAtIndex(i), depth + 1)

    def query(self, role=None, name=None, within=None, contains=None, showing=True):
        """Every accessible whose role name (e.g. "push button", "label") and name match."""
        found = []
        roots = [within] if within is not None else [self.find_app()]
        for root in roots:
            for node in self._walk(root):
                try:
                    if role is not None and node.getRoleName() != role:
                        continue
                    if name is not None and node.name != name:
                        continue
                    if contains is not None and contains not in (node.name or ""):
                        continue
                    if showing and not node.getState().contains(self._pyatspi.STATE_SHOWING):
                        continue
                    found.append(node)
                except Exception:
                    continue
        return found

    def find(self, role=None, name=None, timeout=20, **kwargs):
        """The first matching accessible, waiting up to `timeout` seconds for it to appear."""
        return wait_for(lambda: (self.query(role, name, **kwargs) or [None])[0], timeout=timeout,
                        what=f"{role or 'any role'} named {name!r}")

    def names(self, role, **kwargs):
        return [node.name for node in self.query(role, **kwargs)]

    def dump(self, within=None):
        """The tree as text, for a failure message."""
        lines = []
        root = within if within is not None else self.find_app()

        def walk(node, depth):
            if node is None or depth > 40:
                return
            try:
                lines.append("  " * depth + f"{node.getRoleName()}: {node.name!r}")
                for i in range(node.childCount):
                    walk(node.getChildAtIndex(i), depth + 1)
            except Exception:
                pass

        walk(root, 0)
        return "\n".join(lines)

    # -- input -----------------------------------------------------------------------------

    def centre(self, node):
        component = node.queryComponent()
        x, y = component.getPosition(self._pyatspi.DESKTOP_COORDS)
        w, h = component.getSize()
        return x + w // 2, y + h // 2

    def click(self, node_or_point, button=1):
        x, y = node_or_point if isinstance(node_or_point, tuple) else self.centre(node_or_point)
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.05)
        self.xdotool("click", str(button))

    def wheel(self, node, down=True, clicks=1):
        """Turns the mouse wheel over the middle of `node`."""
        x, y = self.centre(node)
        self.xdotool("mousemove", str(x), str(y))
        self.xdotool("click", "--repeat", str(clicks), "--delay", "30", "5" if down else "4")

    def _layout(self, list_node):
        """Where the rows a list has built stand: changes whenever the list scrolls."""
        out = []
        for node in self.query(within=list_node, showing=False):
            if node.getRoleName() in ("list item", "heading", "label"):
                out.append((node.name, node.queryComponent().getPosition(self._pyatspi.DESKTOP_COORDS)))
        return out

    def scroll_until(self, list_node, condition, timeout=20.0, what="condition"):
        """Looks through a list with the mouse wheel until `condition()` gives a true value, which
        is returned. A list view builds only the rows near what it shows, so a row further down
        is not in the accessibility tree until the list is scrolled to it. Scrolls down to the end,
        then back up to the top, and so on; an end is where the wheel no longer moves the rows.
        `what` is as for `wait_for`."""
        deadline = time.monotonic() + timeout
        down = True
        last_error = None
        while True:
            try:
                value = condition()
                if value:
                    return value
            except Exception as error:  # rows come and go as the list scrolls
                last_error = error
            if time.monotonic() > deadline:
                what = what() if callable(what) else what
                raise Failure(f"timed out after {timeout:.0f} s scrolling for {what}" +
                              (f" ({last_error})" if last_error else ""))
            before = self._layout(list_node)
            self.wheel(list_node, down=down)
            try:
                wait_for(lambda: self._layout(list_node) != before, timeout=1.0, interval=0.05,
                         what="the list to move")
            except Failure:
                down = not down  # at an end (or nothing to scroll): turn round

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.DEVNULL)

    def window_ids(self, title, on_screen=False):
        # Qt adds the application's name to the title of every window but the one named like it.
        flags = ["--onlyvisible"] if on_screen else []
        result = subprocess.run(["xdotool", "search", *flags, "--name", f"^{title}( — Sorvanta)?$"], env=self.env,
                                capture_output=True, text=True)
        return result.stdout.split()

    def window_id(self, title):
        # The app also holds an unmapped 1×1 helper window under its own name; which of the two a
        # search lists last varies from run to run, so a window on screen is taken first.
        ids = self.window_ids(title, on_screen=True) or self.window_ids(title)
        return ids[-1] if ids else None

    def activate_window(self, title):
        """Gives the window the focus and waits until the app says it has it, so that keys sent
        next reach it. Only a window on screen will do: before the main window is mapped, a
        search by its title finds the app's helper window alone."""
        wid = wait_for(lambda: (self.window_ids(title, on_screen=True) or [None])[-1], what=f"window {title!r} on screen")
        active = self._pyatspi.STATE_ACTIVE

        def focused():
            return any(w.name == title and w.getState().contains(active) for w in self.windows())

        def activated():
            # A window just mapped may be passed over by the window manager: ask again until it
            # has the focus.
            if focused():
                return True
            subprocess.run(["xdotool", "windowactivate", wid], env=self.env, stderr=subprocess.DEVNULL)
            return False

        wait_for(activated, timeout=10, interval=0.3, what=f"window {title!r} to have the focus")
        return wid

    # -- pictures --------------------------------------------------------------------------

    def screenshot(self, name, window_title=None):
        """Saves the screen (or one window) as <shots>/<run>-<name>.png and returns the path."""
        path = os.path.join(self.shots_dir, f"{self.name}-{name}.png")
        target = "root"
        if window_title:
            target = self.window_id(window_title) or "root"
        subprocess.run(["import", "-window", target, path], env=self.env, check=True,
                       stderr=subprocess.DEVNULL)
        return path


def run(main):
    """Runs `main(build_dir)` and exits 0 on success, 1 with the failure on stderr."""
    build_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    try:
        main(build_dir)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
    print("passed")
