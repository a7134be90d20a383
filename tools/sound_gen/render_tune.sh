#!/usr/bin/env bash
# Renders the start-up tune (ZUVIZ.mid, written by orbillo-sound-gen) once into ZUVIZ.ogg, the
# recording the game plays, so that no synthesiser or soundfont is needed where the game runs.
# A developer tool: run it after the MIDI file changes and commit what it writes.
#   usage: tools/sound_gen/render_tune.sh [SOUNDS_FOLDER]     (default: assets/sounds)
#
# How the committed ZUVIZ.ogg was made, so anyone can make it again byte for byte:
#   synthesiser  FluidSynth 2.3.1 (Debian 12 package fluidsynth), its reverb and chorus at their
#                defaults, as a General MIDI device plays the file
#   soundfont    FluidR3_GM.sf2 from Debian's fluid-soundfont-gm 3.1-5.3 (MIT licence, Frank
#                Wen), sha256 below
#   gain         1.5: the loudest peak of the first nine seconds at -3 dBFS, the peak of the
#                loudest effect (CONGR.wav), so the tune is as loud as the effects and never clips
#   rate         44100 Hz stereo, the rate the game opens its audio device at: nothing is
#                resampled as it plays
#   length       the first 9.000 s, where the game's Music timer closes the tune, in its held
#                final chord; the last 50 ms fade, so the close is a cut and not a click
#   encoder      oggenc 1.4.2 (vorbis-tools), quality 2, stream serial 1 (fixed, so the bytes
#                repeat), rendered as 32-bit float and cut without dither
set -euo pipefail

sounds=${1:-$(cd "$(dirname "$0")/../../assets/sounds" && pwd)}
sound_font=/usr/share/sounds/sf2/FluidR3_GM.sf2
sound_font_sha256=74594e8f4250680adf590507a306655a299935343583256f3b722c48a1bc1cb0
gain=1.5
rate=44100
seconds=9
fade=0.05
quality=2

for tool in fluidsynth sox oggenc; do
    command -v "$tool" >/dev/null || {
        echo "render_tune: needs $tool (apt-get install fluidsynth fluid-soundfont-gm sox vorbis-tools)" >&2
        exit 2
    }
done
[ -r "$sound_font" ] || { echo "render_tune: needs $sound_font (fluid-soundfont-gm)" >&2; exit 2; }
if [ "$(sha256sum <"$sound_font" | cut -d' ' -f1)" != "$sound_font_sha256" ]; then
    echo "render_tune: $sound_font is not the soundfont the tune was rendered with" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-tune.XXXXXX")
trap 'rm -rf "$work"' EXIT

fluidsynth -n -i -q -T wav -O float -r "$rate" -g "$gain" -F "$work/whole.wav" \
    "$sound_font" "$sounds/ZUVIZ.mid" >/dev/null
sox -V1 -D "$work/whole.wav" -b 16 "$work/cut.wav" trim 0 "$seconds" fade t 0 "$seconds" "$fade"
oggenc -Q -q "$quality" -s 1 -o "$work/ZUVIZ.ogg" "$work/cut.wav"
mv "$work/ZUVIZ.ogg" "$sounds/ZUVIZ.ogg"

# What a listener would check first: the length, and that nothing clips once decoded.
sox "$sounds/ZUVIZ.ogg" -n stats 2>&1 | awk -v f="$sounds/ZUVIZ.ogg" '
    /^Pk lev dB/ {peak = $4} /^RMS lev dB/ {rms = $4} /^Length s/ {length_s = $3}
    END {printf "%s: %s s, peak %s dBFS, RMS %s dBFS\n", f, length_s, peak, rms}'
printf '%-14s %6d bytes\n' ZUVIZ.ogg "$(stat -c %s "$sounds/ZUVIZ.ogg")"
