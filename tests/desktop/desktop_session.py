"""The program as a player meets it on a desktop: the SDL window on a virtual X server, played
through real X input (xdotool's pointer and keyboard, text typed as keys), compared at the
script's checkpoints with the headless backend's picture of the same screen from the same script.
A second copy started meanwhile, windowed or headless, must refuse and leave the first running.

desktop_session.py GAME SCRIPT WORKDIR [FONTS [UNTIL]]
FONTS is the X server's folder of core fonts, or "none" (the default) for a server without any;
with UNTIL the script is played only up to that checkpoint and the save is not looked for."""
import concurrent.futures
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

# The source tree stays as it is: no compiled module is left beside the scripts.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play  # noqa: E402

# A step's wait is virtual time in the headless run. The window runs on the host's clock: a step
# waits at least as long, so the program has had the time it had headless, and then until the
# picture stands still, as the program may be slower here (sanitizers, a busy machine); where
# something keeps moving on its own (a caret blinks, the news character walks) at most twice the
# wait and a margin.
MARGIN_MS = 1500
# How long a checkpoint waits for a window that runs behind the script to show its screen.
CHECKPOINT_PATIENCE_MS = 120000
# The headless runs yield the processor to the window: on a loaded machine the run up to the board
# (some twenty seconds of the processor alone) takes many times that. It may take what ctest gives
# the session.
HEADLESS_PATIENCE_S = 850
# How far the headless runs yield: a share of the processor a quarter of the window's or of any
# other program's. `make test` runs the session beside the rest of the build and the other tests;
# at the lowest priority (19, about a seventieth of their share) the runs would wait for them all.
HEADLESS_NICENESS = 6


def headless_pictures(game, root, steps):
    """The headless picture at each checkpoint: the script up to it, played alone. The runs go one
    after another in the background while the window plays (a watched race takes the window its
    minute and a half on the host's clock, the headless run only the machine's time): a checkpoint
    waits for its own picture. Returns the pool, to drop the runs still waiting when the session
    fails early, and the pictures to come by name."""

    def picture(name, upto):
        player = play.Player(root, "headless-" + name)
        shot = os.path.join(root, name + "-headless.png")
        back = os.path.join(root, name + "-back-buffer.png")
        code, err = play.run_headless(game, player, steps[:upto], shot=shot, timeout=HEADLESS_PATIENCE_S,
                                      RZQQV_BACK_SCREENSHOT=back)
        if code != 0:
            raise RuntimeError("the headless run up to %s ended with %d: %s" % (name, code, err))
        presented = play.read_png(shot)
        # The window is compared with the presented picture: the program's own picture behind it
        # must be the same, or something drawn was never presented (or taken away without its
        # area presented again), which a window shows as stale pixels.
        count, box = play.differing_pixels(presented, play.read_png(back))
        if count:
            raise RuntimeError("at %s the presented picture differs from the back buffer (%d pixels in %s; both "
                               "pictures are kept in %s)" % (name, count, box, root))
        os.remove(back)
        return presented

    def yield_to_window():
        # Linux keeps the nice value per thread and a child takes its thread's: the headless runs
        # yield the processor to the window, whose steps wait for its picture to stand still (a
        # starved window stands still too early).
        os.setpriority(os.PRIO_PROCESS, threading.get_native_id(), HEADLESS_NICENESS)

    pool = concurrent.futures.ThreadPoolExecutor(max_workers=1, initializer=yield_to_window)
    pictures = {step[1][0]: pool.submit(picture, step[1][0], i) for i, step in enumerate(steps)
                if step[0] == "checkpoint"}
    return pool, pictures


# The caption of the box a start-up refusal shows, and what the second copy's box says.
REFUSAL_CAPTION = "Hoskavel 5 QV 実行エラー"
REFUSAL_WORDS = "既に起動しています"
# How long a second copy may take to show its box, and its box to show the headless picture.
BOX_PATIENCE_S = 60


def expect_refusal(what, code, err):
    if code != 1 or "already runs" not in err or REFUSAL_WORDS not in err:
        play.fail("a second %s copy ended with %d (%s) instead of refusing with the box's words" % (what, code, err))


