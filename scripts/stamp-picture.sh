#!/usr/bin/env bash
# Remakes docs/stamping.png: a three-page contract stamped by veve-render (a seal over the
# signature line on the last page, a seal across the right edges of all pages), the last page
# beside the three pages fanned out as they are stamped. Needs poppler-utils and ImageMagick.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" --target veve-render | tail -n 1)
command -v pdftoppm >/dev/null || { echo "needs pdftoppm (poppler-utils)" >&2; exit 1; }
convert -version 2>/dev/null | grep -q ImageMagick || { echo "needs ImageMagick" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A contract of three A4 pages, written by hand: each object's offset goes into the table.
lines=(
  "Contract for the supply of printed forms"
  "The parties agree to the terms set out below and in the annexes."
  "1. The supplier delivers the forms within thirty days."
  "2. The buyer pays within fifteen days of delivery."
  "3. Disputes go before the court of the buyer's city."
)
page_text() {
  local n=$1 text="BT /F1 12 Tf 16 TL 72 770 Td"
  for l in "${lines[@]}"; do text+=" ($l) '"; done
  [ "$n" = 3 ] && text+=" 0 -380 Td (Signed for the buyer: ______________________) '"
  text+=" ET"
  [ "$n" = 3 ] || text+=" BT /F1 10 Tf 280 40 Td (page $n of 3) Tj ET"
  printf '%s\n' "$text"
}
objects=(
  "<< /Type /Catalog /Pages 2 0 R >>"
  "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R] /Count 3 >>"
  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
)
for n in 1 2 3; do
  content=$(page_text "$n")
  objects+=("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] /Resources << /Font << /F1 3 0 R >> >> /Contents $((3 + 2 * n)) 0 R >>")
  objects+=("<< /Length $((${#content} + 1)) >>
stream
$content
endstream")
done
{
  out="%PDF-1.4"$'\n'
  offsets=()
  for i in "${!objects[@]}"; do
    offsets+=("${#out}")
    out+="$((i + 1)) 0 obj"$'\n'"${objects[$i]}"$'\n'"endobj"$'\n'
  done
  xref=${#out}
  printf '%s' "$out"
  printf 'xref\n0 %d\n0000000000 65535 f \n' $((${#objects[@]} + 1))
  for o in "${offsets[@]}"; do printf '%010d 00000 n \n' "$o"; done
  printf 'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' $((${#objects[@]} + 1)) "$xref"
} >"$work/contract.pdf"

seal=(--set LE_TXT=上海某某印务有限公司 --set SPE_TXT_2=合同专用章)
"$build/cli/veve-render" "${seal[@]}" --stamp "$work/contract.pdf" -o "$work/stamped.pdf" \
  --at 100,194 --straddle right
"$build/cli/veve-render" "${seal[@]}" -o "$work/seal.pdf"
seal_points=$(pdfinfo "$work/seal.pdf" | awk '/^Page size/ { print $3 }')
pdftoppm -r 60 -png "$work/stamped.pdf" "$work/page"

# The pages fanned out to the right, page 1 on top, each showing its slice at the edge.
width=$(identify -format '%w' "$work/page-1.png")
step=$(awk -v w="$width" -v s="$seal_points" 'BEGIN { printf "%d", w * s / 3 / 595.276 + 0.5 }')
fan=(convert -size "$((width + 2 * step + 2))x$(($(identify -format '%h' "$work/page-1.png") + 2))" xc:white)
for n in 3 2 1; do
  fan+=("(" "$work/page-$n.png" -bordercolor grey60 -border 1 ")" -geometry "+$(((n - 1) * step))+0" -composite)
done
"${fan[@]}" "$work/fan.png"
convert "$work/page-3.png" -bordercolor grey60 -border 1 "$work/fan.png" -bordercolor white \
  -border 10 +append "$top/docs/stamping.png"
echo "wrote $top/docs/stamping.png"
