#!/usr/bin/env python3
"""The game server under an external load generator (wrk), over loopback only.

Run through bench/server-load.sh, which documents the options. Every server is started on a
fresh database in a temporary folder and stopped at the end; loops are bounded by time.
"""
import argparse
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

DEMO_PW = "bench"
# Every request carries a "chc" of its own, as a client's do (one thread's numbers never meet
# another's); a repeated "chc" would make the server replay the first answer instead.
LUA = r"""
local path = "%(path)s"
local body = "%(body)s"
local threads = 0
function setup(thread)
  thread:set("tid", threads)
  threads = threads + 1
end
local sent = 0
request = function()
  sent = sent + 1
  return wrk.format("POST", path .. "&chc=" .. (%(seed)d * 1000 + tid) .. "x" .. sent,
    {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
done = function(summary, latency, requests)
  io.write(string.format("RESULT %%.1f %%.3f %%.3f %%.3f %%d %%d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(95) / 1000, latency:percentile(99) / 1000,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout,
    summary.errors.status))
end
"""


class Server:
    def __init__(self, binary, port, time_scale=1.0, extra=()):
        self.dir = tempfile.mkdtemp(prefix="qm-load-")
        self.port = port
        args = [binary, "--port", str(port), "--db", os.path.join(self.dir, "world.sqlite"),
                "--demo-password", DEMO_PW, "--seed", "7", "--time-scale", str(time_scale), *extra]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.proc.stdout.readline()
            if not line:
                break
            if line.strip().startswith("database:"):
                break
        threading.Thread(target=self.proc.stdout.read, daemon=True).start()
        self.url = "http://127.0.0.1:%d/tarrow/" % port

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def status(self, key):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1]) // 1024  # MB
        return 0

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            parts = f.read().rsplit(")", 1)[1].split()
        return (int(parts[11]) + int(parts[12])) / os.sysconf("SC_CLK_TCK")

    def post(self, script, form="", tok="", timeout=10):
        url = self.url + script + "?tok=" + tok + "&ver=5.01&pfrm=1&chc=%d" % (int(time.time() * 1e6) % 999999999)
        req = urllib.request.Request(url, data=form.encode(), method="POST")
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.read().decode()

    def token(self):
        return json.loads(self.post("login.php", "un=demo&pw=" + DEMO_PW))["token"]


def wrk(port, path, connections, seconds, body="", threads=None):
    threads = threads or min(connections, 8)
    with tempfile.NamedTemporaryFile("w", suffix=".lua", delete=False) as f:
        f.write(LUA % {"path": path, "body": body, "seed": int(time.time()) % 100000})
        script = f.name
    try:
        out = subprocess.run(["wrk", "-t%d" % threads, "-c%d" % connections, "-d%ds" % seconds, "--timeout", "10s",
                              "-s", script, "http://127.0.0.1:%d" % port],
                             capture_output=True, text=True, timeout=seconds + 60).stdout
    finally:
        os.unlink(script)
    m = re.search(r"RESULT (\S+) (\S+) (\S+) (\S+) (\d+) (\d+)", out)
    if not m:
        return {"rps": 0, "p50": 0, "p95": 0, "p99": 0, "errors": -1}
    return {"rps": float(m[1]), "p50": float(m[2]), "p95": float(m[3]), "p99": float(m[4]),
            "errors": int(m[5]) + int(m[6])}


def wait_for_field(srv, tok, limit=240):
    """Until the player's next race has its field drawn (half of every cycle)."""
    deadline = time.time() + limit
    while time.time() < deadline:
        if '"h0id"' in srv.post("get-next-race.php", tok=tok):
            return True
        time.sleep(0.5)
    return False


def field_seconds_left(srv, tok):
    a = json.loads(srv.post("get-next-race.php", tok=tok))
    return int(a.get("timetorace", "0") or 0)


class SignIns(threading.Thread):
    """Correct sign-ins at a steady rate on their own connection."""

    def __init__(self, srv, per_second):
        super().__init__(daemon=True)
        self.srv, self.gap, self.stop_flag, self.count = srv, 1.0 / per_second, threading.Event(), 0

    def run(self):
        while not self.stop_flag.wait(self.gap):
            try:
                self.srv.token()
                self.count += 1
            except OSError:
                pass


