#!/usr/bin/env python3
"""Synthesises the game's sound effects, one recipe per effect, into mono WAV files.

  sfx.py list                 the effect paths, one a line
  sfx.py PATH OUT.wav         renders one effect (only rewritten when the sound changed)

Every recipe is a few lines over the small synthesiser below: oscillators with pitch
sweeps, noise, envelopes and one-pole filters. Randomness is seeded per effect, so a
build always makes the same sounds.
"""

import array
import math
import os
import random
import struct
import sys

RATE = 44100
PEAK = 0.89
# Buzzy sounds normalised to their peak would be far louder than the rest.
LOUDEST_RMS = 0.22


# --- the synthesiser ------------------------------------------------------------------

def frames(seconds):
    return max(1, int(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def osc(freq, seconds, shape="sine", to=None, curve=2.0):
    """An oscillator gliding from freq to `to` (exponentially when curve > 1)."""
    n = frames(seconds)
    out = [0.0] * n
    phase = 0.0
    f1 = freq if to is None else to
    for i in range(n):
        t = i / n
        f = freq * (f1 / freq) ** t if curve > 1 and freq > 0 and f1 > 0 else freq + (f1 - freq) * t
        phase += f / RATE
        p = phase - math.floor(phase)
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * p - 1
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out[i] = v
    return out


def noise(seconds, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(frames(seconds))]


def env(x, attack=0.005, decay=None, hold=0.0, release=0.02):
    """Attack, optional hold, then an exponential decay (time constant `decay`) or a
    plain release at the end."""
    n = len(x)
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    r = max(1, int(release * RATE))
    out = [0.0] * n
    for i in range(n):
        if i < a:
            g = i / a
        elif decay is not None and i >= a + h:
            g = math.exp(-(i - a - h) / (decay * RATE))
        else:
            g = 1.0
        if i >= n - r:
            g *= (n - i) / r
        out[i] = x[i] * g
    return out


def lowpass(x, cutoff, to=None):
    """One-pole low-pass; the cutoff may glide to `to`."""
    out = [0.0] * len(x)
    y = 0.0
    n = len(x)
    for i, v in enumerate(x):
        c = cutoff if to is None else cutoff * (to / cutoff) ** (i / n)
        k = 1 - math.exp(-2 * math.pi * c / RATE)
        y += k * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def band(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def gain(x, g):
    return [v * g for v in x]


def mix(*parts):
    """parts: (start seconds, samples) pairs, summed."""
    end = max(frames(start) + len(s) for start, s in parts)
    out = [0.0] * end
    for start, s in parts:
        o = frames(start) if start > 0 else 0
        for i, v in enumerate(s):
            out[o + i] += v
    return out


def vibrato(freq, seconds, depth=0.03, rate=6.0, shape="sine"):
    n = frames(seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        f = freq * (1 + depth * math.sin(2 * math.pi * rate * i / RATE))
        phase += f / RATE
        p = phase - math.floor(phase)
        out[i] = math.sin(2 * math.pi * p) if shape == "sine" else 2 * p - 1
    return out


def bell(freq, seconds, decay=0.35, bright=1.0):
    """A struck metal tone: a few inharmonic partials that die away."""
    parts = []
    for ratio, amp, dmul in ((1.0, 1.0, 1.0), (2.76, 0.45 * bright, 0.6), (5.4, 0.25 * bright, 0.4),
                             (8.93, 0.12 * bright, 0.25)):
        parts.append((0, gain(env(osc(freq * ratio, seconds), 0.001, decay * dmul), amp)))
    return mix(*parts)


def note(name):
    steps = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
    base = steps[name[0]]
    rest = name[1:]
    if rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    key = 12 * (int(rest) + 1) + base
    return 440.0 * 2 ** ((key - 69) / 12)


def chime(names, step, seconds, decay=0.3, shape="sine", level=1.0):
    """Notes struck one after another (an arpeggio of bells or blips)."""
    parts = []
    for i, n in enumerate(names):
        tone = bell(note(n), seconds, decay) if shape == "bell" else \
            env(osc(note(n), seconds, shape), 0.003, decay)
        parts.append((i * step, gain(tone, level)))
    return mix(*parts)


def crackles(seconds, rate, seed, lo=1500, hi=6000, length=0.004):
    """Short random clicks, like frying fat or wood."""
    rnd = random.Random(seed)
    out = [0.0] * frames(seconds)
    count = int(seconds * rate)
    for _ in range(count):
        at = rnd.randrange(len(out))
        burst = env(noise(length, rnd.random()), 0.0005, length / 3)
        amp = rnd.uniform(0.3, 1.0)
        for i, v in enumerate(burst):
            if at + i < len(out):
                out[at + i] += v * amp
    return band(out, lo, hi)


def claps(seconds, per_second, seed, swell=0.3):
    """A crowd clapping: many short bright bursts, thickest in the middle."""
    rnd = random.Random(seed)
    n = frames(seconds)
    out = [0.0] * n
    total = int(seconds * per_second)
    for _ in range(total):
        t = rnd.random()
        # More claps early, fading towards the end.
        t = t ** 1.3
        at = int(t * n)
        burst = env(band(noise(0.012, rnd.random()), 800, 5000), 0.0005, 0.004)
        amp = rnd.uniform(0.4, 1.0) * (1 - t) ** 0.6
        for i, v in enumerate(burst):
            if at + i < n:
                out[at + i] += v * amp
    return env(out, swell * 0.3, None, 0, seconds * 0.4)


# --- the effects ----------------------------------------------------------------------

def click():
    return env(osc(1400, 0.05, "sine", 700), 0.001, 0.012) + silence(0.01)


def rollover():
    return gain(env(osc(2200, 0.035, "triangle", 2600), 0.001, 0.008), 0.5)


def error():
    buzz = lambda: lowpass(env(osc(180, 0.13, "square", 170), 0.004, None, release=0.03), 1800)
    return mix((0, buzz()), (0.17, buzz()))


def location_unlock():
    return mix((0, chime(["c5", "e5", "g5", "c6"], 0.09, 0.7, 0.25, "bell")),
               (0.36, gain(env(highpass(noise(0.5, 7), 5000), 0.01, 0.15), 0.15)))


def click_level_button():
    return env(osc(600, 0.09, "sine", 1000), 0.002, 0.03)


def typing(seed):
    def key():
        return env(band(noise(0.04, seed), 1500 + seed * 300, 6000), 0.0005, 0.008)
    thock = env(osc(300 + seed * 20, 0.03, "sine", 150), 0.001, 0.008)
    return mix((0, key()), (0, gain(thock, 0.5)))


def cheat():
    return chime(["c5", "g5", "c6", "e6", "g6"], 0.05, 0.25, 0.08, "square", 0.35)


def expert():
    return mix((0, chime(["g5", "b5", "d6", "f#6", "g6"], 0.07, 1.0, 0.35, "bell")),
               (0.3, gain(env(highpass(noise(0.7, 3), 6000), 0.02, 0.2), 0.12)))


def goal():
    return chime(["e5", "a5"], 0.14, 0.8, 0.32, "bell")


def whoosh(up):
    base = noise(0.32, 11 if up else 12)
    swept = lowpass(base, 400 if up else 3000, 3000 if up else 400)
    return gain(env(swept, 0.12 if up else 0.02, None, 0, 0.16 if up else 0.25), 2.2)


def panel_appear():
    return mix((0, whoosh(True)), (0.22, gain(click_level_button(), 0.4)))


def panel_disappear():
    return whoosh(False)


def upgrade():
    rise = env(osc(500, 0.45, "triangle", 1500), 0.01, None, 0, 0.1)
    return mix((0, gain(rise, 0.35)), (0.1, chime(["c6", "e6", "g6", "c7"], 0.07, 0.5, 0.2, "bell")))


def door_bell(count):
    parts = [(i * 0.18, bell(note(n), 0.9, 0.4)) for i, n in enumerate(["e6", "c6"][:count])]
    return mix(*parts)


def coffee_work():
    hiss = env(band(noise(1.1, 21), 2000, 9000), 0.05, None, 0, 0.3)
    gurgle = []
    rnd = random.Random(22)
    for i in range(9):
        gurgle.append((0.15 + i * 0.09, gain(env(osc(rnd.uniform(180, 320), 0.06, "sine",
                                                     rnd.uniform(350, 500)), 0.002, 0.02), 0.35)))
    return mix((0, gain(hiss, 0.5)), *gurgle)


def smoothie_work():
    motor = lowpass(osc(110, 1.0, "saw", 150), 1200)
    whirr = band(noise(1.0, 31), 300, 2500)
    return env([a * 0.6 + b * 0.4 for a, b in zip(motor, whirr)], 0.08, None, 0, 0.2)


def yoghurt_work():
    hum = env(lowpass(osc(90, 0.7, "saw", 90), 600), 0.05, None, 0, 0.2)
    squish = env(lowpass(noise(0.3, 41), 900), 0.03, 0.1)
    return mix((0, gain(hum, 0.6)), (0.3, gain(squish, 0.8)))


def jukebox_work():
    coin = mix((0, bell(note("e7"), 0.3, 0.08)), (0.07, bell(note("c7"), 0.3, 0.08)),
               (0.13, bell(note("g6"), 0.3, 0.07)))
    whirr = env(osc(200, 0.5, "triangle", 700), 0.05, None, 0, 0.1)
    return mix((0, gain(coin, 0.7)), (0.25, gain(whirr, 0.3)))


def color_match_bonus():
    return chime(["g5", "c6", "e6", "g6", "c7"], 0.05, 0.5, 0.18, "bell")


def voice(freq, to, seconds, depth=0.04, rate=7.0, bright=1400):
    """A hummed syllable: a buzzy tone through a soft filter."""
    n = frames(seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = (freq + (to - freq) * t) * (1 + depth * math.sin(2 * math.pi * rate * i / RATE))
        phase += f / RATE
        p = phase - math.floor(phase)
        out[i] = 2 * p - 1
    return env(lowpass(lowpass(out, bright), bright * 1.5), 0.02, None, 0, seconds * 0.35)


def people_angry():
    return mix((0, voice(150, 120, 0.28, 0.06, 11)), (0.24, voice(135, 100, 0.32, 0.07, 12)))


def people_happy():
    return mix((0, voice(260, 300, 0.16)), (0.16, voice(330, 420, 0.24)))


def people_drink():
    gulp = lambda f: env(osc(f, 0.09, "sine", f * 0.5), 0.005, 0.03)
    return mix((0, gulp(320)), (0.18, gulp(300)), (0.36, gulp(280)))


def munch(seed, count, gap):
    parts = []
    for i in range(count):
        crunch = env(band(noise(0.07, seed + i), 300, 3000), 0.002, 0.025)
        parts.append((i * gap, crunch))
    return mix(*parts)


def people_eat():
    return munch(51, 3, 0.18)


def people_eat_fast():
    return munch(61, 5, 0.1)


def people_exit_angry():
    return mix((0, voice(170, 110, 0.45, 0.08, 10, 1100)),
               (0.38, gain(env(lowpass(noise(0.15, 71), 400), 0.002, 0.05), 0.9)))


def people_exit_happy():
    return mix((0, voice(300, 340, 0.14)), (0.13, voice(380, 460, 0.2)),
               (0.3, gain(bell(note("a6"), 0.4, 0.15), 0.4)))


def people_menu_down():
    flap = env(band(noise(0.12, 81), 200, 2500), 0.002, 0.03)
    thump = env(osc(140, 0.1, "sine", 80), 0.001, 0.03)
    return mix((0, flap), (0.04, gain(thump, 0.6)))


def people_sit():
    scrape = env(band(noise(0.18, 91), 400, 2000), 0.03, None, 0, 0.08)
    thump = env(osc(120, 0.12, "sine", 70), 0.001, 0.04)
    return mix((0, gain(scrape, 0.6)), (0.16, thump))


def peoples_mood_up():
    swell = []
    for i, n in enumerate(["c5", "e5", "g5", "c6"]):
        swell.append((i * 0.06, gain(env(osc(note(n), 0.7, "triangle"), 0.15, None, 0, 0.35), 0.3)))
    return mix(*swell)


def super_flame():
    roar = env(lowpass(noise(0.9, 101), 300, 2500), 0.03, None, 0, 0.5)
    return mix((0, gain(roar, 1.6)), (0.05, gain(crackles(0.8, 40, 102), 2.0)))


def clink(freq, seed):
    return env(bell(freq, 0.25, 0.06, 1.4), 0.0005, None, 0, 0.05)


def vessa_bring():
    return mix((0, clink(1800, 1)), (0.03, gain(env(lowpass(noise(0.05, 111), 800), 0.001, 0.01), 0.4)))


def vessa_clear():
    return mix((0, clink(1700, 2)), (0.11, clink(2100, 3)))


def vessa_take():
    return env(osc(500, 0.1, "sine", 800), 0.002, 0.03)


def vessa_throw_out():
    thud = env(osc(110, 0.2, "sine", 60), 0.001, 0.06)
    rattle = env(band(noise(0.3, 121), 1500, 6000), 0.005, 0.08)
    return mix((0, thud), (0.03, gain(rattle, 0.5)))


def applause(level_band, combo_band):
    seconds = 0.8 + 0.5 * combo_band + 0.2 * level_band
    density = 25 * combo_band + 15 * level_band
    crowd = claps(seconds, density, 130 + 10 * level_band + combo_band)
    if combo_band == 3:
        cheer = voice(330 + 40 * level_band, 420 + 40 * level_band, seconds * 0.6, 0.05, 6, 2400)
        return mix((0, crowd), (0.1, gain(cheer, 0.25)))
    return crowd


def station_ready(names):
    return chime(names, 0.12, 0.7, 0.3, "bell")


def bubbling(seed, seconds=1.4):
    rnd = random.Random(seed)
    parts = [(0, gain(env(lowpass(noise(seconds, seed), 500), 0.1, None, 0, 0.3), 0.3))]
    for _ in range(int(seconds * 14)):
        f = rnd.uniform(200, 500)
        parts.append((rnd.uniform(0, seconds - 0.08),
                      gain(env(osc(f, 0.05, "sine", f * 1.8), 0.002, 0.015), rnd.uniform(0.2, 0.5))))
    return mix(*parts)


def frying(seed, seconds=1.4, lo=3000):
    hiss = env(band(noise(seconds, seed), lo, 10000), 0.05, None, 0, 0.3)
    return mix((0, gain(hiss, 0.6)), (0, gain(crackles(seconds, 60, seed + 1, 2000, 8000), 1.5)))


def deep_fryer(seed, seconds=1.4):
    roil = env(band(noise(seconds, seed), 500, 4000), 0.05, None, 0, 0.3)
    return mix((0, gain(roil, 0.5)), (0, gain(crackles(seconds, 120, seed + 1, 1500, 6000), 1.6)))


def grill(seed, seconds=1.4):
    sizzle = env(band(noise(seconds, seed), 1500, 7000), 0.05, None, 0, 0.3)
    pops = crackles(seconds, 12, seed + 1, 400, 3000, 0.01)
    return mix((0, gain(sizzle, 0.5)), (0, gain(pops, 1.8)))


def cook_pizza():
    door = env(band(noise(0.15, 141), 300, 2000), 0.005, 0.04)
    whoomp = env(lowpass(noise(0.6, 142), 150, 1200), 0.05, None, 0, 0.35)
    return mix((0, gain(door, 0.6)), (0.12, gain(whoomp, 1.4)))


def mstation_to_bad():
    beep = lambda f: env(osc(f, 0.12, "square", f), 0.003, None, 0, 0.03)
    return mix((0, gain(lowpass(beep(880), 3000), 0.5)), (0.18, gain(lowpass(beep(660), 3000), 0.5)))


def activate_upg_button():
    return gain(env(osc(800, 0.1, "triangle", 1200), 0.002, 0.03), 0.6)


def click_buy_button():
    register = mix((0, env(band(noise(0.08, 151), 1000, 5000), 0.001, 0.02)),
                   (0.08, bell(note("e6"), 0.7, 0.3)), (0.08, gain(bell(note("b6"), 0.7, 0.25), 0.5)))
    return register


def click_upg_button():
    return mix((0, click()), (0.04, gain(bell(note("g6"), 0.3, 0.1), 0.5)))


def _effects():
    e = {
        "audio/sfx/menu/click.ogg": click,
        "audio/sfx/menu/rollover.ogg": rollover,
        "audio/sfx/menu/error.ogg": error,
        "audio/sfx/menu/location_unlock.ogg": location_unlock,
        "audio/sfx/menu/click_level_button.ogg": click_level_button,
        "audio/sfx/game_interface/cheat.ogg": cheat,
        "audio/sfx/game_interface/expert.ogg": expert,
        "audio/sfx/game_interface/goal.ogg": goal,
        "audio/sfx/game_interface/panel_appear.ogg": panel_appear,
        "audio/sfx/game_interface/panel_disappear.ogg": panel_disappear,
        "audio/sfx/game_interface/upgrade.ogg": upgrade,
        "audio/sfx/game/person_appears.ogg": lambda: door_bell(1),
        "audio/sfx/game/2person_appear.ogg": lambda: door_bell(2),
        "audio/sfx/game/coffee_work.ogg": coffee_work,
        "audio/sfx/game/smoothie_work.ogg": smoothie_work,
        "audio/sfx/game/yoghurt_work.ogg": yoghurt_work,
        "audio/sfx/game/jukebox_work.ogg": jukebox_work,
        "audio/sfx/game/color_match_bonus.ogg": color_match_bonus,
        "audio/sfx/game/people_angry.ogg": people_angry,
        "audio/sfx/game/people_happy.ogg": people_happy,
        "audio/sfx/game/people_drink.ogg": people_drink,
        "audio/sfx/game/people_eat.ogg": people_eat,
        "audio/sfx/game/people_eat_fast.ogg": people_eat_fast,
        "audio/sfx/game/people_exit_angry.ogg": people_exit_angry,
        "audio/sfx/game/people_exit_happy.ogg": people_exit_happy,
        "audio/sfx/game/people_menu_down.ogg": people_menu_down,
        "audio/sfx/game/people_sit.ogg": people_sit,
        "audio/sfx/game/peoples_mood_up.ogg": peoples_mood_up,
        "audio/sfx/game/super_flame.ogg": super_flame,
        "audio/sfx/game/vessa_bring.ogg": vessa_bring,
        "audio/sfx/game/vessa_clear.ogg": vessa_clear,
        "audio/sfx/game/vessa_take.ogg": vessa_take,
        "audio/sfx/game/vessa_throw_out.ogg": vessa_throw_out,
        "audio/sfx/game/boiling_pot_station_ready.ogg": lambda: station_ready(["g5", "c6"]),
        "audio/sfx/game/frying_pan_station_ready.ogg": lambda: station_ready(["a5", "d6"]),
        "audio/sfx/game/pizza_station_ready.ogg": lambda: station_ready(["f5", "a5", "c6"]),
        "audio/sfx/game/cook_boiling1.ogg": lambda: bubbling(161),
        "audio/sfx/game/cook_boiling2.ogg": lambda: bubbling(162),
        "audio/sfx/game/cook_deep_fryer1.ogg": lambda: deep_fryer(171),
        "audio/sfx/game/cook_deep_fryer2.ogg": lambda: deep_fryer(173),
        "audio/sfx/game/cook_frying_pan1.ogg": lambda: frying(181),
        "audio/sfx/game/cook_frying_pan2.ogg": lambda: frying(183, lo=2500),
        "audio/sfx/game/cook_grill1.ogg": lambda: grill(191),
        "audio/sfx/game/cook_grill2.ogg": lambda: grill(193),
        "audio/sfx/game/cook_pizza.ogg": cook_pizza,
        "audio/sfx/game/mstation_to_bad.ogg": mstation_to_bad,
        "audio/sfx/shop/activate_upg_button.ogg": activate_upg_button,
        "audio/sfx/shop/click_buy_button.ogg": click_buy_button,
        "audio/sfx/shop/click_upg_button.ogg": click_upg_button,
    }
    for i in range(1, 5):
        e["audio/sfx/menu/sfx_typing_%02d.ogg" % i] = (lambda s: lambda: typing(s))(i)
    for lb in (1, 2, 3):
        for cb in (1, 2, 3):
            e["audio/sfx/game/applause%d%d.ogg" % (lb, cb)] = (lambda a, b: lambda: applause(a, b))(lb, cb)
    return e


EFFECTS = _effects()


def normalise(x):
    peak = max((abs(v) for v in x), default=0.0) or 1.0
    rms = (sum(v * v for v in x) / max(1, len(x))) ** 0.5 or 1.0
    g = min(PEAK / peak, LOUDEST_RMS / rms)
    return [v * g for v in x]


def wav_bytes(samples):
    pcm = array.array("h", (int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    body = pcm.tobytes()
    head = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE"
    head += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    head += b"data" + struct.pack("<I", len(body))
    return head + body


def main(argv):
    if len(argv) == 2 and argv[1] == "list":
        sys.stdout.write("".join(p + "\n" for p in sorted(EFFECTS)))
        return 0
    if len(argv) != 3 or argv[1] not in EFFECTS:
        sys.stderr.write(__doc__)
        return 2
    data = wav_bytes(normalise(EFFECTS[argv[1]]()))
    out = argv[2]
    try:
        with open(out, "rb") as f:
            if f.read() == data:
                return 0
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".tmp", "wb") as f:
        f.write(data)
    os.replace(out + ".tmp", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
