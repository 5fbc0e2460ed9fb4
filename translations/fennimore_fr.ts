<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Companion</name>
    <message>
        <source>the entry %1 changed during the export; try again</source>
        <translation>l’entrée %1 a changé pendant l’export ; réessayez</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>option « %1 » inconnue</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>l’option %1 ne prend pas de valeur</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>l’option %1 demande une valeur</translation>
    </message>
    <message>
        <source>usage:</source>
        <translation>usage :</translation>
    </message>
    <message>
        <source>unexpected arguments</source>
        <translation>arguments en trop</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argument inattendu « %1 »</translation>
    </message>
    <message>
        <source>unknown format &quot;%1&quot;</source>
        <translation>format « %1 » inconnu</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date: give YYYY-MM-DD, or --MM-DD (MM-DD) when the year is unknown</source>
        <translation>« %1 » n’est pas une date : indiquez AAAA-MM-JJ, ou --MM-JJ (MM-JJ) si l’année est inconnue</translation>
    </message>
    <message>
        <source>nothing was changed: %1 (%2)</source>
        <translation>rien n’a été modifié : %1 (%2)</translation>
    </message>
    <message>
        <source>--task-days takes 3, 7, 10 or 14, not &quot;%1&quot;</source>
        <translation>--task-days accepte 3, 7, 10 ou 14, pas « %1 »</translation>
    </message>
    <message>
        <source>a birthday needs a first or a last name</source>
        <translation>un anniversaire demande un prénom ou un nom</translation>
    </message>
    <message>
        <source>an occasion needs a description</source>
        <translation>un événement demande une description</translation>
    </message>
    <message>
        <source>a first or a last name holds at most %1 characters</source>
        <translation>un prénom ou un nom compte au plus %1 caractères</translation>
    </message>
    <message>
        <source>a description or a task text holds at most %1 characters</source>
        <translation>une description ou une tâche compte au plus %1 caractères</translation>
    </message>
    <message>
        <source>the year must be from 1900 to 2099; leave it out (--MM-DD) when it is unknown</source>
        <translation>l’année doit être comprise entre 1900 et 2099 ; omettez-la (--MM-JJ) si elle est inconnue</translation>
    </message>
    <message>
        <source>the entry has no type</source>
        <translation>l’entrée n’a pas de type</translation>
    </message>
    <message>
        <source>%1 could not be read completely; nothing was changed</source>
        <translation>%1 n’a pas pu être lu entièrement ; rien n’a été modifié</translation>
    </message>
    <message>
        <source>the settings store did not take the change; nothing was changed (%1)</source>
        <translation>la base des réglages n’a pas accepté la modification ; rien n’a été modifié (%1)</translation>
    </message>
    <message>
        <source>no entry has the key or the name &quot;%1&quot;</source>
        <translation>aucune entrée n’a la clé ou le nom « %1 »</translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; names %n entries; give one of their keys:</source>
        <translation>
            <numerusform>« %1 » désigne %n entrée ; indiquez sa clé :</numerusform>
            <numerusform>« %1 » désigne %n entrées ; indiquez l’une de leurs clés :</numerusform>
        </translation>
    </message>
    <message>
        <source>Added %1.</source>
        <translation>Entrée %1 ajoutée.</translation>
    </message>
    <message>
        <source>say what to add: birthday or occasion</source>
        <translation>que faut-il ajouter : birthday (anniversaire) ou occasion (événement) ?</translation>
    </message>
    <message>
        <source>a birthday takes FIRST [LAST] DATE</source>
        <translation>un anniversaire prend FIRST [LAST] DATE</translation>
    </message>
    <message>
        <source>a task belongs to an occasion</source>
        <translation>une tâche va avec un événement</translation>
    </message>
    <message>
        <source>an occasion takes DESCRIPTION DATE</source>
        <translation>un événement prend DESCRIPTION DATE</translation>
    </message>
    <message>
        <source>cards and gifts belong to a birthday</source>
        <translation>cartes et cadeaux vont avec un anniversaire</translation>
    </message>
    <message>
        <source>unknown entry type &quot;%1&quot;; give birthday or occasion</source>
        <translation>type d’entrée « %1 » inconnu ; indiquez birthday ou occasion</translation>
    </message>
    <message>
        <source>give one KEY-OR-NAME</source>
        <translation>indiquez un seul KEY-OR-NAME (clé ou nom)</translation>
    </message>
    <message>
        <source>%1 and %2 contradict</source>
        <translation>%1 et %2 se contredisent</translation>
    </message>
    <message>
        <source>nothing to change: give the fields to change</source>
        <translation>rien à modifier : indiquez les champs à changer</translation>
    </message>
    <message>
        <source>%1 is a birthday: --description and the task options are for occasions</source>
        <translation>%1 est un anniversaire : --description et les options de tâche sont pour les événements</translation>
    </message>
    <message>
        <source>%1 is an occasion: the names, --card and --gift are for birthdays</source>
        <translation>%1 est un événement : les noms, --card et --gift sont pour les anniversaires</translation>
    </message>
    <message>
        <source>Changed %1.</source>
        <translation>Entrée %1 modifiée.</translation>
    </message>
    <message>
        <source>delete asks before it removes an entry, and standard input is no terminal to ask on; give --yes</source>
        <translation>delete demande confirmation avant de supprimer une entrée, mais l’entrée standard n’est pas un terminal ; indiquez --yes</translation>
    </message>
    <message>
        <source>%1 could not be read completely; nothing was deleted</source>
        <translation>%1 n’a pas pu être lu entièrement ; rien n’a été supprimé</translation>
    </message>
    <message>
        <source>Nothing was deleted.</source>
        <translation>Rien n’a été supprimé.</translation>
    </message>
    <message>
        <source>%1 changed while the question was open; nothing was deleted</source>
        <translation>%1 a changé pendant que la question attendait sa réponse ; rien n’a été supprimé</translation>
    </message>
    <message>
        <source>Deleted %1.</source>
        <translation>Entrée %1 supprimée.</translation>
    </message>
    <message>
        <source>the text could not be written</source>
        <translation>le texte n’a pas pu être écrit</translation>
    </message>
    <message>
        <source>it is larger than 1 GB</source>
        <translation>il dépasse 1 Go</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <translation>impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>expected one FILE</source>
        <translation>un seul fichier (FILE) attendu</translation>
    </message>
    <message>
        <source>nothing was imported</source>
        <translation>rien n’a été importé</translation>
    </message>
    <message>
        <source>nothing was restored</source>
        <translation>rien n’a été restauré</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>neither XDG_STATE_HOME nor HOME is set</source>
        <translation>ni XDG_STATE_HOME ni HOME n’est défini</translation>
    </message>
    <message>
        <source>the settings store cannot be read: %1</source>
        <translation>la base des réglages ne peut pas être lue : %1</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>too many backups in %1 this second</source>
        <translation>trop de sauvegardes dans %1 en une seconde</translation>
    </message>
    <message>
        <source>%1 added, %2 updated, 0 renumbered</source>
        <translation>ajoutées : %1, mises à jour : %2, renumérotées : 0</translation>
    </message>
    <message numerus="yes">
        <source>%1 added, %2 updated, %n renumbered (their keys held other entries)</source>
        <translation>
            <numerusform>ajoutées : %1, mises à jour : %2, renumérotée : %n (sa clé était prise par une autre entrée)</numerusform>
            <numerusform>ajoutées : %1, mises à jour : %2, renumérotées : %n (leurs clés étaient prises par d’autres entrées)</numerusform>
        </translation>
    </message>
    <message>
        <source>no backup could be written (%1); nothing was restored</source>
        <translation>aucune sauvegarde n’a pu être écrite (%1) ; rien n’a été restauré</translation>
    </message>
    <message>
        <source>Restored from %1. The entries it replaced are in %2</source>
        <translation>Restauré depuis %1. Les entrées remplacées se trouvent dans %2</translation>
    </message>
    <message>
        <source>no birthday</source>
        <translation>pas d’anniversaire</translation>
    </message>
    <message>
        <source>a birthday that is no date of the calendar</source>
        <translation>un anniversaire qui n’existe pas au calendrier</translation>
    </message>
    <message>
        <source>a birth year before 1900 or after 2999</source>
        <translation>une année de naissance avant 1900 ou après 2999</translation>
    </message>
    <message numerus="yes">
        <source>%n cards were passed over: %1</source>
        <translation>
            <numerusform>%n fiche ignorée : %1</numerusform>
            <numerusform>%n fiches ignorées : %1</numerusform>
        </translation>
    </message>
    <message>
        <source>no such file or folder: %1</source>
        <translation>fichier ou dossier introuvable : %1</translation>
    </message>
    <message>
        <source>FENNIMORE_CONTACTS names no file or folder: %1</source>
        <translation>FENNIMORE_CONTACTS ne désigne aucun fichier ni dossier : %1</translation>
    </message>
    <message>
        <source>Fetching cards: %1 of %2</source>
        <translation>Récupération des fiches : %1 sur %2</translation>
    </message>
    <message>
        <source>the server %1 has several address books: %2; name one with --book NAME</source>
        <translation>le serveur %1 a plusieurs carnets d’adresses : %2 ; choisissez-en un avec --book NAME</translation>
    </message>
    <message>
        <source>The password kept in the secret store was refused; give the new one with --password-stdin.</source>
        <translation>Le mot de passe conservé dans le trousseau a été refusé ; donnez le nouveau avec --password-stdin.</translation>
    </message>
    <message>
        <source>Contacts from the address book &quot;%1&quot; at %2</source>
        <translation>Contacts du carnet d’adresses « %1 » sur %2</translation>
    </message>
    <message>
        <source>no contacts source: give a vCard file or folder as PATH, or an address book&apos;s server address as URL, or set FENNIMORE_CONTACTS</source>
        <translation>aucune source de contacts : indiquez un fichier ou un dossier vCard comme PATH, l’adresse du serveur d’un carnet d’adresses comme URL, ou définissez FENNIMORE_CONTACTS</translation>
    </message>
    <message>
        <source>%1 was not read: %2</source>
        <translation>%1 n’a pas été lu : %2</translation>
    </message>
    <message numerus="yes">
        <source>%n contacts could not be saved to %1: %2</source>
        <translation>
            <numerusform>%n contact n’a pas pu être enregistré dans %1 : %2</numerusform>
            <numerusform>%n contacts n’ont pas pu être enregistrés dans %1 : %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be read completely; nothing was listed</source>
        <translation>%1 n’a pas pu être lu entièrement ; rien n’a été listé</translation>
    </message>
    <message>
        <source>the list could not be written</source>
        <translation>la liste n’a pas pu être écrite</translation>
    </message>
    <message>
        <source>the reminder list, one entry per line</source>
        <translation>la liste des rappels, une entrée par ligne</translation>
    </message>
    <message>
        <source>Prints one line per entry in the list&apos;s order, By Priority (soonest first) or, with
