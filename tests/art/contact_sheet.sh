#!/bin/sh
# Looks at the generated pictures: composes one family at a time onto a PNG,
# keyed pictures over a mid-grey sky so fringes and holes show.
# usage: contact_sheet.sh GENERATED_DIR OUT_DIR
set -e
in=$1
out=$2
mkdir -p "$out/keyed"
bg='#6f8fa8'
keyed() {  # file key
  name=$(basename "$1")
  convert "$in/$1" -transparent "$2" -background "$bg" -flatten "$out/keyed/$name.png"
  echo "$out/keyed/$name.png"
}
montage -font Liberation-Sans -label '%f' -background '#333' -fill white -geometry +4+4 -tile 6x \
  $(keyed PIC/F16.BMP '#00ff00') $(keyed PIC/A10.BMP '#00ff00') $(keyed PIC/E2USA.BMP '#00ff00') \
  $(keyed PIC/F117.BMP '#00ff00') $(keyed PIC/AV8B.BMP '#00ff00') $(keyed PIC/FEITING.BMP '#00ff00') \
  $(keyed PIC/YUNSHU.BMP '#00ff00') $(keyed PIC/F22SMALL.BMP '#00ff00') $(keyed PIC/DAODAN3.BMP '#00ff00') \
  $(keyed PIC/DAODAN2.BMP '#ff00ff') $(keyed PIC/SHOOT.GIF '#00ff00') $(keyed PIC/YUNA.BMP '#00ff00') \
  "$out/enemies.png"
montage -font Liberation-Sans -label '%f' -background '#333' -fill white -geometry +4+4 -tile 5x \
  $(for i in 1 2 3 4 5; do keyed PIC/BOSS$i.GIF '#00ff00'; done) "$out/bosses.png"
montage -font Liberation-Sans -label '%f' -background '#333' -fill white -geometry +4+4 -tile 3x \
  $(keyed PIC/HANGMU.BMP '#00ff00') "$in/SHEETS/KJ1.bmp" "$in/SHEETS/ZSJ1.bmp" "$in/SHEETS/ZSJ2.bmp" \
  "$in/SHEETS/ZSJ3.bmp" "$in/SHEETS/ZSJ4.bmp" "$out/big.png"
montage -font Liberation-Sans -label '%f' -background '#333' -fill white -geometry +4+4 -tile 4x \
  "$in/SHEETS/MYPLANE.bmp" "$in/SHEETS/MYPLANEF.bmp" "$in/SHEETS/MYPLANEW.bmp" "$in/SHEETS/PICFR1.bmp" \
  "$out/players.png"
exp=$(keyed PIC/EXP256.BMP '#ffffff')
convert "$exp" -crop 1000x100+0+0 +repage \( "$exp" -crop 1000x100+1000+0 +repage \) -append \
  "$out/explosion.png"
montage -font Liberation-Sans -label '%f' -background '#333' -fill white -geometry +4+4 -tile 3x \
  $(keyed PIC/GAMEKEY.GIF '#ffffff') $(keyed PIC/NEWSTAGE.GIF '#ffffff') $(keyed PIC/GAMEOVER.GIF '#ffffff') \
  "$in/SHEETS/LOGO.bmp" "$in/SHEETS/CM1.bmp" "$in/SHEETS/CM2.bmp" "$in/SHEETS/CM3.bmp" "$out/screens.png"
for m in NMAP4.jpg NMAP5.JPG NMAP3.JPG NMAP2.JPG NMAP1.JPG; do
  # The wrap: the right end followed by the left end.
  convert "$in/PIC/$m" -crop 400x600+1648+0 +repage "$in/PIC/$m" -crop 400x600+0+0 +repage +append \
    "$out/seam-$m.png"
done
montage -geometry 1024x300+2+2 -tile 1x "$in/PIC/NMAP4.jpg" "$in/PIC/NMAP5.JPG" "$in/PIC/NMAP3.JPG" \
  "$in/PIC/NMAP2.JPG" "$in/PIC/NMAP1.JPG" "$out/maps.png"
