#!/usr/bin/env bash
# make_sounds.sh — synthesises the play screen's music and effects with sox into assets/sounds/.
#
# Everything here is made from plain oscillators and a plucked-string model; no recording or sample
# is used. Notes are given in semitones from A4 (440 Hz), as sox's "%N". Run from anywhere:
#   tools/sounds/make_sounds.sh            (needs sox with Ogg Vorbis support)
set -euo pipefail
# Warnings about effects that end past the audio (reverb tails, trims) are expected and silenced (-V1).

here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../assets/sounds"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

rate=44100
raw() { sox -R -V1 -q -n -r "$rate" -c 1 -b 16 "$@"; }
ogg() { sox -R -V1 -q "$1" -C 4 "$out/$2.ogg"; }

# --- Effects -------------------------------------------------------------------------------------

# buttonClick: a short, soft wooden tick.
raw "$work/click.wav" synth 0.06 pluck %15 gain -6 fade q 0.001 0.06 0.05 highpass 400 gain -n -6
ogg "$work/click.wav" buttonClick

# dropSound: a tile set down — a low "tock" that falls slightly in pitch.
raw "$work/drop.wav" synth 0.14 sine %-2:%-14 fade q 0.002 0.14 0.12 lowpass 2500 gain -n -4
ogg "$work/drop.wav" dropSound

# removeSound: a tile picked up — a light blip that rises.
raw "$work/remove.wav" synth 0.1 sine %2:%12 fade q 0.002 0.1 0.08 gain -n -7
ogg "$work/remove.wav" removeSound

# A bell-like note: a plucked string with a quiet sine an octave up.
bell() { # file seconds semitones
    raw "$work/b1.wav" synth "$2" pluck "%$3" fade q 0.002 "$2" "$(echo "$2 * 0.7" | bc -l)"
    raw "$work/b2.wav" synth "$2" sine "%$(($3 + 12))" fade q 0.002 "$2" "$(echo "$2 * 0.9" | bc -l)" gain -14
    sox -R -V1 -q -m "$work/b1.wav" "$work/b2.wav" "$1"
}

# correctWordSound: a bright rising arpeggio, C5 E5 G5 C6.
i=0
for n in 3 7 10 15; do
    bell "$work/c$i.wav" 0.5 "$n"
    raw "$work/cd$i.wav" synth "$(echo "$i * 0.075 + 0.0001" | bc -l)" sine 0 gain -100
    sox -R -V1 -q "$work/cd$i.wav" "$work/c$i.wav" "$work/cdx$i.wav" && mv "$work/cdx$i.wav" "$work/cd$i.wav"
    i=$((i + 1))
done
sox -R -V1 -q -m "$work"/cd0.wav "$work"/cd1.wav "$work"/cd2.wav "$work"/cd3.wav "$work/correctmix.wav"
sox -R -V1 -q "$work/correctmix.wav" "$work/correct.wav" reverb 30 50 60 gain -n -3 trim 0 0.8 fade q 0 0.8 0.25
ogg "$work/correct.wav" correctWordSound

# wrongWordSound: two soft falling tones, E4 then C4, gentle rather than harsh.
raw "$work/w1.wav" synth 0.16 triangle %-5 fade q 0.005 0.16 0.06 lowpass 1800
raw "$work/w2.wav" synth 0.3 triangle %-9 fade q 0.005 0.3 0.22 lowpass 1500
sox -R -V1 -q "$work/w1.wav" "$work/w2.wav" "$work/wrong.wav" gain -n -5
ogg "$work/wrong.wav" wrongWordSound

# wonSound: a short fanfare, C5 E5 G5 then a held C major chord.
i=0
for n in 3 7 10; do
    bell "$work/f$i.wav" 0.35 "$n"
    raw "$work/fp$i.wav" synth "$(echo "$i * 0.14 + 0.0001" | bc -l)" sine 0 gain -100
    sox -R -V1 -q "$work/fp$i.wav" "$work/f$i.wav" "$work/fd$i.wav"
    i=$((i + 1))
