#!/usr/bin/env python3
"""The running editor as a screen reader sees it, through AT-SPI.

Starts the simulated unit (so that the editor finds MIDI ports and shows no
box at start-up) and the editor, finds the window "VELA Editor v.1.0" on the
accessibility bus and checks every control's role, name and state, that the
combo boxes list their options, that the parameter sliders' names follow
their captions, that About has a name, then quits through the File menu and
checks that GTK printed no critical warning on the way.

    check_accessibility.py <vela-editor> <vela-unit-sim>

Needs a display, a JACK server and a D-Bus session (run-accessibility-check).
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

TITLE = "VELA Editor v.1.0"
SETTING_CAPTIONS = [
    "Horn Slow Speed:", "Horn Fast Speed:", "Bass Slow Speed:", "Bass Fast Speed:", "Horn Ramp Up:",
    "Horn Ramp Down:", "Bass Ramp Up:", "Bass Ramp Down:", "Freq. Mod. Amount:", "Crossover Cutoff:",
    "Horn Resonance:", "Horn Timbre:", "Reverb Length:", "Reverb Tone:", "Reverb Gain:",
]
SETTING_OPTION_COUNTS = [4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 4, 4, 4, 3, 4]
EFFECT_COUNT = 27
# Enabled at start: only CONNECT; the rest wait for a link or a preset.
BUTTONS = {
    "CONNECT": True, "DISCONNECT": False, "Move UP": False, "Move Down": False, "Init Preset": False,
    "Download Preset": False, "Download Bank": False, "Write Preset": False, "Upload Bank": False,
}
# "FX: ANALOG ECHO" (position 16) captions its sliders FEEDBACK, MIX DRY/WET, ECHO TIME.
ECHO_EFFECT = 16
ECHO_NAMES = ["FEEDBACK", "MIX DRY/WET", "ECHO TIME"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def wait_for(what, condition, timeout):
    """Polls condition until it returns something true, at most timeout seconds."""
    until = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except Exception:  # an object that went away while looked at
            result = None
        if result:
            return result
        if time.monotonic() > until:
            check(False, "Timed out waiting for %s (%.0f s)" % (what, timeout))
            return None
        time.sleep(0.1)


def children(obj):
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield child


def descendants(obj, into=lambda o: True):
    for child in children(obj):
        yield child
        if into(child):
            yield from descendants(child, into)


def role(obj):
    return obj.getRole()


def sensitive(obj):
    return obj.getState().contains(pyatspi.STATE_SENSITIVE)


def find_frame(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for window in children(app):
            if window.name == TITLE and role(window) == pyatspi.ROLE_FRAME:
                return app, window
    return None


def choose_menu_item(item):
    """Opens the item's menu, as a user does, then activates the item: GTK
    activates an item of a menu never shown with a grab on a window that does
    not exist yet, and complains."""
    menu = item.parent
    menu.queryAction().doAction(0)
    wait_for("the menu '%s' to open" % menu.name,
             lambda: item.getState().contains(pyatspi.STATE_SHOWING), 5)
    item.queryAction().doAction(0)


def outside_combos(obj):
    return role(obj) != pyatspi.ROLE_COMBO_BOX


def main():
    editor, unit_sim = sys.argv[1], sys.argv[2]
    status = run(editor, unit_sim)
    print("%d failure(s)" % len(failures))
    return 1 if failures or status else 0


def run(editor, unit_sim):
    work = tempfile.mkdtemp(prefix="vela-a11y-")
    ready = os.path.join(work, "unit.ready")
    unit = subprocess.Popen([unit_sim, "--api", "jack", "--name", "A11yUnit%d" % os.getpid(), "--ready", ready],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    env.pop("NO_AT_BRIDGE", None)
    stderr_path = os.path.join(work, "editor.stderr")
    program = None
    try:
        if not wait_for("the simulated unit's ports", lambda: os.path.exists(ready), 10):
            return 1
        # As on a desktop, the accessibility bus runs before any application
        # starts: GTK started while the bus launcher was still coming up
        # (asked for by the first call of this script) failed to open the
        # display now and then.
        if not wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0).childCount >= 0, 10):
            return 1
        with open(stderr_path, "w") as stderr:
            program = subprocess.Popen([editor], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        found = wait_for("the window '%s' on the accessibility bus" % TITLE, lambda: find_frame(program.pid), 20)
        if not found:
            program.kill()
            with open(stderr_path) as stderr:
                print("editor's stderr:\n" + stderr.read())
            return 1
        app, frame = found
        # The window's controls are on the bus once it is shown.
        wait_for("the controls", lambda: sum(1 for o in descendants(frame, outside_combos)
                                             if role(o) == pyatspi.ROLE_SLIDER) == 5, 10)
        for window in children(app):
            check(role(window) not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG),
                  "no box at start-up, got '%s'" % window.name)

        controls = list(descendants(frame, outside_combos))

        combos = [o for o in controls if role(o) == pyatspi.ROLE_COMBO_BOX]
        check(len(combos) == 16, "16 combo boxes, got %d" % len(combos))
        check([c.name for c in combos] == ["Effect Select:"] + SETTING_CAPTIONS,
              "combo box names: %s" % [c.name for c in combos])
        for combo, count in zip(combos, [EFFECT_COUNT] + SETTING_OPTION_COUNTS):
            items = [o for o in descendants(combo) if role(o) == pyatspi.ROLE_MENU_ITEM]
            check(len(items) == count, "%s lists %d options, got %d" % (combo.name, count, len(items)))
            check(all(i.name.strip() for i in items), "%s: every option has its text" % combo.name)
            check(sensitive(combo), "%s enabled" % combo.name)

        sliders = [o for o in controls if role(o) == pyatspi.ROLE_SLIDER]
        check([s.name for s in sliders] == ["GAIN", "LEVEL", "PARAM 1", "PARAM 2", "PARAM 3"],
              "slider names: %s" % [s.name for s in sliders])
        for slider in sliders:
            check(sensitive(slider), "%s enabled" % slider.name)
            value = slider.queryValue()
            check(value.minimumValue == 0 and value.maximumValue == 127 and value.currentValue == 50,
                  "%s: 0..127 at 50" % slider.name)

        boxes = [o for o in controls if role(o) == pyatspi.ROLE_CHECK_BOX]
        check([b.name for b in boxes] == ["Bypass", "Overdrive"], "check boxes: %s" % [b.name for b in boxes])
        for box in boxes:
            check(sensitive(box) and not box.getState().contains(pyatspi.STATE_CHECKED),
                  "%s enabled and clear" % box.name)

        lists = [o for o in controls if o.name == "Presets"]
        check(len(lists) == 1 and role(lists[0]) in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE,
                                                     pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TREE),
              "one list 'Presets', got %s" % [(o.getRoleName(), o.name) for o in lists])

        texts = [o for o in controls if role(o) == pyatspi.ROLE_TEXT]
        check([t.name for t in texts] == ["Preset Name"], "text fields: %s" % [t.name for t in texts])
        if texts:
            check(texts[0].getState().contains(pyatspi.STATE_EDITABLE), "Preset Name editable")

        buttons = {o.name: o for o in controls if role(o) == pyatspi.ROLE_PUSH_BUTTON}
        for name, enabled in BUTTONS.items():
            if check(name in buttons, "push button '%s'" % name):
                check(sensitive(buttons[name]) == enabled,
                      "'%s' %s at start" % (name, "enabled" if enabled else "disabled"))

        # Choosing an effect recaptions the parameter sliders; their names follow.
        if combos:
            combos[0].querySelection().selectChild(ECHO_EFFECT)
            wait_for("the sliders named %s" % ECHO_NAMES,
                     lambda: [s.name for s in sliders[2:]] == ECHO_NAMES, 5)
            labels = [o.name.strip() for o in controls if role(o) == pyatspi.ROLE_LABEL]
            for name in ECHO_NAMES:
                check(name in labels, "caption '%s' shown beside its slider" % name)

        items = {o.name: o for o in descendants(frame) if role(o) == pyatspi.ROLE_MENU_ITEM}
        if check("About" in items, "menu item About"):
            choose_menu_item(items["About"])
            about = wait_for("the about box on the bus", lambda: [
                w for w in children(app) if w.name == "About " + TITLE], 5)
            if about:
                check(about[0].description == "About " + TITLE, "about box described")
        if check("Quit" in items, "menu item Quit"):
            choose_menu_item(items["Quit"])
            wait_for("the editor to quit", lambda: program.poll() is not None, 15)
            check(program.poll() == 0, "the editor exits with 0, got %s" % program.poll())
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        unit.terminate()
        unit.wait()

    with open(stderr_path) as stderr:
        errors = stderr.read()
    criticals = [line for line in errors.splitlines() if "CRITICAL" in line]
    check(not criticals, "no GTK critical warning from start-up to quit: %s" % criticals)
    if errors.strip():
        print("editor's stderr:\n" + errors)
    return 0


if __name__ == "__main__":
    sys.exit(main())
