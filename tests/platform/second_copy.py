"""Two copies of the program over one player's data folder, started from two logins (two runtime
folders): the first holds the player's files, the second refuses with exit 1 and leaves them as
they were. Before them, a start whose player's folder cannot be made ends with exit 1 and the
game's own box saying so.

second_copy.py GAME WORKDIR"""
import hashlib
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True


def files_of(folder):
    """Every file under the folder with its bytes' digest, the lock file left out."""
    seen = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if name != "instance.lock":
                with open(path, "rb") as f:
                    seen[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return seen


def main():
    game, work = (os.path.abspath(a) for a in sys.argv[1:3])
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    saves = os.path.join(data, "rzqqv", "SAVEDATA")
    os.makedirs(saves)
    # A slot the first copy's player saved before: whatever the second copy does, it stays.
    with open(os.path.join(saves, "SVDATA1A.RZQ"), "wb") as f:
        f.write(bytes(range(256)) * 64)

    def env(login):
        runtime = os.path.join(work, login, "run")
        config = os.path.join(work, login, "config")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        e = {k: v for k, v in os.environ.items() if not k.startswith("RZQQV_")}
        e.update(XDG_DATA_HOME=data, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config, RZQQV_PLATFORM="null")
        return e

    # XDG_DATA_HOME naming a file: the player's folder cannot be made there, whoever runs the test.
    blocker = os.path.join(work, "not-a-folder")
    open(blocker, "wb").close()
    refused = subprocess.run([game], cwd=os.path.dirname(game), env=dict(env("one"), XDG_DATA_HOME=blocker),
                             capture_output=True, timeout=120)
    err = refused.stderr.decode("utf-8", "replace")
    if refused.returncode != 1 or "実行エラー: プレイヤーのデータを置くフォルダを作成できません。" not in err:
        sys.exit("FAIL: a folder that cannot be made ended with %d (%s) instead of the box" % (refused.returncode, err))

    # The first copy idles at the title on its virtual clock for as long as the test needs it.
    first = subprocess.Popen([game], cwd=os.path.dirname(game), env=dict(env("one"), RZQQV_SECONDS="86400"),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        lock = os.path.join(data, "rzqqv", "instance.lock")
        deadline = time.monotonic() + 120
        while not (os.path.exists(lock) and os.path.getsize(lock) > 0):
            if first.poll() is not None:
                sys.exit("FAIL: the first copy ended with %d before it held the lock" % first.returncode)
            if time.monotonic() > deadline:
                sys.exit("FAIL: the first copy took no lock in %s" % lock)
            time.sleep(0.1)
        # The first copy writes its working files as it starts: the folder as it stands once they
        # stood still for a second.
        before, stood = files_of(data), time.monotonic()
        while time.monotonic() - stood < 1.0:
            if time.monotonic() > deadline:
                sys.exit("FAIL: the first copy's files never stood still")
            time.sleep(0.2)
            now = files_of(data)
            if now != before:
                before, stood = now, time.monotonic()
        second = subprocess.run([game], cwd=os.path.dirname(game), env=dict(env("two"), RZQQV_SECONDS="5"),
                                capture_output=True, timeout=120)
        err = second.stderr.decode("utf-8", "replace")
        if second.returncode != 1 or "already runs" not in err:
            sys.exit("FAIL: the second copy ended with %d (%s) instead of refusing" % (second.returncode, err))
        if first.poll() is not None:
            sys.exit("FAIL: the first copy ended with %d when the second started" % first.returncode)
        if files_of(data) != before:
            after = files_of(data)
            sys.exit("FAIL: the second copy changed the player's files: %s" % sorted(set(after.items()) ^ set(before.items())))
    finally:
        first.kill()
        first.wait()
    print("the second copy refused and left the player's files alone")


main()