--by-name, By Name. Fields are separated by one TAB: key, type, name, date, days
phrase, marks (card, gift, task joined by &quot;,&quot;; &quot;-&quot; when none). Inside a field a
backslash is written \\, a TAB \t, a line feed \n and a carriage return \r;
other control characters, DEL and bidirectional controls as \xHH or \uHHHH, so that
no name can steer the terminal. --search TEXT lists only the entries whose displayed
name holds TEXT, without regard to case.
--format=json writes a JSON array with one object per entry (version 2 in the manual
page): &quot;key&quot;, &quot;type&quot; (&quot;birthday&quot; or &quot;occasion&quot;), &quot;name&quot;, &quot;date&quot;
(&quot;1980-03-10&quot;, or &quot;--03-10&quot; when the year is unknown), &quot;year&quot; (null when unknown),
&quot;date_text&quot; (as the window shows the date) and &quot;phrase&quot;, &quot;days&quot; (days to go),
&quot;years&quot; (age or years at the next occurrence, null when the year is unknown),
&quot;card&quot;, &quot;gift&quot; and &quot;task&quot; (true or false).
</source>
        <translation>Affiche une ligne par entrée, dans l’ordre de la liste : Par échéance (la plus proche
d’abord) ou, avec --by-name, Par nom. Les champs sont séparés par une TAB : clé, type,
nom, date, échéance en clair, marques (card, gift, task reliées par &quot;,&quot; ; &quot;-&quot; s’il n’y
en a aucune). Dans un champ, une barre oblique inverse s’écrit \\, une TAB \t, un saut
de ligne \n et un retour chariot \r ; les autres caractères de contrôle, DEL et les
contrôles bidirectionnels s’écrivent \xHH ou \uHHHH, pour qu’aucun nom ne puisse piloter
le terminal. --search TEXT ne liste que les entrées dont le nom affiché contient TEXT,
sans tenir compte de la casse.
--format=json écrit un tableau JSON avec un objet par entrée (version 2 dans la page de
manuel), toujours avec les mots anglais : &quot;key&quot;, &quot;type&quot; (&quot;birthday&quot; ou &quot;occasion&quot;),
&quot;name&quot;, &quot;date&quot; (&quot;1980-03-10&quot;, ou &quot;--03-10&quot; si l’année est inconnue), &quot;year&quot; (null si
inconnue), &quot;date_text&quot; (la date telle que la fenêtre l’affiche) et &quot;phrase&quot;, &quot;days&quot;
(jours restants), &quot;years&quot; (âge ou nombre d’années à la prochaine occurrence, null si
l’année est inconnue), &quot;card&quot;, &quot;gift&quot; et &quot;task&quot; (true ou false).
</translation>
    </message>
    <message>
        <source>a new birthday or occasion</source>
        <translation>un nouvel anniversaire ou événement</translation>
    </message>
    <message>
        <source>  fennimore-cli add birthday FIRST [LAST] DATE [--card] [--gift]
  fennimore-cli add occasion DESCRIPTION DATE [--task TEXT] [--task-days 3|7|10|14]

