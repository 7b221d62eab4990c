#!/usr/bin/env python3
"""Reads the editor's labels through AT-SPI, as a screen reader does.

Usage: accessible_names.py PROBE   (run under an X server, e.g. xvfb-run)

Starts a private session bus and an accessibility bus on it, runs PROBE (the windows whose
labels must be heard), and checks that the tip, the version, the status message and a
node editor's description are read by their texts, and that a new status message reaches the
bus. Exits 77 (skipped) with a message only when no accessibility bus can be started.
"""
import os
import select
import shutil
import subprocess
import sys
import time

SKIP = 77
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


def start_session_bus():
    daemon = shutil.which("dbus-daemon")
    if not daemon:
        skip("dbus-daemon is not installed")
    out = subprocess.run([daemon, "--session", "--fork", "--print-address=1", "--print-pid=1"],
                         capture_output=True, text=True, timeout=20)
    lines = out.stdout.split()
    if out.returncode != 0 or len(lines) < 2:
        skip("cannot start a session bus: " + out.stderr.strip())
    return lines[0], int(lines[1])


def wait_for_accessibility_bus(env, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                           env=env, capture_output=True, text=True, timeout=10)
        if r.returncode == 0 and "unix:" in r.stdout:
            return True
        time.sleep(0.2)
    return False


def read_line(stream, seconds):
    ready, _, _ = select.select([stream], [], [], seconds)
    return stream.readline().strip() if ready else None


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    if node is None or depth > 40:
        return out
    try:
        out.append((node.getRoleName(), node.name or "", node.description or ""))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1, out)
    except Exception:  # an object that went away while being read
        pass
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    probe = sys.argv[1]
    if not os.environ.get("DISPLAY"):
        print("FAILED: no X server (run under xvfb-run)")
        return 1
    if not os.path.exists(LAUNCHER):
        skip(LAUNCHER + " is not installed (at-spi2-core)")

    address, bus_pid = start_session_bus()
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    env = dict(os.environ)
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app = None
    try:
        if not wait_for_accessibility_bus(env):
            skip("the accessibility bus did not start")
        try:
            import pyatspi  # reads the session bus address set above
        except Exception as e:  # pragma: no cover - depends on the machine
            skip("pyatspi cannot be loaded: %s" % e)

        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                       QT_QPA_PLATFORM="xcb")
        app = subprocess.Popen([probe], env=app_env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
        if read_line(app.stdout, 30) != "ready":
            print("FAILED: the probe did not show its windows")
            return 1

        def find_app():
            deadline = time.time() + 20
            while time.time() < deadline:
                desktop = pyatspi.Registry.getDesktop(0)
                for i in range(desktop.childCount):
                    a = desktop.getChildAtIndex(i)
                    if a is not None and a.name == "stradel-accessible-probe":
                        return a
                time.sleep(0.3)
            return None

        accessible = find_app()
        if accessible is None:
            print("FAILED: the probe is not on the accessibility bus")
            return 1

        # A new status message reaches the bus as a name change of the message pane.
        heard = []
        pyatspi.Registry.registerEventListener(
            lambda e: heard.append(e.source.name if e.source else ""),
            "object:property-change:accessible-name")

        failures = []
        objects = walk(accessible)
        names = [name for role, name, _ in objects]
        labels = {name: description for role, name, description in objects if role == "label"}
        expected = {
            "The tip a reader must hear": "Tip",
            "The description a reader must hear": "Description",
            "For Help, press F1": "Status message",
            "4711": "Point index",
        }
        for text, what in expected.items():
            if text not in labels:
                failures.append("the %s is not read as %r" % (what.lower(), text))
        version = [n for n in labels if n and n[0].isdigit() and "." in n]
        if not version:
            failures.append("the version is not read (labels: %r)" % sorted(labels))
        for hidden in ("Tip", "Version", "Status message", "Description", "Index"):
            if hidden in names:
                failures.append("a label is named %r, which hides its text" % hidden)

        app.stdin.write("Section 12 at 3.5 m\n")
        app.stdin.flush()
        if read_line(app.stdout, 10) != "shown Section 12 at 3.5 m":
            failures.append("the probe did not show the status message")
        deadline = time.time() + 10
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while time.time() < deadline and "Section 12 at 3.5 m" not in heard:
            context.iteration(False)
            time.sleep(0.02)
        if "Section 12 at 3.5 m" not in heard:
            failures.append("the new status message did not reach the bus (heard %r)" % heard)
        if "Section 12 at 3.5 m" not in [n for r, n, _ in walk(accessible) if r == "label"]:
            failures.append("the status pane is not read as the new message")

        for f in failures:
            print("FAILED: " + f)
        if not failures:
            print("Every label is read by its text; the status message reached the bus.")
        return 1 if failures else 0
    finally:
        if app is not None:
            try:
                app.stdin.write("quit\n")
                app.stdin.flush()
                app.wait(timeout=10)
            except Exception:
                app.kill()
        launcher.terminate()
        try:
            launcher.wait(timeout=5)
        except subprocess.TimeoutExpired:
            launcher.kill()
        try:
            os.kill(bus_pid, 15)
        except OSError:
            pass


if __name__ == "__main__":
    sys.exit(main())
