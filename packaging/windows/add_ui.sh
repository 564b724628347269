#!/bin/bash
# Gives the installer that wixl made the smallest standard interface, which
# wixl cannot build itself (it takes no UI, Dialog or UIRef element): a
# window that says what is installed where, with Install and Cancel, a
# progress window, and a closing window for success, for a cancelled setup
# and for a failed one. msiexec /qn shows none of them.
#   add_ui.sh <installer.msi>
# The tables are the .idt files in ui/ beside this script, imported with
# msitools' msibuild.
set -euo pipefail
msi=$1
ui="$(dirname "$0")/ui"
for table in Dialog Control ControlEvent EventMapping TextStyle; do
    msibuild "$msi" -i "$ui/$table.idt"
done
sequence() {
    printf "INSERT INTO \`InstallUISequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('%s', '%s', %s)" "$@"
}
# The welcome window only when the program is not installed yet, so that a
# removal goes straight to its progress; the closing windows by their
# standard negative numbers: -1 success, -2 cancelled, -3 failed.
msibuild "$msi" \
    -q "$(sequence WelcomeDlg 'NOT Installed' 1230)" \
    -q "$(sequence ProgressDlg '' 1280)" \
    -q "$(sequence ExitDlg '' -1)" \
    -q "$(sequence UserExitDlg '' -2)" \
    -q "$(sequence FatalErrorDlg '' -3)" \
    -q "INSERT INTO \`Property\` (\`Property\`, \`Value\`) VALUES ('DefaultUIFont', 'QuilloraNormal')"