Adds an entry as the program&apos;s New Birthday and New Occasion do, with their checks:
a birthday needs a first or a last name, an occasion a description; names,
descriptions and task texts hold at most 30 characters; a task needs its text; a
second birthday of the same name or occasion of the same description is refused
with the program&apos;s message. Use &quot;&quot; for a name left empty. DATE is 1980-03-10, or
--03-10 (03-10) when the year is unknown; years run from 1900 to 2099. --card and
--gift ask for the card and gift reminders; --task TEXT schedules the occasion&apos;s task
--task-days (3, 7, 10 or 14; 7 when not given) days before. Prints the new key.
Exits with 1 when the store refused the entry or could not take it, 2 when an
argument breaks a rule above.
</source>
        <translation>  fennimore-cli add birthday FIRST [LAST] DATE [--card] [--gift]
  fennimore-cli add occasion DESCRIPTION DATE [--task TEXT] [--task-days 3|7|10|14]

Ajoute une entrée comme le font Nouvel anniversaire et Nouvel événement dans le
programme, avec les mêmes contrôles : un anniversaire demande un prénom ou un nom, un
événement une description ; noms, descriptions et tâches comptent au plus 30
caractères ; une tâche demande son texte ; un deuxième anniversaire du même nom ou un
deuxième événement de même description est refusé avec le message du programme.
Indiquez &quot;&quot; pour un nom laissé vide. DATE s’écrit 1980-03-10, ou --03-10 (03-10) si
l’année est inconnue ; les années vont de 1900 à 2099. --card et --gift demandent les
rappels de carte et de cadeau ; --task TEXT prévoit la tâche de l’événement
--task-days jours avant (3, 7, 10 ou 14 ; 7 par défaut). Affiche la nouvelle clé.
Se termine avec 1 si la base a refusé l’entrée ou n’a pas pu l’enregistrer, avec 2 si
un argument enfreint l’une des règles ci-dessus.
</translation>
    </message>
    <message>
        <source>changes the fields given of one entry</source>
        <translation>modifie les champs indiqués d’une entrée</translation>
    </message>
    <message>
        <source>Options: --first TEXT, --last TEXT, --description TEXT, --date DATE, --card or
--no-card, --gift or --no-gift, --task TEXT or --no-task, --task-days 3|7|10|14.

