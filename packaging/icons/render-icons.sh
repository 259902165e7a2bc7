#!/bin/sh
# Renders the icon's PNG sizes for the hicolor theme. Run it after a drawing changes and commit
# the PNGs with it, so that building and packaging need no image tools.
#   32 x 32: the program's own picture, ui/common/pictures/program.xpm, pixel for pixel;
#   16 x 16: pelnaro-16.xpm, the same picture redrawn for that size;
#   every other size: the scalable drawing, which traces the 32 x 32 picture.
# Needs ImageMagick's convert and rsvg-convert (Debian's imagemagick and librsvg2-bin).
set -eu
cd "$(dirname "$0")"

scalable=hicolor/scalable/apps/pelnaro.svg
png() {
    mkdir -p "hicolor/$1x$1/apps"
    echo "hicolor/$1x$1/apps/pelnaro.png"
}

# -strip leaves out the time stamps, so an unchanged drawing renders to unchanged bytes.
convert ../../ui/common/pictures/program.xpm -strip "PNG32:$(png 32)"
convert pelnaro-16.xpm -strip "PNG32:$(png 16)"
for size in 22 24 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png --output "$(png "$size")" "$scalable"
done
