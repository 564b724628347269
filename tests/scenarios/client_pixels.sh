# shellcheck shell=bash
# A window's client area on the screen against the Qt layer's own picture of
# it (docs/screenshots, or made afresh by quillora-shots): outside the boxes
# that each desktop draws its own way, the pixels must be the same. Sourced
# by the scenarios after x11_session.sh.

# What the descriptions say, in pixels at 96 dpi, from the describe tool's
# output: px_window[NAME]="X Y WIDTH HEIGHT MENU",
# px_control[NAME.CONTROL]="X Y WIDTH HEIGHT", and the boxes of the OCR
# titles in px_masks.
declare -gA px_window=() px_control=()
px_masks=()
px_read_layout() {
    local what a b c d e f
    while read -r what a b c d e f; do
        case "$what" in
        window) px_window[$a]="$b $c $d $e $f" ;;
        control) px_control[$a.$b]="$c $d $e $f" ;;
        ocr) px_masks+=("$a $b $c $d $e") ;;
        esac
    done < <(tr -d '\r' <"$1")
    [ -n "${px_window[Form1]:-}" ] || x11_fail "the describe tool printed nothing"
}

# The reference pictures: made now by the shots tool $1 where one is given,
# else the ones kept in the repository.
px_reference="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/docs/screenshots"
px_make_reference() {
    [ -n "${1:-}" ] && [ -x "$1" ] || return 0
    px_reference="$x11_work/qt-shots"
    QT_QPA_PLATFORM=offscreen "$1" "$px_reference" >/dev/null
}

# Blackens the boxes that are not compared: push buttons are the
# desktop's, the OCR titles use whichever OCR face each desktop has. The
# example object is compared unless px_keyboard is set: a window that a key
# opened shows the focus ring on it.
px_mask_args() {
    local name=$1 key m x y w h n
    for key in "${!px_control[@]}"; do
        [ "${key%%.*}" = "$name" ] || continue
        [[ "$key" == *.OLE1 ]] && [ -z "${px_keyboard:-}" ] && continue
        read -r x y w h <<<"${px_control[$key]}"
        printf -- '-draw\nrectangle %d,%d %d,%d\n' "$x" "$y" $((x + w - 1)) $((y + h - 1))
    done
    for m in "${px_masks[@]}"; do
        read -r n x y w h <<<"$m"
        [ "$n" = "$name" ] || continue
        printf -- '-draw\nrectangle %d,%d %d,%d\n' "$x" "$y" $((x + w - 1)) $((y + h - 1))
    done
}

# Compares the client area of window $1 at ($3, $4) in the screenshot $2
# with the reference, outside the masked boxes; 0 when every pixel is the
# same. The differing count is in px_diff, a picture of the differences in
# $5 when given.
px_compare() {
    local name=$1 shot=$2 x=$3 y=$4 ref="$px_reference/$1.png" ww wh rh masks
    read -r _ _ ww wh _ <<<"${px_window[$name]}"
    [ -f "$ref" ] || x11_fail "no reference screenshot $ref"
    rh=$(identify -format '%h' "$ref")
    mapfile -t masks < <(px_mask_args "$name")
    convert "$ref" -crop "${ww}x${wh}+0+$((rh - wh))" +repage -fill black "${masks[@]}" \
        "$x11_work/ref.png"
    convert "$shot" -crop "${ww}x${wh}+${x}+${y}" +repage -fill black "${masks[@]}" \
        "$x11_work/got.png"
    px_diff=$(compare -metric AE "$x11_work/got.png" "$x11_work/ref.png" null: 2>&1 || true)
    [ "$px_diff" = 0 ] && return 0
    [ -z "${5:-}" ] || compare "$x11_work/got.png" "$x11_work/ref.png" "$5" 2>/dev/null || true
    return 1
}
