# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless GNOME (mutter) and KDE (kwin) desktops with our native receiver in front, for the
Wayland benchmarks; the same set-up as tests/wayland/HeadlessDesktop."""

import os
import shutil
import subprocess
import time


class Desktop:
    def __init__(self, kind, layout, build, folder, authorised, stall_ms=0):
        self.folder = folder
        self.procs = []
        runtime = os.path.join(folder, "run")
        os.makedirs(runtime, mode=0o700)
        config = os.path.join(folder, "config")
        apps = os.path.join(folder, "share", "applications")
        os.makedirs(config)
        os.makedirs(apps)
        with open(os.path.join(config, "kxkbrc"), "w") as f:
            f.write(f"[Layout]\nLayoutList={layout}\nUse=true\n")
        for i, program in enumerate(authorised):
            with open(os.path.join(apps, f"bench-{i}.desktop"), "w") as f:
                f.write("[Desktop Entry]\nType=Application\nName=bench\nNoDisplay=true\n"
                        f"Exec={program}\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")
        self.socket = os.path.join(runtime, f"wayland-{kind}")
        self.bus = "unix:path=" + os.path.join(folder, "bus")
        self.env = {"PATH": "/usr/bin:/bin", "HOME": folder, "XDG_RUNTIME_DIR": runtime,
                    "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(folder, "share"),
                    "XDG_DATA_DIRS": os.path.join(folder, "share") + ":/usr/share",
                    "DBUS_SESSION_BUS_ADDRESS": self.bus, "GSETTINGS_BACKEND": "memory",
                    "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen"}
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + self.bus])
        self._wait(os.path.join(folder, "bus"))
        if kind == "gnome":
            # Plain mutter takes its layout from the system's locale service.
            system = "unix:path=" + os.path.join(folder, "system-bus")
            self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + system])
            self._wait(os.path.join(folder, "system-bus"))
            ready = os.path.join(folder, "locale1")
            self._spawn([os.path.join(build, "tests", "wayland", "fake_locale1"), system, layout, ready])
            self._wait(ready)
            self.env["DBUS_SYSTEM_BUS_ADDRESS"] = system
            self._spawn(["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                         "1280x1024", "--wayland-display=" + self.socket])
        else:
            # The installed kwin carries a file capability a container cannot grant; a copy has none.
            kwin = os.path.join(folder, "kwin_wayland")
            shutil.copy("/usr/bin/kwin_wayland", kwin)
            self._spawn([kwin, "--virtual", "--width", "1280", "--height", "1024", "--no-lockscreen",
                         "--socket", self.socket])
        self._wait(self.socket)
        self.received = os.path.join(folder, "received")
        ready = os.path.join(folder, "ready")
        self.receiver = self._spawn([os.path.join(build, "tests", "support", "wayland-receiver",
                                                  "wayland_receiver"), self.received, ready]
                                    + ([str(stall_ms)] if stall_ms else []),
                                    WAYLAND_DISPLAY=self.socket)
        self._wait(ready)
        time.sleep(0.3)

    def _spawn(self, argv, **extra):
        proc = subprocess.Popen(argv, env=dict(self.env, **extra), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.procs.append(proc)
        return proc

    def _wait(self, path):
        deadline = time.monotonic() + 20
        while not os.path.exists(path):
            if time.monotonic() > deadline or self.procs[-1].poll() is not None:
                raise RuntimeError(f"{self.procs[-1].args[0]} did not start")
            time.sleep(0.02)

    def typer_env(self):
        """What a typer needs to find this desktop as the program would."""
        return {"WAYLAND_DISPLAY": self.socket, "DBUS_SESSION_BUS_ADDRESS": self.bus,
                "XDG_SESSION_TYPE": "wayland", "XDG_RUNTIME_DIR": self.env["XDG_RUNTIME_DIR"]}

    def close(self):
        for proc in reversed(self.procs):
            proc.terminate()
            proc.wait()
