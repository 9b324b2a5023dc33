# Bash completion for sptctl and sptsim.
#
# The commands, their options and the kind of each option's value come from
# the programs themselves: "sptctl __forms" and "sptsim __forms" print every
# way of calling them, one per line, from the table their --help is made of,
# so nothing here has to follow a change of the programs. A form reads like
# its usage, "grf add FILE.grf --address A [--style bar|picture|strip]": the
# leading lower-case words name the command, an option followed by a word
# that is no option takes a value, a|b is a choice, NAME.ext a file of that
# kind, and the value of --port is a serial device.

# Where serial devices are looked for, as patterns expanded at each Tab.
_spt_serial_patterns=('/dev/serial/by-id/*' '/dev/ttyUSB*' '/dev/ttyACM*')

declare -gA _spt_forms_of=()

# Words of a form without the brackets that make them optional.
_spt_tokens() {
    local token
    _spt_words=()
    for token in $1; do
        while [[ $token == \[* ]]; do token=${token#\[}; done
        while [[ $token == *\] ]]; do token=${token%\]}; done
        _spt_words+=("$token")
    done
}

# The words of the list $1 that start with $2, each once.
_spt_reply_words() {
    local word IFS=$' \t\n'
    local -A seen=()
    COMPREPLY=()
    for word in $1; do
        if [[ $word == "$2"* && -z ${seen[$word]-} ]]; then
            seen[$word]=1
            COMPREPLY+=("$word")
        fi
    done
}

# Files ending in .EXTENSION (any case) and folders; any file without one.
_spt_reply_files() {
    local current=$1 extension=$2 pattern="" c i
    if [[ -n $extension ]]; then
        for ((i = 0; i < ${#extension}; i++)); do
            c=${extension:i:1}
            pattern+="[${c,}${c^}]"
        done
        mapfile -t COMPREPLY < <(compgen -d -- "$current"; compgen -f -X "!*.$pattern" -- "$current")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
    fi
    compopt -o filenames 2>/dev/null
}

_spt_reply_devices() {
    local current=$1 pattern devices=()
    for pattern in "${_spt_serial_patterns[@]}"; do
        mapfile -t -O "${#devices[@]}" devices < <(compgen -G "$pattern")
    done
    _spt_reply_words "${devices[*]}" "$current"
    # A line of the simulator, or an adapter named otherwise, is a path too.
    if ((${#COMPREPLY[@]} == 0)); then
        _spt_reply_files "$current" ""
    fi
}

# What goes where KIND stands in a form (the word after OPTION, or a word
# of its own when OPTION is empty).
_spt_reply_kind() {
    local kind=$1 option=$2 current=$3
    if [[ $option == --port ]]; then
        _spt_reply_devices "$current"
    elif [[ $kind == COMMAND ]]; then
        _spt_reply_words "${_spt_commands[*]}" "$current"
    elif [[ $kind == *\|* ]]; then
        _spt_reply_words "${kind//|/ }" "$current"
    elif [[ $kind =~ ^[A-Z][A-Z-]*\.([A-Za-z0-9]+)$ ]]; then
        _spt_reply_files "$current" "${BASH_REMATCH[1]}"
    elif [[ $kind == FILE || $kind == PATH ]]; then
        _spt_reply_files "$current" ""
    fi
}

_spt_complete() {
    local program=${1:-${COMP_WORDS[0]}}
    local current=${COMP_WORDS[COMP_CWORD]}
    local -a typed=("${COMP_WORDS[@]:1:COMP_CWORD-1}")
    COMPREPLY=()
    # Asked once per shell: a Tab should not wait for a program to start.
    if [[ -z ${_spt_forms_of[$program]-} ]]; then
        _spt_forms_of[$program]=$("$program" __forms 2>/dev/null) || return 0
    fi
    local -a forms
    mapfile -t forms <<<"${_spt_forms_of[$program]}"

    local form i n
    local -a next_words=() matching=()
    _spt_commands=()
    for form in "${forms[@]}"; do
        _spt_tokens "$form"
        n=0
        while ((n < ${#_spt_words[@]})) && [[ ${_spt_words[n]} =~ ^[a-z][a-z-]*$ ]]; do
            ((n++))
        done
        ((n > 0)) && _spt_commands+=("${_spt_words[0]}")
        for ((i = 0; i < n; i++)); do
            if ((i == ${#typed[@]})); then
                next_words+=("${_spt_words[i]}")
                continue 2
            fi
            [[ ${typed[i]} == "${_spt_words[i]}" ]] || continue 2
        done
        matching+=("$n ${form}")
    done

    if ((${#next_words[@]})); then
        if [[ $current == -* && ${#typed[@]} -eq 0 ]]; then
            _spt_reply_words "--help --version" "$current"
        else
            _spt_reply_words "${next_words[*]}" "$current"
        fi
        return 0
    fi

    # The options of the forms the command words chose, what each takes, and
    # the kinds of the words of their own.
    local -A value_of=()
    local -a options=(--help) positionals=()
    local entry token
    for entry in "${matching[@]}"; do
        n=${entry%% *}
        _spt_tokens "${entry#* }"
        for ((i = n; i < ${#_spt_words[@]}; i++)); do
            token=${_spt_words[i]}
            if [[ $token == -* ]]; then
                options+=("$token")
                if ((i + 1 < ${#_spt_words[@]})) && [[ ${_spt_words[i + 1]} != -* && ${_spt_words[i + 1]} != '|' ]]; then
                    value_of[$token]=${_spt_words[i + 1]}
                    ((i++))
                fi
            elif [[ $token != '|' ]]; then
                positionals+=("$token")
            fi
        done
    done

    if ((${#typed[@]} > n)); then
        local previous=${typed[${#typed[@]} - 1]}
        if [[ -n $previous && -n ${value_of[$previous]-} ]]; then
            _spt_reply_kind "${value_of[$previous]}" "$previous" "$current"
            return 0
        fi
    fi
    if [[ $current == -* ]]; then
        _spt_reply_words "${options[*]}" "$current"
        return 0
    fi
    # Which of the command's own words this is: those typed so far, without
    # the options and their values.
    local count=0
    for ((i = n; i < ${#typed[@]}; i++)); do
        if [[ -n ${typed[i]} && -n ${value_of[${typed[i]}]-} ]]; then
            ((i++))
        elif [[ ${typed[i]} != -* ]]; then
            ((count++))
        fi
    done
    if ((count < ${#positionals[@]})); then
        _spt_reply_kind "${positionals[count]}" "" "$current"
    else
        _spt_reply_words "${options[*]}" "$current"
    fi
}

complete -F _spt_complete sptctl sptsim
