#!/usr/bin/env bash
# The completions of bash, zsh and fish offer what fennimore-cli takes, also after "=":
# "fennimore-cli list --format=<TAB>" offers text and json in each shell.
#
# usage: completions_test.sh COMPLETIONS_FOLDER
set -u
folder=$(cd "${1:?completions folder}" && pwd)
failures=0
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        echo "ok - $1"
    else
        echo "not ok - $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}
work=$(mktemp -d /tmp/fen-completions-XXXXXX)
trap 'rm -rf "$work"' EXIT

# bash: the words as bash hands them over, "=" a word of its own.
bash_offers() {
    bash -c '. "$1"; shift; compopt() { :; }
        COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 )); _fennimore_cli
        printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd" "' _ "$folder/fennimore-cli.bash" "$@"
}
check "bash: --format=" "json text" "$(bash_offers fennimore-cli list --format =)"
check "bash: --format=j" "json" "$(bash_offers fennimore-cli list --format = j)"
check "bash: upcoming --format=" "json text tsv" "$(bash_offers fennimore-cli upcoming --format =)"
check "bash: --notify=" "each" "$(bash_offers fennimore-cli upcoming --notify =)"
check "bash: --task-days=" "10 14 3 7" "$(bash_offers fennimore-cli add occasion X --task-days =)"
check "bash: add" "birthday occasion" "$(bash_offers fennimore-cli add '')"
check "bash: commands" "add delete edit" "$(bash_offers fennimore-cli '' | tr ' ' '\n' | grep -x 'add\|edit\|delete' | paste -sd' ')"
check "bash: edit options" "--no-card --no-gift --no-task" "$(bash_offers fennimore-cli edit X --no)"

# fish: as it completes a command line.
fish_offers() {
    fish -c "source '$folder/fennimore-cli.fish'; complete -C '$1'" | cut -f1 | sort | paste -sd' '
}
check "fish: --format=" "--format=json --format=text" "$(fish_offers 'fennimore-cli list --format=')"
check "fish: --notify=" "--notify=each" "$(fish_offers 'fennimore-cli upcoming --notify=')"
check "fish: --task-days=" "--task-days=10 --task-days=14 --task-days=3 --task-days=7" \
    "$(fish_offers 'fennimore-cli add occasion X --task-days=')"
check "fish: add" "birthday occasion" "$(fish_offers 'fennimore-cli add ')"

# zsh: a real interactive zsh on a pseudo-terminal, asked to list the choices.
cat >"$work/offers.zsh" <<'ZSH'
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "fpath=($1 \$fpath); autoload -U compinit; compinit -u -D; PS1='>'"
zpty -w z "zstyle ':completion:*' list-separator ''; bindkey '^I' list-choices"
zpty -w z "print READ''Y"
zpty -r -m z out '*READY*'
zpty -w -n z "$2"$'\t'
all=""
# Read until the list of choices (or a beep for none) follows the line typed: at most 30 s.
for i in {1..300}; do
    while zpty -r -t z chunk; do all+=$chunk; done
    [[ $all == *"$2"*$'\e[A'* || $all == *"$2"$'\a'* ]] && break
    sleep 0.1
done
print -r -- "$all"
zpty -d z
ZSH
zsh_offers() {
    # The choices are listed below the line, between "clear to the end" and "cursor up": values
    # side by side, options one a line with their description.
    zsh -f "$work/offers.zsh" "$folder" "$1" 2>/dev/null | tr -d '\r' | perl -0777 -ne '
        s/.*\e\[J//s; s/\e\[\d*A.*//s; s/\e\[[0-9;]*[A-Za-z]//g;
        for (split /\n/) { my @w = split; push @o, /^--/ ? $w[0] : @w }
        print join(" ", sort @o)'
}
check "zsh: --format=" "json text" "$(zsh_offers 'fennimore-cli list --format=')"
check "zsh: --task-days=" "10 14 3 7" "$(zsh_offers 'fennimore-cli add occasion X --task-days=')"
check "zsh: settings value" "off on" "$(zsh_offers 'fennimore-cli settings AlwaysDisplayNext o')"
check "zsh: edit options" "--no-card --no-gift --no-task" "$(zsh_offers 'fennimore-cli edit X --no')"

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