class Flood(threading.Thread):
    """One wrong-password loop, as fast as the server answers."""

    def __init__(self, srv, seconds):
        super().__init__(daemon=True)
        self.srv, self.until, self.count = srv, time.time() + seconds, 0

    def run(self):
        while time.time() < self.until:
            try:
                self.srv.post("login.php", "un=demo&pw=wrong%d" % self.count)
            except OSError:
                pass
            self.count += 1


def next_race_table(binary, port, seconds, label):
    rows = []
    srv = Server(binary, port)
    try:
        tok = srv.token()
        path = "/tarrow/get-next-race.php?tok=%s&ver=5.01&pfrm=1" % tok
        for conns in (8, 64, 256):
            if not wait_for_field(srv, tok):
                rows.append((label, conns, None))
                continue
            if field_seconds_left(srv, tok) < seconds + 2:
                time.sleep(field_seconds_left(srv, tok) + 1)
                wait_for_field(srv, tok)
            signins = SignIns(srv, 1.75)
            signins.start()
            r = wrk(port, path, conns, seconds)
            signins.stop_flag.set()
            signins.join()
            r["signins"] = signins.count
            rows.append((label, conns, r))
    finally:
        srv.stop()
    return rows


def bare_throughput(binary, port, seconds, threads):
    proc = subprocess.Popen([binary, str(port), str(threads)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    proc.stdout.readline()
    try:
        return {c: wrk(port, "/tarrow/get-next-race.php?tok=x&ver=5.01&pfrm=1", c, seconds) for c in (8, 64, 256)}
    finally:
        proc.terminate()
        proc.wait()


def big_post(binary, port, megabytes):
    srv = Server(binary, port)
    try:
        time.sleep(0.5)
        before = srv.status("VmRSS")
        s = socket.create_connection(("127.0.0.1", port))
        total = megabytes * 1024 * 1024
        s.sendall(("POST /tarrow/get-my-details.php?tok=&ver=5.01&pfrm=1 HTTP/1.1\r\nHost: x\r\n"
                   "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n" % total).encode())
        chunk = b"a" * (1024 * 1024)
        sent, peak = 0, before
        s.settimeout(20)
        try:
            while sent < total:
                s.sendall(chunk)
                sent += len(chunk)
                if sent % (32 * len(chunk)) == 0:
                    peak = max(peak, srv.status("VmRSS"))
        except OSError:
            pass  # refused early: the server closed
        try:
            answer = s.recv(200).decode(errors="replace").split("\r\n")[0]
        except OSError:
            answer = "(no answer)"
        s.close()
        time.sleep(3)
        return {"sent_mb": sent // (1024 * 1024), "answer": answer, "rss_before": before,
                "peak": max(peak, srv.status("VmHWM")), "after": srv.status("VmRSS")}
    finally:
        srv.stop()


def idle_connections(binary, port, count, seconds):
    srv = Server(binary, port)
    socks = []
    try:
        tok = srv.token()
        path = "/tarrow/get-my-details.php?tok=%s&ver=5.01&pfrm=1" % tok
        plain = wrk(port, path, 64, seconds)
        for i in range(count):
            try:
                s = socket.create_connection(("127.0.0.1", port), timeout=5)
                if i % 2:
                    s.sendall(b"POST /tarrow/get-my-details.php HTTP/1.1\r\nHost: x\r\n")  # half-sent
                socks.append(s)
            except OSError:
                break
        time.sleep(1)
        loaded = wrk(port, path, 64, seconds)
        cpu0 = srv.cpu_seconds()
        time.sleep(2)
        idle_cpu = (srv.cpu_seconds() - cpu0) / 2 * 100
        return {"opened": len(socks), "plain": plain, "loaded": loaded, "idle_cpu_pct": idle_cpu}
    finally:
        for s in socks:
            s.close()
        srv.stop()


def password_flood(binary, port, seconds):
    srv = Server(binary, port)
    try:
        tok = srv.token()
        path = "/tarrow/get-my-details.php?tok=%s&ver=5.01&pfrm=1" % tok
        plain = wrk(port, path, 8, seconds)
        floods = [Flood(srv, seconds + 1) for _ in range(4)]
        for f in floods:
            f.start()
        time.sleep(0.5)
        flooded = wrk(port, path, 8, seconds)
        for f in floods:
            f.join()
        return {"plain": plain, "flooded": flooded, "attempts": sum(f.count for f in floods)}
    finally:
        srv.stop()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--baseline", help="an older quellmare-server to measure in the same run")
    ap.add_argument("--bare", help="quellmare-bare-responder")
    ap.add_argument("--seconds", type=int, default=8)
    ap.add_argument("--idle", type=int, default=7000)
    ap.add_argument("--post-mb", type=int, default=500)
    ap.add_argument("--only", default="all", help="comma list: table,post,idle,flood")
    a = ap.parse_args()
    only = set(a.only.split(","))
    servers = [("before", a.baseline)] if a.baseline else []
    servers.append(("after", a.server))
    port = 18300

    def want(k):
        return "all" in only or k in only

    if want("table"):
        # The server's own thread count (up to 4) and Qt HttpServer's plain single thread.
        threads = min(4, max(1, (os.cpu_count() or 2) // 2))
        bare = bare_throughput(a.bare, port, a.seconds, threads) if a.bare else {}
        bare1 = bare_throughput(a.bare, port + 1, a.seconds, 1) if a.bare else {}
        port += 2
        print("\n## get-next-race, drawn field, 1.75 sign-ins/s mixed in (%d s per row)" % a.seconds)
        print("| server | conns | req/s | p50 ms | p95 ms | p99 ms | %% of bare (%d threads) | %% of bare (1 thread) | errors |"
              % threads)
        print("|---|---|---|---|---|---|---|---|---|")
        for name, table in (("bare Qt HttpServer, %d threads" % threads, bare), ("bare Qt HttpServer, 1 thread", bare1)):
            for c, r in sorted(table.items()):
                print("| %s | %d | %.0f | %.2f | %.2f | %.2f | | | %d |"
                      % (name, c, r["rps"], r["p50"], r["p95"], r["p99"], r["errors"]))
        for label, binary in servers:
            for _, conns, r in next_race_table(binary, port, a.seconds, label):
                port += 1
                if r is None:
                    print("| %s | %d | no drawn field | | | | | | |" % (label, conns))
                    continue
                share = 100 * r["rps"] / bare[conns]["rps"] if conns in bare and bare[conns]["rps"] else 0
                share1 = 100 * r["rps"] / bare1[conns]["rps"] if conns in bare1 and bare1[conns]["rps"] else 0
                print("| %s | %d | %.0f | %.2f | %.2f | %.2f | %.0f | %.0f | %d |"
                      % (label, conns, r["rps"], r["p50"], r["p95"], r["p99"], share, share1, r["errors"]))
            port += 1
        sys.stdout.flush()
    if want("post"):
        print("\n## one %d MB POST (memory of the server process, MB)" % a.post_mb)
        print("| server | sent MB | answer | RSS before | peak | RSS after |")
        print("|---|---|---|---|---|---|")
        for label, binary in servers:
            r = big_post(binary, port, a.post_mb)
            port += 1
            print("| %s | %d | %s | %d | %d | %d |" % (label, r["sent_mb"], r["answer"], r["rss_before"], r["peak"], r["after"]))
        sys.stdout.flush()
    if want("idle"):
        print("\n## get-my-details at 64 connections with %d idle or half-sent connections open" % a.idle)
        print("| server | opened | req/s without | req/s with | p99 ms with | CPU while idle % |")
        print("|---|---|---|---|---|---|")
        for label, binary in servers:
            r = idle_connections(binary, port, a.idle, a.seconds)
            port += 1
            print("| %s | %d | %.0f | %.0f | %.2f | %.1f |" % (label, r["opened"], r["plain"]["rps"], r["loaded"]["rps"],
                                                             r["loaded"]["p99"], r["idle_cpu_pct"]))
        sys.stdout.flush()
    if want("flood"):
        print("\n## others' get-my-details at 8 connections during four wrong-password loops")
        print("| server | req/s alone | req/s during flood | p99 ms during | wrong attempts answered |")
        print("|---|---|---|---|---|")
        for label, binary in servers:
            r = password_flood(binary, port, a.seconds)
            port += 1
            print("| %s | %.0f | %.0f | %.2f | %d |" % (label, r["plain"]["rps"], r["flooded"]["rps"], r["flooded"]["p99"],
                                                       r["attempts"]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
