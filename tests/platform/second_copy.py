"""Two copies of the program over one player's data folder, started from two logins (two runtime
folders): the first holds the player's files, the second refuses with exit 1 and leaves them as
they were; once the first is killed, a later start runs. Only the copy that holds the files
removes the settings temporaries a writer that ended midway left. Before them, a start whose
player's folder cannot be made ends with exit 1 and the game's own box saying so.

With RZQQV_TEST_PRELOAD (the no-lock library, tests/platform/no_locks_shim.c) the game runs as on
a file system that keeps no locks under WORKDIR.

second_copy.py GAME WORKDIR"""
import hashlib
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True


LOCKS = ("instance.lock", "instance.holder")


def files_of(folder):
    """Every file under the folder with its bytes' digest, the lock files left out."""
    seen = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if name not in LOCKS:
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
        # The settings file is the one a window's run uses.
        e.update(XDG_DATA_HOME=data, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config, RZQQV_PLATFORM="null",
                 RZQQV_SOCKETS="host")
        preload = os.environ.get("RZQQV_TEST_PRELOAD")
        if preload:
            e.update(LD_PRELOAD=preload, RZQQV_NO_LOCKS_UNDER=work)
        return e

    # What a settings writer killed midway leaves, in each login's settings folder.
    leftovers = {}
    for login in ("one", "two"):
        folder = os.path.join(work, login, "config", "rzqqv")
        os.makedirs(folder)
        leftovers[login] = os.path.join(folder, "settings.txt.Ab3dE9")
        with open(leftovers[login], "w") as f:
            f.write("Game|Volume=1\n")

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
        locks = [os.path.join(data, "rzqqv", name) for name in LOCKS]
        deadline = time.monotonic() + 120
        while not any(os.path.exists(lock) and os.path.getsize(lock) > 0 for lock in locks):
            if first.poll() is not None:
                sys.exit("FAIL: the first copy ended with %d before it held the lock" % first.returncode)
            if time.monotonic() > deadline:
                sys.exit("FAIL: the first copy took no lock in %s" % locks)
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
        if second.returncode != 1 or "already runs" not in err or "no lock can be taken" in err:
            sys.exit("FAIL: the second copy ended with %d (%s) instead of refusing" % (second.returncode, err))
        if os.path.exists(leftovers["one"]) or not os.path.exists(leftovers["two"]):
            sys.exit("FAIL: the settings temporaries: the holder's %s, the refused copy's %s" %
                     ("kept" if os.path.exists(leftovers["one"]) else "removed",
                      "kept" if os.path.exists(leftovers["two"]) else "removed"))
        if first.poll() is not None:
            sys.exit("FAIL: the first copy ended with %d when the second started" % first.returncode)
        if files_of(data) != before:
            after = files_of(data)
            sys.exit("FAIL: the second copy changed the player's files: %s" % sorted(set(after.items()) ^ set(before.items())))
    finally:
        first.kill()
        first.wait()
    # A copy that was killed keeps the folder no longer.
    later = subprocess.run([game], cwd=os.path.dirname(game), env=dict(env("two"), RZQQV_SECONDS="2"),
                           capture_output=True, timeout=120)
    if later.returncode != 0:
        sys.exit("FAIL: a start after the first copy was killed ended with %d (%s)" %
                 (later.returncode, later.stderr.decode("utf-8", "replace")))
    print("the second copy refused and left the player's files alone; a start after the first ended ran")


main()
