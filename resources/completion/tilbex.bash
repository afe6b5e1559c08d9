# bash completion for tilbex: its commands, each command's options, the
# museum's catalog numbers where a painting is asked for, and files.
_tilbex() {
    local cur prev words cword
    _init_completion 2>/dev/null || {
        cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; cword=$COMP_CWORD
        words=("${COMP_WORDS[@]}")
    }
    local commands="check render frames list sheet show export settings help"
    if [ "$cword" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$commands --help --version --root" -- "$cur"))
        return
    fi
    local options
    case ${words[1]} in
        check) options="--size --help" ;;
        render) options="--out --size --frame --seed --every --fps --help" ;;
        frames) options="--size --limit --help" ;;
        list) options="--help" ;;
        sheet) options="--out --size --frame --seed --help" ;;
        show) options="--fullscreen --framed --size --fps --saver --root --window-id --window --template
                       --watch --seed --headless --ticks --paintings --memory --store-walk --print-layout --help" ;;
        export) options="--out --player --help" ;;
        settings) options="--painting --presentation --xscreensaver --help" ;;
    esac
    case $prev in
        --presentation) COMPREPLY=($(compgen -W "framed fullscreen" -- "$cur")); return ;;
        --painting|--template)
            COMPREPLY=($(compgen -W "walk random $(tilbex list 2>/dev/null | awk '$3 == "enabled" { print $2 }')" -- "$cur"))
            return ;;
        --size) COMPREPLY=($(compgen -W "640x480 1280x720 1920x1080" -- "$cur")); return ;;
        --out|--player) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -o filenames -F _tilbex tilbex
