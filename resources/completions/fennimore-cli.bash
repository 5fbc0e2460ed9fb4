# bash completion for fennimore-cli
_fennimore_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "list add edit delete export import restore import-contacts upcoming export-ics publish settings help --help --version" -- "$cur"))
        return
    fi
    # "--format=" reaches us as the words "--format" and "=" (bash breaks words at "="), with
    # what follows the "=" as the current word.
    local option=$prev equals=""
    if [[ $cur == = ]]; then
        cur=""
        equals=1
    elif [[ $prev == = ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
        equals=1
    fi
    if [[ $option == --ca-file ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    if [[ $option == --format ]]; then
        case $command in
            list) COMPREPLY=($(compgen -W "text json" -- "$cur")) ;;
            upcoming) COMPREPLY=($(compgen -W "text tsv json" -- "$cur")) ;;
        esac
        return
    fi
    # --notify takes its value only after "=".
    if [[ $option == --notify && -n $equals ]]; then
        COMPREPLY=($(compgen -W "each" -- "$cur"))
        return
    fi
    if [[ $option == --task-days ]]; then
        COMPREPLY=($(compgen -W "3 7 10 14" -- "$cur"))
        return
    fi
    case $command in
        list) COMPREPLY=($(compgen -W "--by-name --search --format --help" -- "$cur")) ;;
        upcoming) COMPREPLY=($(compgen -W "--format --notify --notify=each --help" -- "$cur")) ;;
        add)
            if [[ $COMP_CWORD -eq 2 ]]; then
                COMPREPLY=($(compgen -W "birthday occasion" -- "$cur"))
            elif [[ ${COMP_WORDS[2]} == birthday ]]; then
                COMPREPLY=($(compgen -W "--card --gift --help" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "--task --task-days --help" -- "$cur"))
            fi
            ;;
        edit) COMPREPLY=($(compgen -W "--first --last --description --date --card --no-card --gift --no-gift --task --no-task --task-days --help" -- "$cur")) ;;
        delete) COMPREPLY=($(compgen -W "--yes --help" -- "$cur")) ;;
        publish) COMPREPLY=($(compgen -W "--calendar --force --user --password-stdin --ca-file --help" -- "$cur")) ;;
        import-contacts)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--anniversaries --verbose --book --user --password-stdin --ca-file --help" -- "$cur"))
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
        help) COMPREPLY=($(compgen -W "list add edit delete export import restore import-contacts upcoming export-ics publish settings" -- "$cur")) ;;
    esac
}
complete -F _fennimore_cli fennimore-cli