def second_copies_refuse(game, player, display, work, answer):
    """A second headless run and a second window over the same player's files both refuse. The
    headless run draws its box's picture; the window's copy must show the same box, found by its
    title in the window tree, and ends when it is answered: with Enter, or by SIGTERM (`answer`).
    Both keep the box's words on stderr."""
    headless_box = os.path.join(work, "refusal-headless.png")
    r = subprocess.run([game], cwd=os.path.dirname(game), capture_output=True, timeout=60,
                       env=player.env(RZQQV_PLATFORM="null", RZQQV_SECONDS="5", RZQQV_BOX_SCREENSHOT=headless_box))
    expect_refusal("headless", r.returncode, r.stderr.decode("utf-8", "replace"))
    expected = play.read_png(headless_box)

    from Xlib import display as xdisplay

    x = xdisplay.Display(display)
    copy = subprocess.Popen([game], cwd=os.path.dirname(game), env=player.env(DISPLAY=display),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        deadline = time.monotonic() + BOX_PATIENCE_S
        box = play.wait_for_window(x, REFUSAL_CAPTION, BOX_PATIENCE_S, ended=lambda: copy.poll() is not None)
        if not box:
            play.fail("a second window copy showed no box titled %s" % REFUSAL_CAPTION)
        window = x.create_resource_object("window", box)
        got = play.rgb_of(play.grab_window(window))
        while got != expected and time.monotonic() < deadline:
            time.sleep(0.2)
            got = play.rgb_of(play.grab_window(window))
        if got != expected:
            play.write_png(os.path.join(work, "refusal-window.png"), *got)
            count, area = play.differing_pixels(got, expected)
            play.fail("the refusal box in the window differs from its headless picture (%d pixels in %s; "
                      "both pictures are kept in %s)" % (count, area, work))
        if answer == "sigterm":
            copy.terminate()
        else:
            subprocess.run(["xdotool", "windowfocus", "--sync", str(box), "key", "Return"],
                           env=dict(os.environ, DISPLAY=display), check=True, timeout=30)
        _, err = copy.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        play.fail("the second window copy did not end when its box was answered (%s)" % answer)
    finally:
        x.close()
        if copy.poll() is None:
            copy.kill()
            copy.wait()
    expect_refusal("window", copy.returncode, err.decode("utf-8", "replace"))
    play.note("second copies: refused, the window's box as drawn headless (answered: %s)" % answer)


def check_fonts(display, font_path):
    """The server offers core fonts, or none but its built-in ones, as the run asks."""
    from Xlib import display as xdisplay

    x = xdisplay.Display(display)
    unicode_fonts = x.list_fonts("-misc-fixed-*-iso10646-1", 1)
    x.close()
    if font_path and not unicode_fonts:
        play.fail("the X server offers no core fonts from %s (xfonts-base; scripts/install-deps.sh)" % font_path)
    if not font_path and unicode_fonts:
        play.fail("the X server meant to have no core fonts offers some")


def main():
    # Stopped from outside (`make test` interrupted, or ended at a failed build): the window and the
    # X server end with the session, through the `finally` below.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit("desktop session: stopped"))
    game, script, work = (os.path.abspath(a) for a in sys.argv[1:4])
    fonts = sys.argv[4] if len(sys.argv) > 4 else "none"
    until = sys.argv[5] if len(sys.argv) > 5 else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    steps = play.read_script(script)
    if until:
        ends = [i for i, step in enumerate(steps) if step[0] == "checkpoint" and step[1][0] == until]
        if not ends:
            play.fail("the script has no checkpoint " + until)
        steps = steps[:ends[0] + 1]
    pool, expected = headless_pictures(game, work, steps)

    # Without core fonts the server is pointed at a folder with none in it.
    font_path = None if fonts == "none" else fonts
    if not font_path:
        os.makedirs(os.path.join(work, "no-fonts"))
    display = play.VirtualDisplay(font_path or os.path.join(work, "no-fonts"))
    check_fonts(display.name, font_path)
    play.map_typed_characters(display.name, steps)
    player = play.Player(work, "desktop")
    log = open(os.path.join(work, "window.log"), "wb")
    proc = subprocess.Popen([game], cwd=os.path.dirname(game), env=player.env(DISPLAY=display.name),
                            stdout=log, stderr=subprocess.STDOUT)
    try:
        window = play.GameWindow(display.name)
        refusal_checked = False
        for number, step in enumerate(steps):
            if proc.poll() is not None:
                play.fail("the window's run ended with %d before the step: %s" % (proc.returncode, step[2]))
            if step[0] == "wait":
                window.settle(step[1], 2 * step[1] + MARGIN_MS, still_ms=300)
            elif step[0] == "checkpoint":
                window.settle(1000, 10000, still_ms=800)
                name, skip = step[1]
                got = window.grab()
                try:
                    headless = expected[name].result()
                except RuntimeError as e:
                    play.fail(str(e))
                count, box = play.differing_pixels(got, headless, skip)
                # A window given little of a loaded machine's time runs behind the script's clock
                # (the race runs frame by frame): it gets a while to reach the screen. A press that
                # never reached the window never brings the screen, and still fails.
                waited = 0
                while count and waited < CHECKPOINT_PATIENCE_MS:
                    time.sleep(0.5)
                    waited += 500
                    got = window.grab()
                    count, box = play.differing_pixels(got, headless, skip)
                play.note("checkpoint %s: %d pixels differ (%d ms after its step)" % (name, count, waited))
                if count:
                    # The later steps would only be played into another screen: stop here.
                    play.write_png(os.path.join(work, name + "-window.png"), *got)
                    play.fail("the window differs from the headless picture at %s (%d pixels in %s; both "
                              "pictures are kept in %s)" % (name, count, box, work))
                if not refusal_checked:
                    # The full session answers with Enter; a short one ends the box from outside.
                    second_copies_refuse(game, player, display.name, work, "sigterm" if until else "return")
                    # The box took the keyboard's focus; without a window manager nobody hands it
                    # back, and a program without the focus takes no input.
                    window.xdotool("windowfocus", "--sync", window.id)
                    refusal_checked = True
            else:
                window.play(step)
            if os.environ.get("RZQQV_DESKTOP_STEPS"):
                play.write_png(os.path.join(work, "step-%03d.png" % number), *window.grab())
        window.settle(1000, 5000)
        # The window's close button ends the program.
        subprocess.run([sys.executable, END_SCRIPT, play.TITLE], env=window.env, check=False)
        code = proc.wait(60)
        if code != 0:
            play.fail("the window's run ended with %d" % code)
        saved = os.path.join(player.data, "rzqqv", "SAVEDATA", "SVDATA1A.RZQ")
        if not until and not os.path.isfile(saved):
            play.fail("the save left no " + saved)
    finally:
        pool.shutdown(wait=False, cancel_futures=True)
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        display.close()
    play.note("desktop session: passed")


END_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "x11_close.py")

if __name__ == "__main__":
    main()
