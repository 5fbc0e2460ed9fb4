# fish completion for fennimore-cli
set -l commands list export import restore import-contacts upcoming export-ics publish settings help
complete -c fennimore-cli -f
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -l help -d 'Show the commands'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a list -d 'The reminder list'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a export -d 'The store as registry text'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a import -d 'Registry text into the store'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a restore -d 'Make the store equal to a backup'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a import-contacts -d 'Birthdays from vCard contacts'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a upcoming -d 'What is coming up today'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a export-ics -d 'Every entry as an iCalendar event'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a publish -d 'Keep a calendar on a server in step'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a settings -d 'The display and reminder values'
complete -c fennimore-cli -n "not __fish_seen_subcommand_from $commands" -a help -d 'Describe a command'
complete -c fennimore-cli -n "__fish_seen_subcommand_from list" -l by-name -d 'Sort by name'
complete -c fennimore-cli -n "__fish_seen_subcommand_from list" -l format -x -a 'text json'
complete -c fennimore-cli -n "__fish_seen_subcommand_from upcoming" -l format -x -a 'text tsv json'
complete -c fennimore-cli -n "__fish_seen_subcommand_from upcoming" -l notify -d 'Desktop notifications'
complete -c fennimore-cli -n "__fish_seen_subcommand_from publish" -l user -x -d 'User name on the server'
complete -c fennimore-cli -n "__fish_seen_subcommand_from publish" -l password-stdin -d 'Read the password from standard input'
complete -c fennimore-cli -n "__fish_seen_subcommand_from publish" -l ca-file -r -F -d 'Trusted certificate authorities (PEM)'
complete -c fennimore-cli -n "__fish_seen_subcommand_from export import restore import-contacts export-ics" -F
complete -c fennimore-cli -n "__fish_seen_subcommand_from import-contacts" -l book -x -d 'Address book on the server'
complete -c fennimore-cli -n "__fish_seen_subcommand_from import-contacts" -l user -x -d 'User name on the server'
complete -c fennimore-cli -n "__fish_seen_subcommand_from import-contacts" -l password-stdin -d 'Read the password from standard input'
complete -c fennimore-cli -n "__fish_seen_subcommand_from import-contacts" -l ca-file -r -F -d 'Certificate authorities (PEM)'
complete -c fennimore-cli -n "__fish_seen_subcommand_from settings" -a 'DisplayPeriod CardReminderPeriod GiftReminderPeriod AlwaysDisplayNext'
complete -c fennimore-cli -n "__fish_seen_subcommand_from help" -a "$commands"
