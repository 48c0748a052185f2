#!/bin/sh
# menu-music.sh — makes the main menu's music loop (assets/sounds/MainMenuMusic.ogg) with sox.
#
# A calm plucked melody over soft pad chords, 8 bars at 96 beats a minute (20 s), made to loop: the
# last bar leads back into the first and the ends fade only a little. Run from anywhere:
#   tools/sounds/menu-music.sh [OUTPUT.ogg]
# -R keeps sox's noise sources repeatable, so every run gives the same sound.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../../assets/sounds/MainMenuMusic.ogg"}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=44100
eighth=0.3125 # One eighth note at 96 beats a minute.
bar=2.5       # Four beats.

note() { # note FILE PITCH LENGTH VOLUME
    if [ "$2" = "-" ]; then
        sox -R -n -r $rate -c 1 "$1" trim 0 "$3"
    else
        sox -R -n -r $rate -c 1 "$1" synth "$3" pluck "$2" fade 0 "$3" 0.08 vol "$4"
    fi
}

# The melody, one eighth note per entry ("-" is a rest): two phrases of four bars in C major pentatonic.
melody="E4 G4 A4 C5 A4 G4 E4 -
D4 E4 G4 A4 G4 - E4 D4
C4 E4 G4 A4 C5 D5 C5 A4
G4 - A4 G4 E4 D4 E4 -
E4 G4 A4 C5 D5 C5 A4 G4
A4 C5 D5 E5 D5 - C5 A4
G4 A4 G4 E4 D4 E4 G4 -
E4 D4 C4 D4 E4 - G4 -"
i=0
for n in $melody; do
    note "$tmp/m$(printf %03d $i).wav" "$n" $eighth 0.55
    i=$((i + 1))
done
sox "$tmp"/m*.wav "$tmp/melody.wav"

# Pad chords, one a bar: C, Am, F, G, C, Am, F, G (three sine voices with a slow swell).
i=0
for chord in "C3 E3 G3" "A2 C3 E3" "F2 A2 C3" "G2 B2 D3" "C3 E3 G3" "A2 C3 E3" "F2 A2 C3" "G2 B2 D3"; do
    set -- $chord
    sox -R -n -r $rate -c 1 "$tmp/p$(printf %03d $i).wav" synth $bar sine "$1" sine "$2" sine "$3" \
        remix - fade q 0.6 $bar 0.6 vol 0.22
    i=$((i + 1))
done
sox "$tmp"/p*.wav "$tmp/pad.wav"

# A soft kick on every beat for a gentle pulse.
sox -R -n -r $rate -c 1 "$tmp/kick1.wav" synth 0.18 sine 90-45 fade 0 0.18 0.15 vol 0.35
sox -R -n -r $rate -c 1 "$tmp/gap.wav" trim 0 0.445
sox "$tmp/kick1.wav" "$tmp/gap.wav" "$tmp/beat.wav"
sox "$tmp/beat.wav" "$tmp/pulse.wav" repeat 31

sox -m "$tmp/melody.wav" "$tmp/pad.wav" "$tmp/pulse.wav" "$tmp/mix.wav"
mkdir -p "$(dirname "$out")"
sox "$tmp/mix.wav" -C 3 "$out" lowpass 4500 reverb 40 50 60 gain -n -3 fade 0.02 20 0.3 trim 0 20
echo "wrote $out"
