#!/usr/bin/env python3
"""Typing throughput on Wayland: characters per second delivered into a terminal under a headless
sway, Tarvolin's keystroke output (its virtual-keyboard back-end) next to `wtype` on the same
text, with the count of wrong or missing characters (edit distance to the text sent).

    bench/wayland/run.py [BUILD_DIR]      (default: build beside this repository's root)

Needs sway, foot and wtype (apt-get install sway foot wtype); builds nothing: build the target
tarvolin_typebench first. As root, sway runs as the user nobody. Prints figures; not a test."""

import os
import pwd
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench", "typing"))
from typedtext import CHARSET, edit_distance, typer_start  # noqa: E402

BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build")
TYPER = os.path.join(BUILD, "bench", "typing", "tarvolin_typebench")
LENGTH = 2000
RUNS = 3
SETTLE = 3.0  # seconds without a new character that end a run




def start_sway(folder):
    runtime = os.path.join(folder, "run")
    os.mkdir(runtime, 0o700)
    os.chmod(folder, 0o755)
    received = os.path.join(folder, "received")
    open(received, "w").close()
    os.chmod(received, 0o666)
    ready = os.path.join(runtime, "ready")
    config = os.path.join(folder, "config")
    with open(config, "w") as f:
        f.write("output HEADLESS-1 resolution 800x600\n"
                f"exec foot sh -c 'stty raw -echo; touch {ready}; exec cat > {received}'\n")
    os.chmod(config, 0o644)
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "XDG_RUNTIME_DIR": runtime,
           "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
    preexec = None
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(runtime, nobody.pw_uid, nobody.pw_gid)

        def preexec():
            os.setgroups([])
            os.setgid(nobody.pw_gid)
            os.setuid(nobody.pw_uid)
    sway = subprocess.Popen(["sway", "-c", config], env=env, preexec_fn=preexec,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 15
    while not os.path.exists(ready):
        if time.monotonic() > deadline or sway.poll() is not None:
            sys.exit("sway with its terminal did not start")
        time.sleep(0.02)
    time.sleep(0.3)
    return sway, os.path.join(runtime, "wayland-1"), received


def run_one(socket, received, text, command, own_start):
    already = os.path.getsize(received)
    expected = len(text.encode("utf-8"))
    env = dict(os.environ, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    start = time.monotonic()
    typer = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, text=True)
    size, last_change, end = already, time.monotonic(), None
    while True:
        current = os.path.getsize(received)
        now = time.monotonic()
        if current != size:
            size, last_change = current, now
        if size - already >= expected:
            end = now
            break
        if now - last_change > SETTLE and typer.poll() is not None:
            end = last_change
            break
        time.sleep(0.001)
    output = typer.communicate()[0]
    if own_start:
        start = typer_start(output, start)
    time.sleep(0.2)
    with open(received, "rb") as f:
        f.seek(already)
        got = f.read().decode("utf-8", errors="replace")
    return len(got) / (end - start), edit_distance(got, text)


def main():
    for tool in ("sway", "foot", "wtype"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install sway foot wtype")
    if not os.path.exists(TYPER):
        sys.exit(f"{TYPER} is missing: cmake --build {BUILD} --target tarvolin_typebench")
    random.seed(7)
    folder = tempfile.mkdtemp(prefix="tarvolin-wlbench-")
    sway, socket, received = start_sway(folder)
    try:
        print(f"{LENGTH} characters per run, {RUNS} runs each, into foot under headless sway")
        for name, make_command, own_start in (
                ("Tarvolin", lambda path, text: [TYPER, path], True),
                ("wtype", lambda path, text: ["wtype", text], False)):
            rates, errors = [], []
            for run in range(RUNS):
                text = "".join(random.choice(CHARSET) for _ in range(LENGTH))
                path = os.path.join(folder, f"text{run}")
                with open(path, "wb") as f:
                    f.write(text.encode("cp1252"))
                rate, wrong = run_one(socket, received, text, make_command(path, text), own_start)
                rates.append(rate)
                errors.append(wrong)
            rates.sort()
            print(f"{name:9s} median {rates[len(rates) // 2]:8.0f} characters/s, "
                  f"wrong or missing per run: {errors}")
    finally:
        sway.terminate()
        sway.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
