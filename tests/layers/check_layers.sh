#!/usr/bin/env bash
# Refuses every #include under a source tree that points the wrong way between
# its folders, so that the layers stay one-way without anyone watching them.
# Prints each offending file:line with what it includes and why, and exits 1
# when there is any.
# Usage: check_layers.sh SRC_DIR
set -euo pipefail
export LC_ALL=C
cd "${1:?usage: check_layers.sh SRC_DIR}"

find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\0' | sort -z |
    xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include' /dev/null |
    awk -F: '
BEGIN {
    # What each folder may include besides itself. The engine'"'"'s folders come
    # bottom up (its root holds the types every folder shares); the GUI'"'"'s top
    # down, each using only those after it.
    rule["core"] = ""
    rule["core/io"] = "core"
    rule["core/audit"] = "core core/io"
    rule["core/link"] = "core core/io core/audit"
    rule["core/protocol"] = "core core/io core/audit core/link"
    rule["core/settings"] = "core core/io core/audit core/link core/protocol"
    rule["core/analysis"] = "core core/io core/audit core/link core/protocol core/settings"
    rule["core/network"] = "core core/io core/audit core/link core/protocol core/settings core/analysis"
    rule["sim"] = "core*"
    rule["bridge"] = "core*"
    rule["gui/services"] = "core*"
    rule["gui/widgets"] = "core* gui/services"
    rule["gui/analysis"] = "core* gui/services gui/widgets"
    rule["gui/settings"] = "core* gui/services gui/widgets gui/analysis"
    rule["gui/network"] = "core* gui/services gui/widgets gui/analysis gui/settings"
    rule["gui/app"] = "core* gui/* sim"
    rule["cmd"] = "core* gui/* sim bridge"
    bad = 0
}

# The folder of a path: two levels under core/ and gui/ (the files at the
# root of core are "core"), one elsewhere.
function folder(path,    part, n) {
    n = split(path, part, "/")
    if ((part[1] == "core" || part[1] == "gui") && n > 2) return part[1] "/" part[2]
    return n > 1 ? part[1] : ""
}

function allowed(from, to,    list, n, i, r) {
    if (from == to) return 1
    n = split(rule[from], list, " ")
    for (i = 1; i <= n; i++) {
        r = list[i]
        if (r == to) return 1
        if (r ~ /\*$/ && index(to, substr(r, 1, length(r) - 1)) == 1) return 1
    }
    return 0
}

{
    file = $1; line = $2
    text = $0; sub(/^[^:]*:[^:]*:/, "", text)
    from = folder(file)
    if (!(from in rule)) {
        if (!(file in told)) print file ": the folder " from " has no place in the layers"
        told[file] = 1; bad = 1; next
    }
    if (match(text, /"[^"]+"/)) {
        included = substr(text, RSTART + 1, RLENGTH - 2)
        # A name without a folder is the including file'"'"'s neighbour.
        if (included !~ /\//) next
        to = folder(included)
        if (!allowed(from, to)) {
            print file ":" line ": includes \"" included "\": " from " may not use " to
            bad = 1
        }
    } else if (match(text, /<Q[A-Za-z0-9_\/]*(\.h)?>/) && (from ~ /^core/ || from == "sim" || from == "bridge")) {
        print file ":" line ": includes " substr(text, RSTART, RLENGTH) ": " from " is built without Qt"
        bad = 1
    }
}

END {
    if (!bad) print "Every include points down the layers."
    exit bad
}'
