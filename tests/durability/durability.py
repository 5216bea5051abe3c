#!/usr/bin/env python3
"""Kills the game server with SIGKILL under a write-heavy load and checks the database after each
kill: PRAGMA integrity_check, PRAGMA foreign_key_check, and the money identity

    cash = start + prizes + paid payouts - stakes - purchases

for the betting players, with every acknowledged bet present and no refused one. The players only
bet (no entries, no purchases), so prizes and purchases stay zero for them; payouts of bets whose
race the server has since deleted are kept by a trigger this script adds to the database.

Run through tests/durability/durability.sh; not part of the default test run.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

PASSWORD = "durability"


class Load:
    """Bets from several threads; each bet is acknowledged, refused, or left in flight."""

    def __init__(self, url, tokens, rng):
        self.url, self.tokens, self.rng = url, tokens, rng
        self.lock = threading.Lock()
        self.acked = {}     # pid -> sum of acknowledged stakes
        self.inflight = {}  # pid -> stakes sent whose answer never came
        self.refused = 0
        self.stop = threading.Event()

    def post(self, script, tok, timeout=5):
        chc = random.randint(1, 999999999)
        req = urllib.request.Request("%s%s%stok=%s&ver=5.01&pfrm=1&chc=%d"
                                     % (self.url, script, "&" if "?" in script else "?", tok, chc),
                                     data=b"", method="POST")
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return json.loads(r.read().decode() or "{}")

    def worker(self, pid, tok):
        while not self.stop.is_set():
            try:
                race = self.post("get-next-betting-race.php", tok)
            except (OSError, ValueError):
                time.sleep(0.05)
                continue
            rid, n = race.get("r0raceid"), int(race.get("r0horses", "0") or 0)
            if not rid or n < 1:
                time.sleep(0.05)
                continue
            unit = self.rng.choice((10, 20, 50))
            picks = ",".join(str(i) for i in self.rng.sample(range(1, n + 1), min(n, self.rng.randint(1, 3))))
            cost = unit * len(picks.split(","))
            with self.lock:
                self.inflight[pid] = self.inflight.get(pid, 0) + cost
            try:
                a = self.post("make-bet.php?bet=1&r=%s&a=%d&bt=1&s1=%s" % (rid, unit, picks), tok)
            except (OSError, ValueError):
                continue  # stays in flight: the server may or may not have it
            with self.lock:
                self.inflight[pid] -= cost
                if a.get("bet") == "1":
                    self.acked[pid] = self.acked.get(pid, 0) + cost
                else:
                    self.refused += 1


def start(binary, db, port, scale):
    proc = subprocess.Popen([binary, "--port", str(port), "--db", db, "--seed", "5", "--time-scale", str(scale),
                             "--demo-password", PASSWORD], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    deadline = time.time() + 30
    while time.time() < deadline:
        line = proc.stdout.readline()
        if not line:
            raise SystemExit("the server did not start")
        if line.strip().startswith("database:"):
            threading.Thread(target=proc.stdout.read, daemon=True).start()
            return proc
    raise SystemExit("the server did not start in time")


def login(url, user, pw):
    req = urllib.request.Request(url + "login.php?tok=&ver=5.01&pfrm=1&chc=%d" % random.randint(1, 999999999),
                                 data=("un=%s&pw=%s" % (user, pw)).encode(), method="POST")
    with urllib.request.urlopen(req, timeout=10) as r:
        a = json.loads(r.read().decode())
    return a["token"], int(a["pid"])


def check(db, players, start_cash, load):
    con = sqlite3.connect(db)
    problems = []
    ic = con.execute("PRAGMA integrity_check").fetchall()
    if ic != [("ok",)]:
        problems.append("integrity_check: %s" % ic[:5])
    fk = con.execute("PRAGMA foreign_key_check").fetchall()
    if fk:
        problems.append("foreign_key_check: %s" % fk[:5])
    for pid in players:
        cash, prize, wagered = con.execute("SELECT cash, prize, wagered FROM players WHERE id=?", (pid,)).fetchone()
        paid = con.execute("SELECT COALESCE(SUM(payout),0) FROM bets WHERE player_id=? AND settled=2", (pid,)).fetchone()[0]
        paid += con.execute("SELECT COALESCE(SUM(payout),0) FROM durability_paid WHERE player_id=?", (pid,)).fetchone()[0]
        stakes = con.execute("SELECT COALESCE(SUM(cost),0) FROM bets WHERE player_id=?", (pid,)).fetchone()[0]
        stakes += con.execute("SELECT COALESCE(SUM(cost),0) FROM durability_paid WHERE player_id=?", (pid,)).fetchone()[0]
        s0, p0, w0 = start_cash[pid]
        if cash != s0 + (prize - p0) + paid - (wagered - w0):
            problems.append("player %d: cash %d != %d + %d + %d - %d" % (pid, cash, s0, prize - p0, paid, wagered - w0))
        if stakes != wagered - w0:
            problems.append("player %d: bets hold %d of stakes, the player was charged %d" % (pid, stakes, wagered - w0))
        acked = load.acked.get(pid, 0)
        inflight = load.inflight.get(pid, 0)
        if not (acked <= wagered - w0 <= acked + inflight):
            problems.append("player %d: acknowledged %d, in flight %d, stored %d" % (pid, acked, inflight, wagered - w0))
    con.close()
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--rounds", type=int, default=20)
    ap.add_argument("--threads", type=int, default=6)
    ap.add_argument("--time-scale", type=float, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--port", type=int, default=18777)
    ap.add_argument("--keep", action="store_true", help="keep the database folder")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    folder = tempfile.mkdtemp(prefix="qm-durability-")
    db = os.path.join(folder, "world.sqlite")
    url = "http://127.0.0.1:%d/tarrow/" % a.port

    # First start: the world and the demo player; then the ledger trigger, with the server down.
    proc = start(a.server, db, a.port, a.time_scale)
    tok, pid = login(url, "demo", PASSWORD)
    proc.send_signal(signal.SIGTERM)
    proc.wait()
    con = sqlite3.connect(db)
    con.executescript("""
        CREATE TABLE IF NOT EXISTS durability_paid(player_id INTEGER, cost INTEGER, payout INTEGER);
        CREATE TRIGGER IF NOT EXISTS durability_keep BEFORE DELETE ON bets
        BEGIN INSERT INTO durability_paid VALUES(OLD.player_id, OLD.cost, CASE WHEN OLD.settled=2 THEN OLD.payout ELSE 0 END); END;
        UPDATE players SET cash=100000000 WHERE username='demo';
    """)
    con.commit()
    players = [pid]
    start_cash = {p: con.execute("SELECT cash, prize, wagered FROM players WHERE id=?", (p,)).fetchone() for p in players}
    con.close()

    load = None
    survived = 0
    for round_no in range(1, a.rounds + 1):
        proc = start(a.server, db, a.port, a.time_scale)
        tok, _ = login(url, "demo", PASSWORD)
        if load is None:
            load = Load(url, [tok], rng)
        load.stop.clear()
        threads = [threading.Thread(target=load.worker, args=(pid, tok), daemon=True) for _ in range(a.threads)]
        for t in threads:
            t.start()
        time.sleep(rng.uniform(1.0, 4.0))
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        load.stop.set()
        for t in threads:
            t.join(10)
        problems = check(db, players, start_cash, load)
        bets = sum(load.acked.values())
        print("round %d: %s (acknowledged stakes %d, refused %d)" % (round_no, "ok" if not problems else "FAILED", bets,
                                                                     load.refused))
        sys.stdout.flush()
        if problems:
            for p in problems:
                print("  " + p)
            print("database kept in " + folder)
            return 1
        survived += 1
    print("%d kill rounds survived" % survived)
    if not a.keep:
        shutil.rmtree(folder, ignore_errors=True)
    else:
        print("database kept in " + folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
