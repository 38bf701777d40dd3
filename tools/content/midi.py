#!/usr/bin/env python3
"""Reads a text score and writes a type-0 Standard MIDI file (one track, every channel).

  midi.py SCORE OUT.mid [--tail SECONDS]

A score is a header of settings, voice declarations and voice lines:

  tempo 96              beats per minute (a beat is a quarter note)
  meter 4/4             checked against every bar
  voice keys program=4 channel=0 volume=80 pan=50 velocity=72 gate=0.9 reverb=40
  keys: | f3+a3+c4/2 e3+g3+c4/2 | ...
  bass x4: | f2/4. c3/8 f2/2 |      the line's bars four times over

Notes are a letter, an optional # or b and an octave (c4 is middle C), or a drum name on
channel 10 (kick, snare, hat, ...); "r" is a rest, "+" joins a chord. "/4" is a quarter,
"/8." a dotted eighth, "/8t" an eighth triplet; a note without a length keeps the last
one. A trailing "!" plays louder, "?" softer. "|" closes a bar, and every bar must fill
the meter, which catches most slips in a score.
"""

import re
import struct
import sys
from fractions import Fraction

TICKS = 480                      # per quarter note

NOTE_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}

# General MIDI percussion keys by name.
DRUMS = {
    "kick": 36, "kick2": 35, "rim": 37, "snare": 38, "clap": 39, "snare2": 40,
    "tomlow": 41, "hat": 42, "tommid": 45, "pedalhat": 44, "openhat": 46, "tomhigh": 48,
    "crash": 49, "ride": 51, "tamb": 54, "cowbell": 56, "bongohi": 60, "bongolo": 61,
    "congahi": 63, "congalo": 64, "timbale": 65, "cabasa": 69, "shaker": 70, "whistle": 72,
    "guiro": 74, "clave": 75, "woodhi": 76, "woodlo": 77, "triangle": 81, "triangleo": 80,
}

TOKEN = re.compile(r"^(?P<pitch>[a-z0-9#+]+?)(?:/(?P<len>\d+)(?P<mod>[.t]?))?(?P<acc>[!?]?)$")


class ScoreError(Exception):
    pass


class Voice:
    def __init__(self, name, settings):
        self.name = name
        self.channel = int(settings.get("channel", 0))
        self.program = int(settings.get("program", 0))
        self.volume = int(settings.get("volume", 100))
        self.pan = int(settings.get("pan", 64))
        self.velocity = int(settings.get("velocity", 80))
        self.gate = float(settings.get("gate", 0.9))
        self.reverb = int(settings.get("reverb", 40))
        self.chorus = int(settings.get("chorus", 0))
        self.time = Fraction(0)            # in quarter notes
        self.length = Fraction(1)
        self.notes = []                    # (start, duration, key, velocity)


class Score:
    def __init__(self):
        self.tempo = 120.0
        self.meter = (4, 4)
        self.voices = {}

    @property
    def bar_length(self):
        return Fraction(4 * self.meter[0], self.meter[1])

    def length(self):
        """In quarter notes: the longest voice."""
        return max((v.time for v in self.voices.values()), default=Fraction(0))


