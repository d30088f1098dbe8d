"""A stand-in for the desktop's file manager on the run's session bus: it owns
org.freedesktop.FileManager1 and writes every ShowItems call as one JSON line (the list of URIs)
to a file, so that a run can check what the app asked it to show.

    with RecordingFileManager(session) as manager: ...; manager.calls()
"""

import json
import os
import subprocess
import sys
import tempfile

from gui.driver import wait_for

SERVICE = r'''
import json, sys
from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.FileManager1">
  <method name="ShowItems"><arg type="as" name="URIs" direction="in"/><arg type="s" name="StartupId" direction="in"/></method>
  <method name="ShowFolders"><arg type="as" name="URIs" direction="in"/><arg type="s" name="StartupId" direction="in"/></method>
</interface></node>"""
record = sys.argv[1]

def called(connection, sender, path, interface, method, parameters, invocation):
    uris, _startup = parameters.unpack()
    with open(record, "a") as f:
        f.write(json.dumps({"method": method, "uris": list(uris)}) + "\n")
    invocation.return_value(None)

def owned(connection, name):
    print("ready", flush=True)

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.register_object("/org/freedesktop/FileManager1", Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], called, None, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.FileManager1", Gio.BusNameOwnerFlags.NONE, owned, None)
GLib.MainLoop().run()
'''


class RecordingFileManager:
    def __init__(self, session):
        self._env = session.env
        self._dir = tempfile.mkdtemp(prefix="sorvanta-file-manager-")
        self.record = os.path.join(self._dir, "calls.jsonl")
        self._process = None

    def __enter__(self):
        self._process = subprocess.Popen(["/usr/bin/python3", "-c", SERVICE, self.record], env=self._env,
                                         stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        if self._process.stdout.readline().strip() != "ready":
            self.__exit__()
            raise RuntimeError("the file manager stand-in did not take its name on the bus")
        return self

    def __exit__(self, *exc):
        if self._process and self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=5)
        return False

    def calls(self):
        """Every call so far, oldest first: dicts with "method" and "uris"."""
        if not os.path.exists(self.record):
            return []
        with open(self.record) as f:
            return [json.loads(line) for line in f if line.strip()]

    def wait_for_call(self, timeout=10):
        return wait_for(lambda: self.calls(), timeout=timeout, what="a call to the file manager")
