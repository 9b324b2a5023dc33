#!/usr/bin/env bash
# Every option that sptctl (the whole usage and each command's own), sptsim
# and sptcomm print in --help is in their built manual pages, and so is
# every sptctl command: a change of the usage that the pages missed fails
# here rather than misleading a reader of `man`.
# Usage: man_pages_test.sh PROGRAM_DIR PAGE_DIR [PROGRAM...]
set -euo pipefail
programs="$1"
pages="$2"
shift 2

failures=0

# The options a usage text names: words starting with - or -- after a blank,
# a bracket, a bar or a comma.
options_in() {
    grep -oE '(^|[][ |(,])--?[a-z][a-z0-9-]*' | sed -E 's/^[][ |(,]//' | sort -u
}

# Each page's text as man shows it, without roff's font changes and escapes.
declare -A page_text=()
for page in "$@"; do
    page_text[$page]="$(gzip -dc "$pages/$page.1.gz" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g')"
done

# expect_in PAGE WHAT WORD: the page holds WORD, not as part of a longer word.
expect_in() {
    local page="$1" what="$2" word="$3"
    if ! grep -qE -- "(^|[^a-z0-9-])${word}([^a-z0-9-]|\$)" <<<"${page_text[$page]}"; then
        echo "FAIL: $page(1) lacks $what $word"
        failures=$((failures + 1))
    fi
}

for program in "$@"; do
    usage="$(QT_QPA_PLATFORM=offscreen "$programs/$program" --help)"
    if [[ "$program" == sptctl ]]; then
        while read -r command; do
            usage+=$'\n'"$("$programs/sptctl" "$command" --help)"
        done < <("$programs/sptctl" __forms | awk '{ print $1 }' | sort -u)
        # Each command, and each subcommand with its command ("grf add").
        while read -r words; do
            expect_in sptctl command "$words"
        done < <("$programs/sptctl" __forms | grep -oE '^[a-z][a-z-]*( [a-z][a-z-]*)*' | sort -u)
    fi
    count=0
    while read -r option; do
        expect_in "$program" option "$option"
        count=$((count + 1))
    done < <(options_in <<<"$usage")
    if ((count < 3)); then
        echo "FAIL: $program --help named only $count options"
        failures=$((failures + 1))
    fi
done

if ((failures)); then
    echo "$failures options or commands missing from the manual pages"
    exit 1
fi
echo "every option of the usage is in the manual pages"