def parse_pitch(text, drums, where):
    keys = []
    for part in text.split("+"):
        if drums:
            if part not in DRUMS:
                raise ScoreError("%s: unknown drum %r" % (where, part))
            keys.append(DRUMS[part])
            continue
        m = re.match(r"^([a-g])([#b]?)(-?\d)$", part)
        if not m:
            raise ScoreError("%s: bad note %r" % (where, part))
        step = NOTE_STEPS[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
        keys.append(12 * (int(m.group(3)) + 1) + step)
    return keys


def parse_length(num, mod, where):
    n = int(num)
    if n not in (1, 2, 4, 8, 16, 32):
        raise ScoreError("%s: bad length /%s" % (where, num))
    length = Fraction(4, n)
    if mod == ".":
        length = length * Fraction(3, 2)
    elif mod == "t":
        length = length * Fraction(2, 3)
    return length


def add_bars(score, voice, text, where):
    bar_start = voice.time
    drums = voice.channel == 9
    for token in text.split():
        if token == "|":
            if voice.time != bar_start and voice.time - bar_start != score.bar_length:
                raise ScoreError("%s: a bar of %s beats in voice %s (meter wants %s)" % (
                    where, voice.time - bar_start, voice.name, score.bar_length))
            bar_start = voice.time
            continue
        m = TOKEN.match(token)
        if not m:
            raise ScoreError("%s: cannot read %r" % (where, token))
        if m.group("len"):
            voice.length = parse_length(m.group("len"), m.group("mod"), where)
        velocity = voice.velocity
        if m.group("acc") == "!":
            velocity = min(127, velocity + 22)
        elif m.group("acc") == "?":
            velocity = max(1, velocity - 24)
        if m.group("pitch") != "r":
            for key in parse_pitch(m.group("pitch"), drums, where):
                voice.notes.append((voice.time, voice.length, key, velocity))
        voice.time += voice.length
    if voice.time != bar_start:
        raise ScoreError("%s: voice %s line does not end with |" % (where, voice.name))


def parse(text, source="score"):
    score = Score()
    for number, raw in enumerate(text.splitlines(), 1):
        where = "%s:%d" % (source, number)
        # "#" also writes sharps, so only a "#" after a blank starts a comment.
        line = re.split(r"\s#", " " + raw)[0].strip()
        if not line:
            continue
        if ":" in line:
            head, body = line.split(":", 1)
            head = head.split()
            name = head[0]
            times = 1
            if len(head) > 1:
                m = re.match(r"^x(\d+)$", head[1])
                if not m:
                    raise ScoreError("%s: bad repeat %r" % (where, head[1]))
                times = int(m.group(1))
            if name not in score.voices:
                raise ScoreError("%s: voice %s is not declared" % (where, name))
            for _ in range(times):
                add_bars(score, score.voices[name], body, where)
            continue
        words = line.split()
        if words[0] == "tempo":
            score.tempo = float(words[1])
        elif words[0] == "meter":
            a, b = words[1].split("/")
            score.meter = (int(a), int(b))
        elif words[0] == "voice":
            settings = dict(w.split("=", 1) for w in words[2:])
            score.voices[words[1]] = Voice(words[1], settings)
        elif words[0] in ("title", "loop"):
            pass
        else:
            raise ScoreError("%s: unknown setting %r" % (where, words[0]))
    lengths = {v.name: v.time for v in score.voices.values()}
    if len(set(lengths.values())) > 1:
        raise ScoreError("%s: voices differ in length: %s" % (source, lengths))
    return score


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def to_ticks(quarters):
    return int(round(quarters * TICKS))


def midi_bytes(score, tail_seconds=0.0):
    """One track: set-up events at tick 0, then the notes, then the end of track after the
    tail (so the renderer lets the last notes ring out)."""
    events = []  # (tick, order, bytes); note offs sort before note ons at one tick
    tempo_us = int(round(60_000_000 / score.tempo))
    events.append((0, 0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")))
    num, den = score.meter
    events.append((0, 0, b"\xff\x58\x04" + bytes([num, den.bit_length() - 1, 24, 8])))
    for v in score.voices.values():
        c = v.channel
        if c != 9:
            events.append((0, 1, bytes([0xC0 | c, v.program])))
        events.append((0, 1, bytes([0xB0 | c, 7, v.volume])))
        events.append((0, 1, bytes([0xB0 | c, 10, v.pan])))
        events.append((0, 1, bytes([0xB0 | c, 91, v.reverb])))
        events.append((0, 1, bytes([0xB0 | c, 93, v.chorus])))
        for start, length, key, vel in v.notes:
            on = to_ticks(start)
            off = on + max(1, to_ticks(length * Fraction(v.gate).limit_denominator(100)))
            events.append((on, 3, bytes([0x90 | c, key, vel])))
            events.append((off, 2, bytes([0x80 | c, key, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    end = max(to_ticks(score.length()), events[-1][0])
    end += int(round(tail_seconds * score.tempo / 60 * TICKS))
    track = bytearray()
    now = 0
    for tick, _, data in events:
        track += varlen(tick - now) + data
        now = tick
    track += varlen(end - now) + b"\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS)
    return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    tail = 0.0
    if "--tail" in argv:
        tail = float(argv[argv.index("--tail") + 1])
    with open(argv[1], encoding="utf-8") as f:
        try:
            score = parse(f.read(), argv[1])
        except ScoreError as e:
            sys.stderr.write("midi: %s\n" % e)
            return 1
    with open(argv[2], "wb") as f:
        f.write(midi_bytes(score, tail))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
