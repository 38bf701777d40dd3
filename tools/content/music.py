#!/usr/bin/env python3
"""Renders a score to Ogg Vorbis: score -> MIDI (midi.py) -> FluidSynth -> WAV -> oggenc.

  music.py SCORE OUT.ogg WORKDIR --fluidsynth EXE --soundfont SF2 --oggenc EXE
  music.py list               each score and the file it becomes, one pair a line

A score with "loop on" becomes a seamless loop: the render is cut at the score's exact
length and what rang on past the end is mixed into the beginning, so the last bar flows
into the first. Other scores (the stings) are trimmed after their last sound.
Every track is brought to one loudness so none jumps out when the music changes.
"""

import argparse
import array
import os
import struct
import subprocess
import sys

# The build runs these from the source tree, which it must not write to.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import midi  # noqa: E402

RATE = 44100
TAIL_SECONDS = 3.0
TARGET_RMS = 0.16
PEAK_LIMIT = 0.94
SILENCE = 0.0015
FADE_SECONDS = 0.06

# Score (under scores/) -> the music file the game plays.
TRACKS = {
    "mainmenu.score": "audio/music/mainmenumusic.ogg",
    "vessa_cafe.score": "audio/music/vessa_cafe/vessa_cafe1.ogg",
    "quenby_cafe.score": "audio/music/quenby_cafe/quenby_cafe1.ogg",
    "italian_cafe.score": "audio/music/italian_cafe/italian_cafe1.ogg",
    "japan_cafe.score": "audio/music/japan_cafe/japan_cafe1.ogg",
    "vessa_tv_cafe.score": "audio/music/vessa_tv_cafe/vessa_tv_cafe1.ogg",
    "level_goal.score": "audio/music/stings/level_goal.ogg",
    "level_expert.score": "audio/music/stings/level_expert.ogg",
    "level_bad.score": "audio/music/stings/level_bad.ogg",
}


def read_wav(path):
    """(channels, samples as floats) of a 16-bit or 32-bit float WAV file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit("music: %s is not a WAV file" % path)
    pos = 12
    fmt = None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            if fmt is None:
                break
            kind, channels, _, _, _, bits = fmt
            if kind == 3 and bits == 32:
                samples = array.array("f", body)
            elif kind == 1 and bits == 16:
                samples = array.array("f", (v / 32768.0 for v in array.array("h", body)))
            else:
                raise SystemExit("music: %s has an unknown sample format" % path)
            return channels, samples
        pos += 8 + size + (size & 1)
    raise SystemExit("music: %s has no samples" % path)


def write_wav(path, channels, samples):
    pcm = array.array("h", (int(max(-32767, min(32767, round(v * 32767)))) for v in samples))
    body = pcm.tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, RATE, RATE * channels * 2,
                                    channels * 2, 16)
    header += b"data" + struct.pack("<I", len(body))
    with open(path, "wb") as f:
        f.write(header + body)


def fold_loop(samples, channels, frames):
    """Cuts at the loop length and mixes the overhang into the start."""
    cut = frames * channels
    out = array.array("f", samples[:cut])
    out.extend([0.0] * (cut - len(out)))
    tail = samples[cut:]
    for i in range(min(len(tail), cut)):
        out[i] += tail[i]
    return out


def trim(samples, channels):
    last = len(samples) - 1
    while last > 0 and abs(samples[last]) < SILENCE:
        last -= 1
    end = (last // channels + 1) * channels
    out = samples[:end]
    fade = min(len(out) // channels, int(FADE_SECONDS * RATE))
    for i in range(fade):
        g = i / fade
        for c in range(channels):
            out[len(out) - (i + 1) * channels + c] *= g
    return out


def level(samples):
    if not samples:
        return samples
    peak = max(abs(v) for v in samples) or 1.0
    rms = (sum(v * v for v in samples) / len(samples)) ** 0.5 or 1.0
    gain = min(TARGET_RMS / rms, PEAK_LIMIT / peak)
    return array.array("f", (v * gain for v in samples))


def main(argv):
    if argv[1:] == ["list"]:
        sys.stdout.write("".join("%s %s\n" % kv for kv in TRACKS.items()))
        return 0
    parser = argparse.ArgumentParser(description="Renders a score to Ogg Vorbis.")
    parser.add_argument("score")
    parser.add_argument("out")
    parser.add_argument("work")
    parser.add_argument("--fluidsynth", required=True)
    parser.add_argument("--soundfont", required=True)
    parser.add_argument("--oggenc", required=True)
    a = parser.parse_args(argv[1:])
    opts = {"fluidsynth": a.fluidsynth, "soundfont": a.soundfont, "oggenc": a.oggenc}
    score_path, out_path, work = a.score, a.out, a.work
    os.makedirs(work, exist_ok=True)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    stem = os.path.join(work, os.path.splitext(os.path.basename(score_path))[0])

    with open(score_path, encoding="utf-8") as f:
        text = f.read()
    try:
        score = midi.parse(text, score_path)
    except midi.ScoreError as e:
        sys.stderr.write("music: %s\n" % e)
        return 1
    looping = any(line.split()[:2] == ["loop", "on"] for line in text.splitlines())
    with open(stem + ".mid", "wb") as f:
        f.write(midi.midi_bytes(score, TAIL_SECONDS))

    raw = stem + ".render.wav"
    subprocess.run([opts["fluidsynth"], "-ni", "-q", "-o", "audio.file.format=float",
                    "-F", raw, "-r", str(RATE), opts["soundfont"], stem + ".mid"], check=True)
    channels, samples = read_wav(raw)
    if looping:
        frames = int(round(float(score.length()) * 60.0 / score.tempo * RATE))
        samples = fold_loop(samples, channels, frames)
    else:
        samples = trim(samples, channels)
    final = stem + ".wav"
    write_wav(final, channels, level(samples))
    subprocess.run([opts["oggenc"], "-Q", "-q", "4", "-o", out_path, final], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
