#!/usr/bin/python3
"""`moonleaf sync` against a real CalDAV server (Radicale, started here on
127.0.0.1 with a temporary storage folder and an owner-only password file),
read back with an independent client (python3-caldav)."""
import os
import re
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest

import caldav
from icalendar import Calendar

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exporthelp as H  # noqa: E402

MOONLEAF = None
USER, PASSWORD = "alice", "s3cret-Pa55"
YEARS = ["--from", "2025", "--to", "2026"]

LIST_A = (
    "[LunarBirth]\n19800316|妈妈|%d岁生日\n19900415|爸爸|满%d岁\n"
    "[SolarBirth]\n20001001|国庆生|%d岁\n"
    "[Solar]\n00001001|国庆,节;日|b\n"
    "[SolarRemind]\n5|每周|周五扫除\n20260606|倒计|还有%d天\n"
)
# A changed, an added and a deleted record; the festival keeps its name but
# changes its detail (the same recurring event, updated in place).
LIST_B = (
    "[LunarBirth]\n19800316|妈妈|%d岁大寿\n"
    "[SolarBirth]\n20001001|国庆生|%d岁\n19950301|新人|%d岁\n"
    "[Solar]\n00001001|国庆,节;日|changed\n"
    "[SolarRemind]\n5|每周|周五扫除\n20260606|倒计|还有%d天\n"
)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Radicale:
    """A Radicale server on 127.0.0.1 with its own storage and users file."""

    def __init__(self, folder):
        self.folder = folder
        self.port = free_port()
        users = os.path.join(folder, "users")
        with open(users, "w") as f:
            f.write("%s:%s\n" % (USER, PASSWORD))
        os.chmod(users, 0o600)
        self.config = os.path.join(folder, "config")
        with open(self.config, "w") as f:
            f.write("[server]\nhosts = 127.0.0.1:%d\n"
                    "[auth]\ntype = htpasswd\nhtpasswd_filename = %s\nhtpasswd_encryption = plain\n"
                    "[storage]\nfilesystem_folder = %s\n"
                    "[rights]\ntype = owner_only\n[logging]\nlevel = warning\n"
                    % (self.port, users, os.path.join(folder, "collections")))
        self.proc = None
        self.url = "http://127.0.0.1:%d/" % self.port

    def start(self):
        self.log = open(os.path.join(self.folder, "log"), "wb")
        self.proc = subprocess.Popen([sys.executable, "-m", "radicale", "--config", self.config],
                                     stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                with open(self.log.name) as f:
                    raise AssertionError("radicale exited: " + f.read())
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise AssertionError("radicale did not start")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None
        self.log.close()

    def new_calendar(self, cal_id):
        client = caldav.DAVClient(self.url, username=USER, password=PASSWORD)
        return client.principal().make_calendar(cal_id=cal_id, name=cal_id)


def resources(calendar):
    """name -> (uid, summary, raw text) of every resource in the collection."""
    out = {}
    for ev in calendar.events():
        name = str(ev.url).rstrip("/").rsplit("/", 1)[1]
        comp = Calendar.from_ical(ev.data).walk("VEVENT")[0]
        out[name] = (str(comp["UID"]), str(comp.get("SUMMARY")), ev.data)
    return out


def summary_line(out):
    m = re.search(r"^sync: (\d+) events, (\d+) created, (\d+) updated, (\d+) deleted, (\d+) unchanged, "
                  r"(\d+) conflicts, (\d+) errors; (\d+) requests, (\d+) writes$", out, re.M)
    assert m, out
    keys = ("events", "created", "updated", "deleted", "unchanged", "conflicts", "errors", "requests", "writes")
    return dict(zip(keys, map(int, m.groups())))


class CalDavSyncTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.server = Radicale(cls.tmp.name)
        cls.server.start()
        cls.pwfile = os.path.join(cls.tmp.name, "password")
        with open(cls.pwfile, "w") as f:
            f.write(PASSWORD + "\n")
        os.chmod(cls.pwfile, 0o600)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tmp.cleanup()

    def setUp(self):
        self.work = tempfile.mkdtemp(dir=self.tmp.name)
        root = os.path.join(self.work, "root")
        os.makedirs(root)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("MOONLEAF_")}
        self.env.update(MOONLEAF_ROOT=root, XDG_STATE_HOME=os.path.join(self.work, "state"), TZ="Asia/Shanghai")

    def sync(self, url, list_text, extra=(), env=None, password_file=True):
        path = H.write_list(self.work, list_text)
        args = [MOONLEAF, "sync", url, "--user", USER, "--list", path] + YEARS + list(extra)
        if password_file:
            args[5:5] = ["--password-file", self.pwfile]
        p = H.run(args, env=env or self.env, check=False)
        out, err = p.stdout.decode("utf-8"), p.stderr.decode("utf-8")
        self.assertNotIn(PASSWORD, out + err)
        return p.returncode, out, err

    def exported(self, list_text):
        """name -> (uid, summary) of the events `moonleaf ics` gives."""
        path = H.write_list(self.work, list_text, "export.txt")
        data = H.run([MOONLEAF, "ics", "--list", path] + YEARS, env=self.env).stdout
        return {str(e["UID"]) + ".ics": (str(e["UID"]), str(e["SUMMARY"]))
                for e in Calendar.from_ical(data).walk("VEVENT")}

    def test_sync_change_and_resync(self):
        cal = self.server.new_calendar("roundtrip")
        url = str(cal.url)
        rc, out, err = self.sync(url, LIST_A)
        self.assertEqual(rc, 0, out + err)
        want = self.exported(LIST_A)
        first = summary_line(out)
        self.assertEqual(first["created"], len(want))
        self.assertEqual(first["requests"], 1 + len(want))
        held = resources(cal)
        self.assertEqual({k: v[:2] for k, v in held.items()}, want)

        # A resource the user added with another client.
        cal.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                       "UID:foreign-1\r\nDTSTAMP:20250101T000000Z\r\nDTSTART;VALUE=DATE:20250301\r\n"
                       "SUMMARY:not mine\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")

        # Nothing changed: one listing, no writes, every resource as it was.
        rc, out, err = self.sync(url, LIST_A)
        self.assertEqual(rc, 0, out + err)
        s = summary_line(out)
        self.assertEqual((s["requests"], s["writes"], s["unchanged"]), (1, 0, len(want)))
        self.assertEqual({k: v[2] for k, v in resources(cal).items() if k in want},
                         {k: v[2] for k, v in held.items()})

        # Changed, added and deleted records.
        rc, out, err = self.sync(url, LIST_B)
        self.assertEqual(rc, 0, out + err)
        want_b = self.exported(LIST_B)
        s = summary_line(out)
        self.assertGreater(s["created"], 0)
        self.assertGreater(s["deleted"], 0)
        # Details changed: the same resources, updated in place.
        self.assertEqual(s["updated"], 3)
        now = resources(cal)
        foreign = {k: v for k, v in now.items() if v[0] == "foreign-1"}
        self.assertEqual(len(foreign), 1, "the foreign resource survives")
        self.assertEqual({k: v[:2] for k, v in now.items() if k not in foreign}, want_b)
        festival = [k for k, v in held.items() if v[1] == "国庆,节;日"]
        self.assertEqual(len(festival), 1)
        self.assertIn("DESCRIPTION:changed", now[festival[0]][2])
        mum = sorted(k for k, v in held.items() if v[1].endswith("岁生日"))
        self.assertEqual(sorted(now[k][1] for k in mum), ["46岁大寿", "47岁大寿"])

        rc, out, err = self.sync(url, LIST_B)
        self.assertEqual(rc, 0, out + err)
        self.assertEqual(summary_line(out)["writes"], 0)

    def test_server_side_change_is_a_conflict(self):
        cal = self.server.new_calendar("conflict")
        url = str(cal.url)
        rc, out, err = self.sync(url, LIST_A)
        self.assertEqual(rc, 0, out + err)
        # Someone edits two of our events on the server: one that the list
        # will change and one that the list will drop.
        held = resources(cal)
        edited = {}
        for ev in cal.events():
            comp = Calendar.from_ical(ev.data).walk("VEVENT")[0]
            summary = str(comp["SUMMARY"])
            if summary in ("国庆,节;日", "满36岁"):
                ev.data = ev.data.replace("SUMMARY:", "SUMMARY:server ")
                ev.save()
                edited[str(ev.url).rstrip("/").rsplit("/", 1)[1]] = summary
        self.assertEqual(len(edited), 2, held)

        rc, out, err = self.sync(url, LIST_B)
        self.assertEqual(rc, 1, out + err)
        conflicts = re.findall(r"^conflict (\S+) (\d+) ", out, re.M)
        self.assertEqual(sorted(c[0] for c in conflicts), sorted(edited), out)
        now = resources(cal)
        for name in edited:
            self.assertIn("SUMMARY:server ", now[name][2], "not overwritten, not deleted")
        # Everything else was done.
        want_b = self.exported(LIST_B)
        for name, v in want_b.items():
            if name not in edited:
                self.assertEqual(now[name][:2], v)
        # Still in conflict on the next run, and still nothing overwritten.
        rc, out, err = self.sync(url, LIST_B)
        self.assertEqual(rc, 1)
        self.assertEqual(summary_line(out)["writes"], 0)

    def test_stopped_server(self):
        other = Radicale(tempfile.mkdtemp(dir=self.tmp.name))
        other.start()
        try:
            url = str(other.new_calendar("stopped").url)
            rc, out, err = self.sync(url, LIST_A)
            self.assertEqual(rc, 0, out + err)
        finally:
            other.stop()
        state_dir = os.path.join(self.work, "state", "moonleaf", "sync")
        def state():
            out = {}
            for name in os.listdir(state_dir):
                with open(os.path.join(state_dir, name), "rb") as f:
                    out[name] = f.read()
            return out
        before = state()
        rc, out, err = self.sync(url, LIST_B)
        self.assertEqual(rc, 3, out + err)
        self.assertIn("cannot list the collection", err)
        self.assertRegex(err, "(?i)connect")
        self.assertEqual(state(), before)

    def test_password_and_transport_rules(self):
        url = str(self.server.new_calendar("rules").url)
        loose = os.path.join(self.work, "loose")
        with open(loose, "w") as f:
            f.write(PASSWORD + "\n")
        os.chmod(loose, 0o644)
        path = H.write_list(self.work, LIST_A)
        kCases = [
            # (arguments after the list, environment password, exit status, message)
            (["--password-file", loose], None, 2, "readable by you alone"),
            (["--password", PASSWORD], None, 2, "never taken on the command line"),
            ([], None, 2, "--user needs a password"),
        ]
        for extra, env_pw, status, message in kCases:
            with self.subTest(extra=extra[:1]):
                env = dict(self.env)
                p = H.run([MOONLEAF, "sync", url, "--user", USER, "--list", path] + YEARS + extra, env=env, check=False)
                err = p.stderr.decode()
                self.assertEqual(p.returncode, status, err)
                self.assertIn(message, err)
                self.assertNotIn(PASSWORD, err + p.stdout.decode())
        # Plain http to another machine is refused before anything is sent.
        p = H.run([MOONLEAF, "sync", "http://calendar.example.invalid/alice/x/", "--user", USER,
                   "--password-file", self.pwfile, "--list", path] + YEARS, env=self.env, check=False)
        self.assertEqual(p.returncode, 2)
        self.assertIn("--allow-insecure", p.stderr.decode())
        # A password in the URL is refused.
        p = H.run([MOONLEAF, "sync", url.replace("http://", "http://%s:%s@" % (USER, PASSWORD)), "--list", path]
                  + YEARS, env=self.env, check=False)
        self.assertEqual(p.returncode, 2)
        self.assertNotIn(PASSWORD, p.stderr.decode() + p.stdout.decode())
        # The password from the environment works; a wrong one is refused by
        # the server and reported with its status.
        rc, out, err = self.sync(url, LIST_A, env=dict(self.env, MOONLEAF_CALDAV_PASSWORD=PASSWORD),
                                 password_file=False)
        self.assertEqual(rc, 0, out + err)
        rc, out, err = self.sync(url, LIST_A, env=dict(self.env, MOONLEAF_CALDAV_PASSWORD="wrong"),
                                 password_file=False)
        self.assertEqual(rc, 3)
        self.assertIn("401", err)


if __name__ == "__main__":
    H.run_tests(sys.modules[__name__])