done
for n in 3 7 10 15; do
    bell "$work/h$n.wav" 1.4 "$n"
done
sox -R -V1 -q -m "$work"/h3.wav "$work"/h7.wav "$work"/h10.wav "$work"/h15.wav "$work/chord.wav"
raw "$work/chordpad.wav" synth 0.42 sine 0 gain -100
sox -R -V1 -q "$work/chordpad.wav" "$work/chord.wav" "$work/chordd.wav"
sox -R -V1 -q -m "$work"/fd0.wav "$work"/fd1.wav "$work"/fd2.wav "$work/chordd.wav" "$work/wonmix.wav"
sox -R -V1 -q "$work/wonmix.wav" "$work/won.wav" reverb 40 50 70 gain -n -3 pad 0 0.3 trim 0 1.9 fade q 0 1.9 0.5
ogg "$work/won.wav" wonSound

# --- Music: GamePlayMusic ------------------------------------------------------------------------
# A calm loop of plucked arpeggios over soft pads: C, A minor, F, G, two bars each, at 90 beats a
# minute in eighth notes. The loop is 16 bars' worth of eighths cut to a whole number of bars so that
# it repeats without a seam.
eighth=0.3333333
declare -A arp=(
    [C]="-9 -2 3 7 3 -2 7 10"
    [Am]="-12 -5 0 3 0 -5 3 7"
    [F]="-16 -9 -4 0 -4 -9 0 3"
    [G]="-14 -7 -2 2 -2 -7 2 5"
)
declare -A padNotes=(
    [C]="-21 -9 -5 -2"
    [Am]="-24 -12 -9 -5"
    [F]="-28 -16 -12 -9"
    [G]="-26 -14 -10 -7"
)
notes=()
pads=()
k=0
for chord in C Am F G C Am F G; do
    for n in ${arp[$chord]}; do
        f="$work/n$k.wav"
        raw "$f" synth 0.9 pluck "%$n" fade q 0.003 "$eighth" 0.25 lowpass 3200 gain -9
        # Each note rings over the next: mix it in at its own start.
        raw "$work/np$k.wav" synth "$(echo "$k * $eighth + 0.0001" | bc -l)" sine 0 gain -100
        sox -R -V1 -q "$work/np$k.wav" "$f" "$work/nd$k.wav"
        notes+=("$work/nd$k.wav")
        k=$((k + 1))
    done
done
bar=$(echo "8 * $eighth" | bc -l)
p=0
for chord in C Am F G C Am F G; do
    set -- ${padNotes[$chord]}
    raw "$work/pad_$p.wav" synth "$bar" sine "%$1" sine "%$2" sine "%$3" sine "%$4" \
        channels 1 fade q 0.4 "$bar" 0.5 gain -16
    pads+=("$work/pad_$p.wav")
    p=$((p + 1))
done
sox -R -V1 -q "${pads[@]}" "$work/pads.wav"
# Mix the notes in groups (sox opens every input at once).
# Each input keeps its own level (-v 1): the notes barely overlap, so they are summed, not averaged.
group=()
g=0
for f in "${notes[@]}"; do
    group+=(-v 1 "$f")
    if [ "${#group[@]}" -eq 48 ]; then # 16 notes
        sox -R -V1 -q -m "${group[@]}" "$work/grp$g.wav"
        group=()
        g=$((g + 1))
    fi
done
groups=()
for f in "$work"/grp*.wav; do
    groups+=(-v 1 "$f")
done
sox -R -V1 -q -m "${groups[@]}" "$work/arps.wav"
length=$(echo "8 * $bar" | bc -l)
sox -R -V1 -q -m -v 1 "$work/arps.wav" -v 1 "$work/pads.wav" "$work/musicmix.wav"
sox -R -V1 -q "$work/musicmix.wav" "$work/music.wav" reverb 25 50 60 trim 0 "$length" gain -n -8
ogg "$work/music.wav" GamePlayMusic

ls -l "$out"
