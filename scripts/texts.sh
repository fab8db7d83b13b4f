# SPDX-License-Identifier: GPL-3.0-or-later
# Reads texts of the language files; sourced by scripts/run, the end-to-end tests and the
# figures scripts, which name output functions by the words the program shows.

# lng_text FILE GROUP INDEX: entry INDEX of group {GROUP} of a language file, as its bytes.
lng_text() {
    LC_ALL=C awk -v group="{$2}" -v index_="$3" '
        { sub(/\r$/, "") }
        /^\{/ { inside = ($0 == group); n = 0; next }
        inside && /^\[/ {
            if (n == index_) { text = $0; sub(/^\[/, "", text); sub(/\][^]]*$/, "", text); print text; exit }
            n++
        }' "$1"
}
