# bash completion for fennimore-cli
_fennimore_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "list export import restore import-contacts upcoming export-ics publish settings help --help --version" -- "$cur"))
        return
    fi
    if [[ $prev == --ca-file ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    if [[ $prev == --format ]]; then
        case $command in
            list) COMPREPLY=($(compgen -W "text json" -- "$cur")) ;;
            upcoming) COMPREPLY=($(compgen -W "text tsv json" -- "$cur")) ;;
        esac
        return
    fi
    case $command in
        list) COMPREPLY=($(compgen -W "--by-name --format --help" -- "$cur")) ;;
        upcoming) COMPREPLY=($(compgen -W "--format --notify --help" -- "$cur")) ;;
        publish) COMPREPLY=($(compgen -W "--calendar --force --user --password-stdin --ca-file --help" -- "$cur")) ;;
        import-contacts)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--book --user --password-stdin --ca-file --help" -- "$cur"))
            else
                compopt -o filenames 2>/dev/null
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        export | import | restore | export-ics)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            ;;
        settings)
            if [[ $COMP_CWORD -eq 2 ]]; then
                COMPREPLY=($(compgen -W "DisplayPeriod CardReminderPeriod GiftReminderPeriod AlwaysDisplayNext" -- "$cur"))
            elif [[ $COMP_CWORD -eq 3 && ${prev,,} == alwaysdisplaynext ]]; then
                COMPREPLY=($(compgen -W "on off" -- "$cur"))
            fi
            ;;
        help) COMPREPLY=($(compgen -W "list export import restore import-contacts upcoming export-ics publish settings" -- "$cur")) ;;
    esac
}
complete -F _fennimore_cli fennimore-cli
