#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Regenerates the PNG icons, the raw 32-pixel image and the Windows .ico from
# tirmuna.svg, and the small sizes from their own pixel drawings
# (tirmuna-16.svg, tirmuna-22.svg, tirmuna-24.svg), in which the caution sign
# still reads.
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick).
set -euo pipefail
cd "$(dirname "$0")"

app_id=com.example.Tirmuna
svg=tirmuna.svg
ico=../windows/tirmuna.ico

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for n in 16 22 24 32 48 64 128 256; do
    out=hicolor/${n}x${n}/apps/${app_id}.png
    mkdir -p "$(dirname "$out")"
    source=$svg
    [[ -f tirmuna-$n.svg ]] && source=tirmuna-$n.svg
    rsvg-convert --width "$n" --height "$n" --format png "$source" --output "$tmp/$n.png"
    # -strip drops the time stamps ImageMagick would add, so a rerun on an
    # unchanged SVG leaves the files byte for byte the same.
    convert "$tmp/$n.png" -strip "PNG32:$out"
    echo "$out"
done

# The 32-pixel image once more as raw RGBA bytes: the window's first icon,
# read without Qt's image readers (they look through every image plug-in
# first).
convert "$tmp/32.png" -depth 8 RGBA:tirmuna-32.rgba
echo tirmuna-32.rgba

# Windows picks the size it needs from the .ico; 32x32 is the one Explorer
# and the title bar use most, 256 is for large views.
convert "$tmp/16.png" "$tmp/24.png" "$tmp/32.png" "$tmp/48.png" "$tmp/64.png" "$tmp/256.png" \
    -strip "$ico"
echo "$ico"

# The setup wizard's side picture (its first and last pages): the icon on the
# skin's deep celadon, as an uncompressed 24-bit BMP, the only kind NSIS takes.
convert -size 164x314 gradient:'#2f6b55'-'#1e3a2f' "$tmp/128.png" -gravity north -geometry +0+48 \
    -composite -alpha off -type TrueColor "BMP3:../windows/setup-side.bmp"
echo ../windows/setup-side.bmp
