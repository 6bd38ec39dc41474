"""Plays a script on a level headless with the ampere program and says whether it won."""
import json
import os
import shutil
import subprocess
import tempfile

# A run that takes longer than this (real seconds) counts as not won: the report stays bounded.
RUN_TIMEOUT = 60
SEED = 11  # the level tests' seed


def _scratch():
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    return tempfile.mkdtemp(prefix="ampere-level-report-", dir=base)


def play(binary, assets, level, script_text, fps=60):
    """The run's result: {"won": bool, "bonus": int | None, "error": str | None, "timeScale": the
    report's time-scale changes}."""
    work = _scratch()
    try:
        script = os.path.join(work, "script.txt")
        report = os.path.join(work, "report.json")
        with open(script, "w") as f:
            f.write(script_text)
        try:
            done = subprocess.run(
                [binary, "--headless", "--assets", assets, "--data-dir", os.path.join(work, "data"),
                 "--scene", level, "--seed", str(SEED), "--fps", str(fps), "--script", script,
                 "--report", report],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            return {"won": False, "bonus": None, "error": "timed out"}
        if done.returncode != 0 or not os.path.exists(report):
            return {"won": False, "bonus": None, "error": f"exit code {done.returncode}"}
        with open(report) as f:
            r = json.load(f)
        ends = [e["event"] for e in r.get("analytics", []) if e["event"] in ("missionCompleted", "missionFailed")]
        bonus = None
        for t in r.get("texts", []):
            if t["path"] == "Canvas/BonusPanel/Collected" and t["text"].isdigit():
                bonus = int(t["text"])
        return {"won": ends[:1] == ["missionCompleted"], "bonus": bonus, "error": None,
                "timeScale": r.get("timeScale", [])}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def wins_like(result, baseline):
    """Won as the winning script wins: a bonus level (no loss, only a smaller bonus) must collect
    at least the winning script's bonus."""
    if not result["won"]:
        return False
    if baseline.get("bonus") is not None:
        return (result["bonus"] or 0) >= baseline["bonus"]
    return True
