# shellcheck shell=bash
# A Wine prefix in which the Windows program looks as on a Windows desktop
# that has both of its faces: the bitmap "MS Sans Serif" of Debian's
# fonts-wine in the prefix's Fonts folder (Wine's own prefixes have only its
# outline stand-in), and "OCR A Extended" mapped to the OCR-A face of
# fonts-ocr-a. Sourced by tools/run-windows and the Windows tests.
#   quillora_wine_prefix PREFIX LOG
# makes PREFIX (a 64-bit prefix) unless it is made already and sets it up,
# with Wine's messages in the file LOG; exports WINEPREFIX.
quillora_wine_prefix() {
    local prefix=$1 log=$2
    export WINEPREFIX=$prefix WINEARCH=win64
    if [ ! -f "$prefix/system.reg" ]; then
        # Without 32-bit Wine, wineboot says it cannot start the 32-bit
        # rundll32 ("c0000135"): the 64-bit program never needs it, so that
        # goes to the log with the rest.
        wineboot -i >"$log" 2>&1 || return 1
    fi
    local fonts="$prefix/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/sserife.fon "$fonts/"
    local reg="$prefix/quillora-fonts.reg"
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"OCR A Extended"="OCRA"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"MS Sans Serif 8,10,12,14,18,24"="sserife.fon"
REG
    wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >>"$log" 2>&1
}