Changes the entry with the key (&quot;#12&quot;, as list prints it) or the displayed name
(compared without regard to case). Only the fields given change; the rest keep what
the store holds at that moment, even when the program changed them since, because the
entry is read and written in one transaction. The checks of add apply. A name that
several entries have is refused with their keys (exit 2). --no-task keeps the task&apos;s
text and days, as the program&apos;s editor does.
</source>
        <translation>Options : --first TEXT, --last TEXT, --description TEXT, --date DATE, --card ou
--no-card, --gift ou --no-gift, --task TEXT ou --no-task, --task-days 3|7|10|14.

Modifie l’entrée qui a cette clé (&quot;#12&quot;, telle que list l’affiche) ou ce nom affiché
(sans tenir compte de la casse). Seuls les champs indiqués changent ; les autres gardent
ce que contient la base à cet instant, même si le programme les a changés entre-temps,
car l’entrée est lue et écrite dans une seule transaction. Les contrôles de add
s’appliquent. Un nom porté par plusieurs entrées est refusé avec leurs clés (code 2).
--no-task garde le texte et les jours de la tâche, comme l’éditeur du programme.
</translation>
    </message>
    <message>
        <source>removes one entry</source>
        <translation>supprime une entrée</translation>
    </message>
    <message>
        <source>Removes the entry with the key or the displayed name, as edit finds it. Asks first
when standard input is a terminal; --yes removes without asking. Without --yes and
without a terminal nothing is removed (exit 2). Exits with 1 when no entry has the
key or name or the answer was not yes.
</source>
        <translation>Supprime l’entrée qui a cette clé ou ce nom affiché, trouvée comme pour edit. Demande
d’abord confirmation si l’entrée standard est un terminal ; --yes supprime sans
demander. Sans --yes et sans terminal, rien n’est supprimé (code 2). Se termine avec 1
si aucune entrée n’a cette clé ou ce nom, ou si la réponse n’était pas &quot;yes&quot;.
</translation>
    </message>
    <message>
        <source>the application key as registry text</source>
        <translation>la clé de l’application en texte de registre</translation>
    </message>
    <message>
        <source>Writes the application key with every entry in the registry text format (UTF-8) to
FILE, replacing it only once the whole text is written, or to standard output when
FILE is absent or &quot;-&quot;.
</source>
        <translation>Écrit la clé de l’application avec toutes les entrées au format texte de registre
(UTF-8) dans FILE, en ne le remplaçant qu’une fois tout le texte écrit, ou sur la
sortie standard si FILE est absent ou vaut &quot;-&quot;.
</translation>
    </message>
    <message>
        <source>registry text into the settings store</source>
        <translation>du texte de registre dans la base des réglages</translation>
    </message>
    <message>
        <source>Reads registry text (UTF-8, or UTF-16LE with a byte order mark) from FILE, or from
standard input when FILE is &quot;-&quot;, and stores all of it in one step: when any line
is wrong or the store cannot take the change, nothing is imported. Only a regular
file (or standard input) of at most 1 GB is read. An entry never replaces another:
when its key holds an entry of another type or name, it is stored under a free key;
when the store holds the same entry (type and name), that entry is updated. Says how
many entries were added, updated and renumbered.
</source>
        <translation>Lit du texte de registre (UTF-8, ou UTF-16LE avec indicateur d’ordre des octets) depuis
FILE, ou depuis l’entrée standard si FILE vaut &quot;-&quot;, et enregistre le tout en une seule
étape : si une ligne est fausse ou si la base ne peut pas accepter la modification,
rien n’est importé. Seul un fichier ordinaire (ou l’entrée standard) d’au plus 1 Go
est lu. Une entrée n’en remplace jamais une autre : si sa clé contient une entrée d’un
autre type ou d’un autre nom, elle est enregistrée sous une clé libre ; si la base
contient la même entrée (type et nom), celle-ci est mise à jour. Indique combien
d’entrées ont été ajoutées, mises à jour et renumérotées.
</translation>
    </message>
    <message>
        <source>make the settings store equal to a backup</source>
        <translation>ramener la base des réglages à une sauvegarde</translation>
    </message>
    <message>
        <source>Reads registry text as import does and makes the application key equal to it:
entries not in FILE are removed. First the store as it is is exported to a new file
in $XDG_STATE_HOME/fennimore/backups/ (~/.local/state/fennimore/backups/), named by
date and time and readable by you alone; the command says where. When the backup
cannot be written or the store cannot take the change, nothing is restored.
</source>
        <translation>Lit du texte de registre comme import et rend la clé de l’application identique à ce
texte : les entrées absentes de FILE sont supprimées. La base telle qu’elle est est
d’abord exportée dans un nouveau fichier de $XDG_STATE_HOME/fennimore/backups/
(~/.local/state/fennimore/backups/), nommé d’après la date et l’heure et lisible par
vous seul ; la commande indique où. Si la sauvegarde ne peut pas être écrite ou si la
base ne peut pas accepter la modification, rien n’est restauré.
</translation>
    </message>
    <message>
        <source>birthdays from vCard contacts or a CardDAV address book into the store</source>
        <translation>les anniversaires de contacts vCard ou d’un carnet CardDAV dans la base</translation>
    </message>
    <message>
        <source>what is coming up today, with card, gift and task reminders</source>
        <translation>ce qui approche aujourd’hui, avec les rappels de cartes, cadeaux et tâches</translation>
    </message>
    <message>
        <source>Prints the entries whose days to go are at most DisplayPeriod, soonest first, with
their days phrase (or, when none is that close and AlwaysDisplayNext is on, the next
ones), then &quot;Card reminder&quot; and &quot;Gift reminder&quot; lines for birthdays within
CardReminderPeriod and GiftReminderPeriod and &quot;Task&quot; lines for occasions within
their task period. Prints nothing when nothing is due. --format=tsv writes TAB-
separated fields: kind, key, name, days to go, days phrase, task text. --format=json
writes a JSON array with one object per item: &quot;kind&quot;, &quot;key&quot;, &quot;name&quot;, &quot;date&quot; and
&quot;year&quot; (as list gives them), &quot;phrase&quot; (text), &quot;days&quot; (days to go) and &quot;task&quot; (the
task&apos;s text, null but for tasks).
--notify sends one desktop notification instead that sums up the items not shown yet
today (kept in $XDG_STATE_HOME/fennimore/notified): the first ones, then &quot;and N
more&quot;. Clicking it opens the window or brings it forward; a process of its own waits
for the click until the notification closes or the day ends. --notify=each sends one
notification per item. Fails when there is no notification service.
</source>
        <translation>Affiche les entrées qui sont à au plus DisplayPeriod jours, la plus proche d’abord,
avec leur échéance en clair (ou, si aucune n’est aussi proche et que AlwaysDisplayNext
est activé, les suivantes), puis des lignes &quot;Carte&quot; et &quot;Cadeau&quot; pour les anniversaires
dans les délais CardReminderPeriod et GiftReminderPeriod, et des lignes &quot;Tâche&quot; pour
les événements dans le délai de leur tâche. N’affiche rien si rien n’est proche.
--format=tsv écrit des champs séparés par des TAB : nature, clé, nom, jours restants,
échéance en clair, texte de la tâche. --format=json écrit un tableau JSON avec un objet
par élément : &quot;kind&quot;, &quot;key&quot;, &quot;name&quot;, &quot;date&quot; et &quot;year&quot; (comme list les donne), &quot;phrase&quot;
(texte), &quot;days&quot; (jours restants) et &quot;task&quot; (le texte de la tâche, null sauf pour les
tâches). TSV et JSON emploient toujours les mots anglais.
--notify envoie à la place une notification de bureau qui résume les éléments pas
encore montrés aujourd’hui (notés dans $XDG_STATE_HOME/fennimore/notified) : les
premiers, puis &quot;et N autres&quot;. Un clic dessus ouvre la fenêtre ou la met au premier
plan ; un processus dédié attend le clic jusqu’à la fermeture de la notification ou la
fin de la journée. --notify=each envoie une notification par élément. Échoue s’il n’y a
pas de service de notifications.
</translation>
    </message>
    <message>
        <source>every entry as a yearly event of an iCalendar file</source>
        <translation>chaque entrée comme événement annuel d’un fichier iCalendar</translation>
    </message>
    <message>
        <source>Writes every entry as a yearly all-day event (iCalendar, RFC 5545) with alarms at the
card, gift and task lead times, to FILE, replacing it only once the whole file is
written, or to standard output when FILE is absent or &quot;-&quot;. Each event keeps one
identity (UID) for its entry across exports, unique to this store and never given to
another entry.
</source>
        <translation>Écrit chaque entrée comme un événement annuel sur la journée entière (iCalendar, RFC
5545) avec des alarmes aux délais de la carte, du cadeau et de la tâche, dans FILE, en
ne le remplaçant qu’une fois tout le fichier écrit, ou sur la sortie standard si FILE
est absent ou vaut &quot;-&quot;. Chaque événement garde d’un export à l’autre une même identité
(UID) pour son entrée, unique dans cette base et jamais donnée à une autre entrée.
</translation>
    </message>
    <message>
        <source>keeps a calendar on a CalDAV server in step with the store</source>
        <translation>tient un calendrier d’un serveur CalDAV à jour avec la base</translation>
    </message>
    <message>
        <source>Brings a calendar on a CalDAV server in step with the store: one event per entry,
exactly as export-ics writes it, each a resource of its own named after its UID.
URL is a calendar&apos;s address, or the server&apos;s or the user&apos;s: the user&apos;s calendars are
found there (/.well-known/caldav, the user&apos;s principal and calendar home) and the one
named &quot;Birthdays&quot; is used, made with a colour when there is none; --calendar NAME
uses (or makes) the calendar of that name instead. Without URL, the calendar published
to last time. Only what changed since the last run is sent; new events only where
none is, changes and deletions only where the event is still as it was published, so
a change made by someone else is reported by the entry&apos;s name, never overwritten.
Events are compared by what they say, however the server rewrote them. --force
replaces the events of entries that someone changed on the server with the entries&apos;
own, and deletes those of deleted entries. Events of entries deleted here are deleted
there; events of other programs are never touched. What was published is kept in
$XDG_STATE_HOME/fennimore/published/. The user name comes from --user or the address
(https://NAME@host/...); the password from the first line of standard input with
--password-stdin, else the desktop&apos;s secret store, else it is asked on the terminal,
and kept in the secret store once the server took it. --ca-file trusts the certificate
authorities of a PEM file besides the system&apos;s and those of $SSL_CERT_FILE and
$SSL_CERT_DIR; a copy of it is kept for the server, so the timer&apos;s runs need no
options. Prints how many events were new, changed, deleted and unchanged. Exits with
1 when the calendar could not be brought in step or a change was left alone; a later
run goes on from there.
</source>
        <translation>Met un calendrier d’un serveur CalDAV à jour avec la base : un événement par entrée,
exactement tel que export-ics l’écrit, chacun une ressource à part nommée d’après son
UID. URL est l’adresse d’un calendrier, ou celle du serveur ou de l’utilisateur : les
calendriers de l’utilisateur y sont cherchés (/.well-known/caldav, le principal de
l’utilisateur et le dossier de ses calendriers) et celui nommé &quot;Birthdays&quot; est utilisé,
créé avec une couleur s’il n’existe pas ; --calendar NAME utilise (ou crée) plutôt le
calendrier de ce nom. Sans URL, le calendrier de la dernière publication. Seul ce qui a
changé depuis la dernière exécution est envoyé ; les nouveaux événements seulement là
où il n’y en a pas, les modifications et suppressions seulement là où l’événement est
encore tel qu’il a été publié, si bien qu’une modification faite par quelqu’un d’autre
est signalée par le nom de l’entrée, jamais écrasée. Les événements sont comparés par
leur contenu, quelle que soit la façon dont le serveur les a réécrits. --force remplace
les événements des entrées modifiés sur le serveur par ceux des entrées, et supprime
ceux des entrées supprimées. Les événements des entrées supprimées ici y sont
supprimés ; ceux des autres programmes ne sont jamais touchés. Ce qui a été publié est
noté dans $XDG_STATE_HOME/fennimore/published/. Le nom d’utilisateur vient de --user
ou de l’adresse (https://NAME@hôte/...) ; le mot de passe de la première ligne de
l’entrée standard avec --password-stdin, sinon du trousseau du bureau, sinon il est
demandé dans le terminal, puis conservé dans le trousseau une fois accepté par le
serveur. --ca-file fait confiance aux autorités de certification d’un fichier PEM en
plus de celles du système et de $SSL_CERT_FILE et $SSL_CERT_DIR ; une copie en est
conservée pour le serveur, les exécutions du minuteur n’ont donc besoin d’aucune
option. Indique combien d’événements sont nouveaux, modifiés, supprimés et inchangés.
Se termine avec 1 si le calendrier n’a pas pu être mis à jour ou si une modification a
été laissée de côté ; une exécution suivante reprend à partir de là.
</translation>
    </message>
    <message>
        <source>the display and reminder values, shown or changed</source>
        <translation>les valeurs d’affichage et de rappel, affichées ou modifiées</translation>
    </message>
    <message>
        <source>Without arguments, shows the four values with their defaults: DisplayPeriod (14),
CardReminderPeriod (7), GiftReminderPeriod (7), days from 0 to 365, and
AlwaysDisplayNext (on or off). With NAME and VALUE, stores that one value; names
are compared without regard to case.
</source>
        <translation>Sans arguments, affiche les quatre valeurs avec leurs valeurs par défaut :
DisplayPeriod (14), CardReminderPeriod (7), GiftReminderPeriod (7), en jours de 0 à
365, et AlwaysDisplayNext (on ou off). Avec NAME et VALUE, enregistre cette valeur ;
les noms sont comparés sans tenir compte de la casse.
</translation>
    </message>
    <message>
        <source>usage: fennimore-cli &lt;command&gt; [arguments]

The terminal companion of Fennimore, on the same settings store as the program
($FENNIMORE_SETTINGS, else $XDG_CONFIG_HOME/fennimore/settings.sqlite3).

options: --help, --version

commands:
</source>
        <translation>usage : fennimore-cli &lt;commande&gt; [arguments]

Le compagnon en ligne de commande de Fennimore, sur la même base de réglages que le
programme ($FENNIMORE_SETTINGS, sinon $XDG_CONFIG_HOME/fennimore/settings.sqlite3).

options : --help, --version

commandes :
</translation>
    </message>
    <message>
        <source>
&quot;fennimore-cli &lt;command&gt; --help&quot; describes one command. Options take their value
as &quot;--opt value&quot; or &quot;--opt=value&quot;. Exit codes: 0 done, 1 failed, 2 wrong arguments.
</source>
        <translation>
&quot;fennimore-cli &lt;commande&gt; --help&quot; décrit une commande. Les options prennent leur valeur
sous la forme &quot;--opt valeur&quot; ou &quot;--opt=valeur&quot;. Codes de sortie : 0 réussi, 1 échec,
2 arguments incorrects.
</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>aucune commande indiquée</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>commande « %1 » inconnue</translation>
    </message>
    <message>
        <source>%1 new, %2 changed, %3 deleted, %4 unchanged</source>
        <translation>nouveaux : %1, modifiés : %2, supprimés : %3, inchangés : %4</translation>
    </message>
    <message>
        <source>no calendar yet: give the address of a calendar on a CalDAV server</source>
        <translation>pas encore de calendrier : indiquez l’adresse d’un calendrier sur un serveur CalDAV</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a calendar&apos;s address: it must start with https:// or http://</source>
        <translation>« %1 » n’est pas l’adresse d’un calendrier : elle doit commencer par https:// ou http://</translation>
    </message>
    <message>
        <source>Made the calendar &quot;%1&quot; at %2.</source>
        <translation>Calendrier « %1 » créé sur %2.</translation>
    </message>
    <message numerus="yes">
        <source>there is no settings file at %1; the %n events published from it to %2 were left as they are.</source>
        <translation>
            <numerusform>il n’y a pas de fichier de réglages à %1 ; l’événement publié depuis ce fichier sur %2 reste tel quel.</numerusform>
            <numerusform>il n’y a pas de fichier de réglages à %1 ; les %n événements publiés depuis ce fichier sur %2 restent tels quels.</numerusform>
        </translation>
    </message>
    <message>
        <source>Publishing: %1 of %2</source>
        <translation>Publication : %1 sur %2</translation>
    </message>
    <message>
        <source>Published to %1: %2.</source>
        <translation>Publié sur %1 : %2.</translation>
    </message>
    <message>
        <source>publish --force replaces the events changed on the server with the entries&apos; own, and deletes those of deleted entries.</source>
        <translation>publish --force remplace les événements modifiés sur le serveur par ceux des entrées, et supprime ceux des entrées supprimées.</translation>
    </message>
    <message>
        <source>--password-stdin found no password on standard input</source>
        <translation>--password-stdin n’a trouvé aucun mot de passe sur l’entrée standard</translation>
    </message>
    <message>
        <source>a password needs a user name: give it with --user NAME</source>
        <translation>un mot de passe demande un nom d’utilisateur : indiquez-le avec --user NAME</translation>
    </message>
    <message>
        <source>Password for %1 at %2: </source>
        <translation>Mot de passe de %1 sur %2 : </translation>
    </message>
    <message>
        <source>no password for %1 at %2: give it with --password-stdin or run the command in a terminal</source>
        <translation>pas de mot de passe pour %1 sur %2 : donnez-le avec --password-stdin ou lancez la commande dans un terminal</translation>
    </message>
    <message>
        <source>Give the user name with --user NAME.</source>
        <translation>Indiquez le nom d’utilisateur avec --user NAME.</translation>
    </message>
    <message>
        <source>the password was not kept, so it will be asked again next time: %1</source>
        <translation>le mot de passe n’a pas été conservé ; il sera demandé à nouveau la prochaine fois : %1</translation>
    </message>
    <message>
        <source>%1; give --ca-file again next time</source>
        <translation>%1 ; indiquez de nouveau --ca-file la prochaine fois</translation>
    </message>
    <message>
        <source>If the server&apos;s certificate comes from a certificate authority of your own, give that authority&apos;s certificate with --ca-file FILE; it is kept for the next runs.</source>
        <translation>Si le certificat du serveur vient de votre propre autorité de certification, donnez le certificat de cette autorité avec --ca-file FILE ; il est conservé pour les fois suivantes.</translation>
    </message>
    <message>
        <source>days ahead an entry counts as coming up</source>
        <translation>jours à l’avance où une entrée compte comme proche</translation>
    </message>
    <message>
        <source>days before a birthday its card is due</source>
        <translation>jours avant un anniversaire où la carte est due</translation>
    </message>
    <message>
        <source>days before a birthday its gift is due</source>
        <translation>jours avant un anniversaire où le cadeau est dû</translation>
    </message>
    <message>
        <source>show the next entries when none is that close</source>
        <translation>montrer les entrées suivantes quand aucune n’est aussi proche</translation>
    </message>
    <message>
        <source>default %1</source>
        <translation>défaut %1</translation>
    </message>
    <message>
        <source>%1 was not changed: %2 (%3)</source>
        <translation>%1 n’a pas été modifié : %2 (%3)</translation>
    </message>
    <message>
        <source>expected a NAME and a VALUE</source>
        <translation>NAME et VALUE attendus</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;; the settings are DisplayPeriod, CardReminderPeriod, GiftReminderPeriod and AlwaysDisplayNext</source>
        <translation>réglage « %1 » inconnu ; les réglages sont DisplayPeriod, CardReminderPeriod, GiftReminderPeriod et AlwaysDisplayNext</translation>
    </message>
    <message>
        <source>%1 must be on or off, not &quot;%2&quot;</source>
        <translation>%1 doit valoir on ou off, pas « %2 »</translation>
    </message>
    <message>
        <source>%1 must be a number of days from 0 to %2, not &quot;%3&quot;</source>
        <translation>%1 doit être un nombre de jours de 0 à %2, pas « %3 »</translation>
    </message>
    <message>
        <source>entry %1 in %2 could not be read completely; nothing is written to it until it is saved again or deleted</source>
        <translation>l’entrée %1 de %2 n’a pas pu être lue entièrement ; rien n’y est écrit tant qu’elle n’est pas enregistrée à nouveau ou supprimée</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>À venir</translation>
    </message>
    <message>
        <source>Card reminder</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Gift reminder</source>
        <translation>Cadeau</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message numerus="yes">
        <source>%n reminders</source>
        <translation>
            <numerusform>%n rappel</numerusform>
            <numerusform>%n rappels</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications shown now may be shown again today.</source>
        <translation>Les notifications affichées maintenant pourront réapparaître aujourd’hui.</translation>
    </message>
    <message>
        <source>could not start the notifications: %1</source>
        <translation>impossible de lancer les notifications : %1</translation>
    </message>
    <message>
        <source>the notifications could not be sent</source>
        <translation>les notifications n’ont pas pu être envoyées</translation>
    </message>
    <message>
        <source>--notify takes no value or &quot;each&quot;, not &quot;%1&quot;</source>
        <translation>--notify ne prend aucune valeur ou « each », pas « %1 »</translation>
    </message>
    <message>
        <source>an anniversary that is no date of the calendar</source>
        <translation>un anniversaire de mariage qui n’existe pas au calendrier</translation>
    </message>
    <message>
        <source>an anniversary&apos;s year before 1900 or after 2999</source>
        <translation>un anniversaire de mariage d’une année avant 1900 ou après 2999</translation>
    </message>
    <message>
        <source>an anniversary named like an occasion of your own, which is left as it is</source>
        <translation>un anniversaire de mariage portant le nom d’un de vos événements, laissé tel quel</translation>
    </message>
    <message>
        <source>Reads the contacts of a vCard file or of a folder searched for .vcf files, or of an
address book on a CardDAV server (an https:// address; http:// only to this computer):
PATH or URL, else $FENNIMORE_CONTACTS, else the source chosen last time (PATH or URL is
remembered). Each new birthday becomes an entry; one named like an existing birthday
gives it its date. Prints the count message the program shows, then how many cards
were passed over for each reason (no birthday, a birthday that is no date, a birth
year before 1900 or after 2999), one line each; --verbose names those cards. A
folder without a .vcf file is an error and is not remembered. Files that are not
regular files or are larger than 64 MB are not read. Exits with 1 when a file was not
read, the server failed or the store did not take every contact, and says why.

--anniversaries also makes each contact&apos;s anniversary (ANNIVERSARY, X-ANNIVERSARY,
X-EVOLUTION-ANNIVERSARY, X-KADDRESSBOOK-X-ANNIVERSARY, or an X-ABDATE that Apple
labels an anniversary) a yearly occasion named after the contact (its first 30
characters), without a task, and says how many were new. A later import gives such an
occasion the contact&apos;s new date and adds no second one; an occasion of your own with
that name is left as it is. A date without a year gives an occasion without a start
year.

A server is found from its address (its /.well-known/carddav, the user&apos;s principal and
address book home); with several address books, --book NAME picks one (the choice is
kept). The address book used is named on standard error; a calendar&apos;s address is
refused. A later import fetches only the cards that changed. The user name comes from
--user or the address (https://NAME@host/); the password from the first line of
standard input with --password-stdin, else the desktop&apos;s secret store, else it is asked
without echo. A password the server accepted is kept in the secret store, never in a
file; a secret store that does not answer within 5 s is not waited for again. --ca-file
FILE trusts the certificate authorities of a PEM file besides the system&apos;s and those of
$SSL_CERT_FILE and $SSL_CERT_DIR; a copy of it is kept for the server, so later runs need
it no more. Basic and Digest logins are answered. $FENNIMORE_DAV_TIMEOUT sets the time
allowed for one request, in seconds.
</source>
        <translation>Lit les contacts d’un fichier vCard, d’un dossier où sont cherchés les fichiers .vcf,
ou d’un carnet d’adresses sur un serveur CardDAV (une adresse https:// ; http://
seulement vers cet ordinateur) : PATH ou URL, sinon $FENNIMORE_CONTACTS, sinon la
source choisie la dernière fois (PATH ou URL est retenu). Chaque nouvel anniversaire
devient une entrée ; celui qui porte le nom d’un anniversaire existant lui donne sa
date. Affiche le message de décompte du programme, puis, sur une ligne par motif,
combien de fiches ont été ignorées (pas d’anniversaire, un anniversaire qui n’est pas
une date, une année de naissance avant 1900 ou après 2999) ; --verbose nomme ces
fiches. Un dossier sans fichier .vcf est une erreur et n’est pas retenu. Les fichiers
qui ne sont pas des fichiers ordinaires ou dépassent 64 Mo ne sont pas lus. Se termine
avec 1 si un fichier n’a pas été lu, si le serveur a échoué ou si la base n’a pas
accepté tous les contacts, et dit pourquoi.

--anniversaries fait en outre de l’anniversaire de mariage de chaque contact
(ANNIVERSARY, X-ANNIVERSARY, X-EVOLUTION-ANNIVERSARY, X-KADDRESSBOOK-X-ANNIVERSARY, ou un
X-ABDATE qu’Apple étiquette comme anniversaire) un événement annuel au nom du contact
(ses 30 premiers caractères), sans tâche, et dit combien étaient nouveaux. Une
importation suivante donne à cet événement la nouvelle date du contact sans en ajouter
un second ; un événement à vous portant ce nom est laissé tel quel. Une date sans
année donne un événement sans année de début.

Un serveur est trouvé à partir de son adresse (son /.well-known/carddav, le principal
de l’utilisateur et le dossier de ses carnets) ; s’il y a plusieurs carnets, --book
NAME en choisit un (le choix est retenu). Le carnet utilisé est nommé sur la sortie
d’erreur ; l’adresse d’un calendrier est refusée. Une importation suivante ne récupère
que les fiches modifiées. Le nom d’utilisateur vient de --user ou de l’adresse
(https://NAME@hôte/) ; le mot de passe de la première ligne de l’entrée standard avec
--password-stdin, sinon du trousseau du bureau, sinon il est demandé sans écho. Un mot
de passe accepté par le serveur est conservé dans le trousseau, jamais dans un fichier ;
un trousseau qui ne répond pas dans les 5 s n’est plus attendu. --ca-file FILE fait
confiance aux autorités de certification d’un fichier PEM en plus de celles du système
et de $SSL_CERT_FILE et $SSL_CERT_DIR ; une copie en est conservée pour le serveur, les
exécutions suivantes n’en ont donc plus besoin. Les authentifications Basic et Digest
sont prises en charge. $FENNIMORE_DAV_TIMEOUT fixe le temps accordé à une requête, en
secondes.
</translation>
    </message>
    <message>
        <source>the settings in %1 could not be read completely; those not read keep their defaults, and nothing is written to them until a setting is changed</source>
        <translation>les réglages de %1 n’ont pas pu être lus entièrement ; ceux qui n’ont pas été lus gardent leurs valeurs par défaut, et rien n’y est écrit tant qu’aucun réglage n’est modifié</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Schedule card reminder</source>
        <translation>Rappel pour la carte</translation>
    </message>
    <message>
        <source>Schedule gift reminder</source>
        <translation>Rappel pour le cadeau</translation>
    </message>
    <message>
        <source>First Name:</source>
        <translation>Prénom&#xa0;:</translation>
    </message>
    <message>
        <source>Last Name:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Date of Birth:</source>
        <translation>Naissance&#xa0;:</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Année&#xa0;:</translation>
    </message>
    <message>
        <source>Schedule task </source>
        <translation>Prévoir une tâche </translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description&#xa0;:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date&#xa0;:</translation>
    </message>
    <message>
        <source>Start year:</source>
        <translation>Depuis&#xa0;:</translation>
    </message>
    <message>
        <source>Task text:</source>
        <translation>Tâche&#xa0;:</translation>
    </message>
    <message>
        <source>Add task:</source>
        <translation>Rappel&#xa0;:</translation>
    </message>
    <message>
        <source>Birthday Item Screen</source>
        <translation>Fiche</translation>
    </message>
    <message>
        <source>About Fennimore</source>
        <translation>À propos de Fennimore</translation>
    </message>
    <message>
        <source>Contacts: a vCard file, a folder or a server address</source>
        <translation>Contacts : un fichier vCard, un dossier ou l’adresse d’un serveur</translation>
    </message>
    <message>
        <source>vCard files (*.vcf *.VCF *.vcard)</source>
        <translation>Fichiers vCard (*.vcf *.VCF *.vcard)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>File, folder or https:// address:</source>
        <translation>Fichier, dossier ou adresse https:// :</translation>
    </message>
    <message>
        <source>Sign in to %1</source>
        <translation>Connexion à %1</translation>
    </message>
    <message>
        <source>The address book at %1 needs your user name and password. The password is kept in the desktop&apos;s secret store.</source>
        <translation>Le carnet d’adresses sur %1 demande votre nom d’utilisateur et votre mot de passe. Le mot de passe est conservé dans le trousseau du bureau.</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>Nom d’&amp;utilisateur :</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Mot de passe :</translation>
    </message>
    <message>
        <source>Address books at %1</source>
        <translation>Carnets d’adresses sur %1</translation>
    </message>
    <message>
        <source>Import the birthdays of:</source>
        <translation>Importer les anniversaires de :</translation>
    </message>
    <message>
        <source>Import from contacts</source>
        <translation>Importer des contacts</translation>
    </message>
    <message>
        <source>Fetching contacts from %1…</source>
        <translation>Récupération des contacts depuis %1…</translation>
    </message>
    <message>
        <source>Fetching contacts from %1:
%2 of %3 cards</source>
        <translation>Récupération des contacts depuis %1 :
%2 fiches sur %3</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>New Birthday</source>
        <translation>Nouvel anniversaire</translation>
    </message>
    <message>
        <source>Edit Birthday</source>
        <translation>Modifier l’anniversaire</translation>
    </message>
    <message>
        <source>New Occasion</source>
        <translation>Nouvel événement</translation>
    </message>
    <message>
        <source>Edit Occasion</source>
        <translation>Modifier l’événement</translation>
    </message>
    <message numerus="yes">
        <source>%n days before</source>
        <translation>
            <numerusform>%n jour avant</numerusform>
            <numerusform>%n jours avant</numerusform>
        </translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnue</translation>
    </message>
</context>
<context>
    <name>List</name>
    <message>
        <source>Tap and hold to add new entries</source>
        <translation>Appui long pour ajouter des entrées</translation>
    </message>
    <message>
        <source>%1 today</source>
        <translation>%1 aujourd’hui</translation>
    </message>
    <message>
        <source>%1 tomorrow</source>
        <translation>%1 demain</translation>
    </message>
    <message numerus="yes">
        <source>%1 in %n days</source>
        <translation>
            <numerusform>%1 dans %n jour</numerusform>
            <numerusform>%1 dans %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>Birthday today</source>
        <translation>Anniversaire aujourd’hui</translation>
    </message>
    <message>
        <source>Birthday tomorrow</source>
        <translation>Anniversaire demain</translation>
    </message>
    <message numerus="yes">
        <source>Birthday in %n days</source>
        <translation>
            <numerusform>Anniversaire dans %n jour</numerusform>
            <numerusform>Anniversaire dans %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message numerus="yes">
        <source>%n days to go</source>
        <translation>
            <numerusform>Encore %n jour</numerusform>
            <numerusform>Encore %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 an</translation>
    </message>
    <message numerus="yes">
        <source>%n years</source>
        <translation>
            <numerusform>%n an</numerusform>
            <numerusform>%n ans</numerusform>
        </translation>
    </message>
    <message>
        <source>card</source>
        <translation>carte</translation>
    </message>
    <message>
        <source>gift</source>
        <translation>cadeau</translation>
    </message>
    <message>
        <source>card and gift</source>
        <translation>carte et cadeau</translation>
    </message>
    <message>
        <source>task</source>
        <translation>tâche</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>New Birthday</source>
        <translation>Nouvel anniversaire</translation>
    </message>
    <message>
        <source>New Occasion</source>
        <translation>Nouvel événement</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Import from contacts</source>
        <translation>Importer des contacts</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Anniversaire</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>By Priority</source>
        <translation>Par échéance</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>Par nom</translation>
    </message>
    <message>
        <source>Edit reminder</source>
        <translation>Modifier le rappel</translation>
    </message>
    <message>
        <source>Delete reminder</source>
        <translation>Supprimer le rappel</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>There is an existing entry for this name. This item will not be saved.</source>
        <translation>Il existe déjà une entrée à ce nom. Celle-ci ne sera pas enregistrée.</translation>
    </message>
    <message>
        <source>Duplicate item</source>
        <translation>Entrée en double</translation>
    </message>
    <message>
        <source>Please enter a task description or clear the task checkbox.</source>
        <translation>Veuillez décrire la tâche ou décocher la case «&#xa0;Prévoir une tâche&#xa0;».</translation>
    </message>
    <message>
        <source>An occasion with this description already exists. This item will not be saved.</source>
        <translation>Un événement portant cette description existe déjà. Celui-ci ne sera pas enregistré.</translation>
    </message>
    <message>
        <source>The new reminder could not be saved because the settings store could not be changed. It has not been added.</source>
        <translation>Le nouveau rappel n’a pas pu être enregistré, car la base des réglages n’a pas pu être modifiée. Il n’a pas été ajouté.</translation>
    </message>
    <message>
        <source>The changes could not be saved because the settings store could not be changed. The reminder keeps its previous details.</source>
        <translation>Les modifications n’ont pas pu être enregistrées, car la base des réglages n’a pas pu être modifiée. Le rappel garde ses informations précédentes.</translation>
    </message>
    <message>
        <source>Another program is using the settings store, so no contacts have been imported. Try again when it has finished.</source>
        <translation>Un autre programme utilise la base des réglages&#xa0;; aucun contact n’a donc été importé. Réessayez quand il aura terminé.</translation>
    </message>
    <message>
        <source>These contacts files were not read, so their contacts have not been imported:</source>
        <translation>Ces fichiers de contacts n’ont pas été lus&#xa0;; leurs contacts n’ont donc pas été importés&#xa0;:</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Permanently remove birthday for &apos;%1&apos;?</source>
        <translation>Supprimer définitivement l’anniversaire de «&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>Permanently remove occasion of &apos;%1&apos;?</source>
        <translation>Supprimer définitivement l’événement «&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>The help page could not be found. It was looked for at:
%1</source>
        <translation>La page d’aide est introuvable. Elle a été cherchée ici&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened because xdg-open, which passes it to the web browser, could not be started.

The page is at:
%1</source>
        <translation>La page d’aide n’a pas pu être ouverte, car xdg-open, qui la transmet au navigateur web, n’a pas pu être lancé.

La page se trouve ici&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened because no web browser was found.

The page is at:
%1</source>
        <translation>La page d’aide n’a pas pu être ouverte, car aucun navigateur web n’a été trouvé.

La page se trouve ici&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened: xdg-open ended with code %2.

The page is at:
%1</source>
        <translation>La page d’aide n’a pas pu être ouverte&#xa0;: xdg-open s’est terminé avec le code %2.

La page se trouve ici&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The reminder could not be deleted because the settings store could not be changed. It is still in the list.</source>
        <translation>Le rappel n’a pas pu être supprimé, car la base des réglages n’a pas pu être modifiée. Il est toujours dans la liste.</translation>
    </message>
    <message>
        <source>Fennimore is already running but does not answer. Wait a moment and start it again, or end the other copy first.</source>
        <translation>Fennimore est déjà ouvert mais ne répond pas. Patientez un instant puis relancez-le, ou fermez d’abord l’autre fenêtre de Fennimore.</translation>
    </message>
    <message>
        <source>Fennimore cannot make sure that only one copy of it runs, because no private folder for it can be had (%1). Set XDG_RUNTIME_DIR to a folder that only you can use and start it again.</source>
        <translation>Fennimore ne peut pas garantir qu’il ne tourne qu’une fois, faute de dossier privé à sa disposition (%1). Faites pointer XDG_RUNTIME_DIR vers un dossier réservé à vous seul, puis relancez-le.</translation>
    </message>
    <message>
        <source>%1 could not be read completely: %2</source>
        <translation>%1 n’a pas pu être lu entièrement&#xa0;: %2</translation>
    </message>
    <message>
        <source>Your reminders could not be read, so the list is empty.

%1.</source>
        <translation>Vos rappels n’ont pas pu être lus&#xa0;; la liste est donc vide.

%1.</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No contacts have been imported</source>
        <translation>Aucun contact n’a été importé</translation>
    </message>
    <message numerus="yes">
        <source>%n contacts have been imported</source>
        <translation>
            <numerusform>%n contact a été importé</numerusform>
            <numerusform>%n contacts ont été importés</numerusform>
        </translation>
    </message>
    <message>
        <source>No contact could be saved because the settings store could not be changed. Nothing has been imported.</source>
        <translation>Aucun contact n’a pu être enregistré, car la base des réglages n’a pas pu être modifiée. Rien n’a été importé.</translation>
    </message>
    <message numerus="yes">
        <source>%n contacts could not be saved because the settings store could not be changed. They have not been imported.</source>
        <translation>
            <numerusform>%n contact n’a pas pu être enregistré, car la base des réglages n’a pas pu être modifiée. Il n’a pas été importé.</numerusform>
            <numerusform>%n contacts n’ont pas pu être enregistrés, car la base des réglages n’a pas pu être modifiée. Ils n’ont pas été importés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Another program deleted &apos;%1&apos; while you were editing it. Keep it?</source>
        <translation>Un autre programme a supprimé « %1 » pendant que vous le modifiiez. Le conserver ?</translation>
    </message>
    <message>
        <source>Another program also changed &apos;%1&apos; while you were editing it. Where you both changed the same detail, your change has been kept.</source>
        <translation>Un autre programme a lui aussi modifié « %1 » pendant que vous le modifiiez. Là où vous avez tous deux changé la même information, votre modification a été conservée.</translation>
    </message>
    <message>
        <source>the settings (those not read keep their defaults)</source>
        <translation>les réglages (ceux qui n’ont pas été lus gardent leur valeur par défaut)</translation>
    </message>
    <message>
        <source>Some of your reminders could not be read completely from %1:

%2

They show what could be read. Nothing is written to them until you save or delete them.</source>
        <translation>Certains de vos rappels n’ont pas pu être lus entièrement depuis %1 :

%2

Ils montrent ce qui a pu être lu. Rien n’y est écrit tant que vous ne les enregistrez pas ou ne les supprimez pas.</translation>
    </message>
    <message>
        <source>No anniversaries have been imported</source>
        <translation>Aucun anniversaire de mariage n’a été importé</translation>
    </message>
    <message numerus="yes">
        <source>%n anniversaries have been imported</source>
        <translation>
            <numerusform>%n anniversaire de mariage a été importé</numerusform>
            <numerusform>%n anniversaires de mariage ont été importés</numerusform>
        </translation>
    </message>
</context>
</TS>
