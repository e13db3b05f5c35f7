#!/usr/bin/python3
"""A measured run (not a test): `moonleaf sync` of about 1,000 events to a
Radicale server started on 127.0.0.1, then the same sync again with nothing
changed. Prints each run's summary line and wall time; the second run must
be one listing request and no writes.

    bench/export/sync_nochange.py --moonleaf build/tools/moonleaf/moonleaf
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "export"))
import caldav_sync_test as T  # noqa: E402
import exporthelp as H  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--moonleaf", required=True)
    parser.add_argument("--birthdays", type=int, default=100, help="lunar birthdays; ten events each")
    args = parser.parse_args()
    moonleaf = os.path.abspath(args.moonleaf)
    with tempfile.TemporaryDirectory() as tmp:
        server = T.Radicale(tmp)
        server.start()
        try:
            url = str(server.new_calendar("bench").url)
            lines = ["[LunarBirth]"]
            for i in range(args.birthdays):
                lines.append("19%02d%02d%02d|人%d|%%d岁生日" % (50 + i % 50, 1 + i % 12, 1 + i % 28, i))
            path = H.write_list(tmp, "\n".join(lines) + "\n")
            pw = os.path.join(tmp, "pw")
            with open(pw, "w") as f:
                f.write(T.PASSWORD + "\n")
            os.chmod(pw, 0o600)
            env = dict(os.environ, MOONLEAF_ROOT=os.path.join(tmp, "root"), XDG_STATE_HOME=os.path.join(tmp, "state"))
            cmd = [moonleaf, "sync", url, "--user", T.USER, "--password-file", pw, "--list", path,
                   "--from", "2026", "--to", "2035"]
            for run in ("first", "no change"):
                start = time.monotonic()
                p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                took = time.monotonic() - start
                print("%-9s %.2f s  exit %d  %s" % (run, took, p.returncode, p.stdout.decode().strip().splitlines()[-1]))
        finally:
            server.stop()


if __name__ == "__main__":
    main()
