# bash completion for tardimancer-cli: its options, and the values of those that take a
# word from a fixed set or a number with a unit.

_tardimancer_cli() {
    # words and cword are set by _init_completion with cur and prev, though unused here.
    # shellcheck disable=SC2034
    local cur prev words cword split
    _init_completion -s || return

    local values=
    case $prev in
        --print) values='listing period cycles' ;;
        --family) values='midrange enhanced baseline pic18' ;;
        --round) values='nearest up down' ;;
        --declare) values='cblock none' ;;
        --lang) values='es en' ;;
        --clock | --delay | --delay-w)
            # After a number, offer the units that may follow it. Bash completes only what
            # follows the last "=" of a word (NAME=TIME), so that part alone is the prefix.
            local number=${cur##*=} units='Hz kHz MHz'
            [[ $prev == --delay || $prev == --delay-w ]] && units='s ms us ns cycles'
            if [[ $number =~ ^[0-9]+(\.[0-9]*)?$ ]]; then
                mapfile -t COMPREPLY < <(compgen -P "$number" -W "$units")
            fi
            return
            ;;
        --output)
            _filedir
            return
            ;;
        --check-program)
            _filedir asm
            return
            ;;
        --verify-file)
            _filedir '@(inc|asm)'
            return
            ;;
        --cycles | --mhz | --ms | --name | --registers | --part | --expect) return ;;
    esac
    if [[ -n $values ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
        return
    fi
    $split && return

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--cycles --mhz --ms --clock --delay --delay-w
            --round --any-count --compact --print --include --module --name --registers
            --declare --family --part --lang --no-clrwdt --output --verify --check-program --verify-file
            --expect -h
            --help --version' -- "$cur")
    fi
} && complete -F _tardimancer_cli tardimancer-cli
