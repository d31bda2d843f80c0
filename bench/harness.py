"""What every benchmark script here shares: logging, running commands, the
median, and a cargo environment that nothing outside the run can redirect."""
import os
import shlex
import statistics
import subprocess
import sys
import time


def log(message):
    print(f"bench: {message}", file=sys.stderr, flush=True)


def run(cmd, cwd=None, env=None, stdout=subprocess.PIPE):
    result = subprocess.run(cmd, cwd=cwd, env=env, stdout=stdout, stderr=subprocess.PIPE,
                            text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr[-4000:])
        raise SystemExit(f"bench: `{shlex.join(map(str, cmd))}` failed ({result.returncode})")
    return result.stdout


def timed(cmd, cwd=None, env=None):
    start = time.perf_counter()
    run(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def median(values):
    return statistics.median(values) if values else float("nan")


def cargo_env(**extra):
    env = dict(os.environ)
    # Nothing outside the benchmark may cache or redirect the builds.
    for name in ("RUSTC_WRAPPER", "RUSTC_WORKSPACE_WRAPPER", "CARGO_TARGET_DIR",
                 "CARGO_BUILD_TARGET_DIR", "CARGO_INCREMENTAL", "CARGO_BUILD_JOBS"):
        env.pop(name, None)
    env["CARGO_NET_OFFLINE"] = "true"
    env["CARGO_TERM_COLOR"] = "never"
    env.update(extra)
    return env
