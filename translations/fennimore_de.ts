<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Companion</name>
    <message>
        <source>the entry %1 changed during the export; try again</source>
        <translation>der Eintrag %1 wurde während des Exports geändert; bitte noch einmal versuchen</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>die Option %1 nimmt keinen Wert</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>die Option %1 braucht einen Wert</translation>
    </message>
    <message>
        <source>usage:</source>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>unexpected arguments</source>
        <translation>zu viele Argumente</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>unknown format &quot;%1&quot;</source>
        <translation>unbekanntes Format „%1“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date: give YYYY-MM-DD, or --MM-DD (MM-DD) when the year is unknown</source>
        <translation>„%1“ ist kein Datum: Geben Sie JJJJ-MM-TT an, oder --MM-TT (MM-TT), wenn das Jahr unbekannt ist</translation>
    </message>
    <message>
        <source>nothing was changed: %1 (%2)</source>
        <translation>nichts wurde geändert: %1 (%2)</translation>
    </message>
    <message>
        <source>--task-days takes 3, 7, 10 or 14, not &quot;%1&quot;</source>
        <translation>--task-days nimmt 3, 7, 10 oder 14, nicht „%1“</translation>
    </message>
    <message>
        <source>a birthday needs a first or a last name</source>
        <translation>ein Geburtstag braucht einen Vor- oder Nachnamen</translation>
    </message>
    <message>
        <source>an occasion needs a description</source>
        <translation>ein Anlass braucht eine Beschreibung</translation>
    </message>
    <message>
        <source>a first or a last name holds at most %1 characters</source>
        <translation>ein Vor- oder Nachname hat höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>a description or a task text holds at most %1 characters</source>
        <translation>eine Beschreibung oder Aufgabe hat höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>the year must be from 1900 to 2099; leave it out (--MM-DD) when it is unknown</source>
        <translation>das Jahr muss zwischen 1900 und 2099 liegen; lassen Sie es weg (--MM-TT), wenn es unbekannt ist</translation>
    </message>
    <message>
        <source>the entry has no type</source>
        <translation>der Eintrag hat keinen Typ</translation>
    </message>
    <message>
        <source>%1 could not be read completely; nothing was changed</source>
        <translation>%1 konnte nicht vollständig gelesen werden; nichts wurde geändert</translation>
    </message>
    <message>
        <source>the settings store did not take the change; nothing was changed (%1)</source>
        <translation>der Einstellungsspeicher hat die Änderung nicht angenommen; nichts wurde geändert (%1)</translation>
    </message>
    <message>
        <source>no entry has the key or the name &quot;%1&quot;</source>
        <translation>kein Eintrag hat den Schlüssel oder den Namen „%1“</translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; names %n entries; give one of their keys:</source>
        <translation>
            <numerusform>„%1“ passt auf %n Eintrag; geben Sie seinen Schlüssel an:</numerusform>
            <numerusform>„%1“ passt auf %n Einträge; geben Sie einen ihrer Schlüssel an:</numerusform>
        </translation>
    </message>
    <message>
        <source>Added %1.</source>
        <translation>%1 hinzugefügt.</translation>
    </message>
    <message>
        <source>say what to add: birthday or occasion</source>
        <translation>was soll hinzugefügt werden: birthday (Geburtstag) oder occasion (Anlass)?</translation>
    </message>
    <message>
        <source>a birthday takes FIRST [LAST] DATE</source>
        <translation>ein Geburtstag nimmt FIRST [LAST] DATE</translation>
    </message>
    <message>
        <source>a task belongs to an occasion</source>
        <translation>eine Aufgabe gehört zu einem Anlass</translation>
    </message>
    <message>
        <source>an occasion takes DESCRIPTION DATE</source>
        <translation>ein Anlass nimmt DESCRIPTION DATE</translation>
    </message>
    <message>
        <source>cards and gifts belong to a birthday</source>
        <translation>Karten und Geschenke gehören zu einem Geburtstag</translation>
    </message>
    <message>
        <source>unknown entry type &quot;%1&quot;; give birthday or occasion</source>
        <translation>unbekannter Eintragstyp „%1“; geben Sie birthday oder occasion an</translation>
    </message>
    <message>
        <source>give one KEY-OR-NAME</source>
        <translation>geben Sie genau einen KEY-OR-NAME (Schlüssel oder Namen) an</translation>
    </message>
    <message>
        <source>%1 and %2 contradict</source>
        <translation>%1 und %2 widersprechen sich</translation>
    </message>
    <message>
        <source>nothing to change: give the fields to change</source>
        <translation>nichts zu ändern: Geben Sie die Felder an, die sich ändern sollen</translation>
    </message>
    <message>
        <source>%1 is a birthday: --description and the task options are for occasions</source>
        <translation>%1 ist ein Geburtstag: --description und die Aufgabenoptionen gelten für Anlässe</translation>
    </message>
    <message>
        <source>%1 is an occasion: the names, --card and --gift are for birthdays</source>
        <translation>%1 ist ein Anlass: die Namen, --card und --gift gelten für Geburtstage</translation>
    </message>
    <message>
        <source>Changed %1.</source>
        <translation>%1 geändert.</translation>
    </message>
    <message>
        <source>delete asks before it removes an entry, and standard input is no terminal to ask on; give --yes</source>
        <translation>delete fragt, bevor es einen Eintrag löscht, aber die Standardeingabe ist kein Terminal; geben Sie --yes an</translation>
    </message>
    <message>
        <source>%1 could not be read completely; nothing was deleted</source>
        <translation>%1 konnte nicht vollständig gelesen werden; nichts wurde gelöscht</translation>
    </message>
    <message>
        <source>Nothing was deleted.</source>
        <translation>Nichts wurde gelöscht.</translation>
    </message>
    <message>
        <source>%1 changed while the question was open; nothing was deleted</source>
        <translation>%1 wurde geändert, während die Frage offen war; nichts wurde gelöscht</translation>
    </message>
    <message>
        <source>Deleted %1.</source>
        <translation>%1 gelöscht.</translation>
    </message>
    <message>
        <source>the text could not be written</source>
        <translation>der Text konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>it is larger than 1 GB</source>
        <translation>sie ist größer als 1 GB</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>expected one FILE</source>
        <translation>genau eine Datei (FILE) erwartet</translation>
    </message>
    <message>
        <source>nothing was imported</source>
        <translation>nichts wurde importiert</translation>
    </message>
    <message>
        <source>nothing was restored</source>
        <translation>nichts wurde wiederhergestellt</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>neither XDG_STATE_HOME nor HOME is set</source>
        <translation>weder XDG_STATE_HOME noch HOME ist gesetzt</translation>
    </message>
    <message>
        <source>the settings store cannot be read: %1</source>
        <translation>der Einstellungsspeicher kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>too many backups in %1 this second</source>
        <translation>zu viele Sicherungen in %1 in derselben Sekunde</translation>
    </message>
    <message>
        <source>%1 added, %2 updated, 0 renumbered</source>
        <translation>%1 hinzugefügt, %2 aktualisiert, 0 umnummeriert</translation>
    </message>
    <message numerus="yes">
        <source>%1 added, %2 updated, %n renumbered (their keys held other entries)</source>
        <translation>
            <numerusform>%1 hinzugefügt, %2 aktualisiert, %n umnummeriert (sein Schlüssel war von einem anderen Eintrag belegt)</numerusform>
            <numerusform>%1 hinzugefügt, %2 aktualisiert, %n umnummeriert (ihre Schlüssel waren von anderen Einträgen belegt)</numerusform>
        </translation>
    </message>
    <message>
        <source>no backup could be written (%1); nothing was restored</source>
        <translation>es konnte keine Sicherung geschrieben werden (%1); nichts wurde wiederhergestellt</translation>
    </message>
    <message>
        <source>Restored from %1. The entries it replaced are in %2</source>
        <translation>Aus %1 wiederhergestellt. Die ersetzten Einträge liegen in %2</translation>
    </message>
    <message>
        <source>no birthday</source>
        <translation>kein Geburtstag</translation>
    </message>
    <message>
        <source>a birthday that is no date of the calendar</source>
        <translation>ein Geburtstag, den es im Kalender nicht gibt</translation>
    </message>
    <message>
        <source>a birth year before 1900 or after 2999</source>
        <translation>ein Geburtsjahr vor 1900 oder nach 2999</translation>
    </message>
    <message numerus="yes">
        <source>%n cards were passed over: %1</source>
        <translation>
            <numerusform>%n Karte übergangen: %1</numerusform>
            <numerusform>%n Karten übergangen: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>no such file or folder: %1</source>
        <translation>keine solche Datei und kein solcher Ordner: %1</translation>
    </message>
    <message>
        <source>FENNIMORE_CONTACTS names no file or folder: %1</source>
        <translation>FENNIMORE_CONTACTS nennt keine vorhandene Datei und keinen Ordner: %1</translation>
    </message>
    <message>
        <source>Fetching cards: %1 of %2</source>
        <translation>Karten werden geholt: %1 von %2</translation>
    </message>
    <message>
        <source>the server %1 has several address books: %2; name one with --book NAME</source>
        <translation>der Server %1 hat mehrere Adressbücher: %2; wählen Sie eines mit --book NAME</translation>
    </message>
    <message>
        <source>The password kept in the secret store was refused; give the new one with --password-stdin.</source>
        <translation>Das im Schlüsselbund gespeicherte Passwort wurde abgelehnt; geben Sie das neue mit --password-stdin an.</translation>
    </message>
    <message>
        <source>Contacts from the address book &quot;%1&quot; at %2</source>
        <translation>Kontakte aus dem Adressbuch „%1“ unter %2</translation>
    </message>
    <message>
        <source>no contacts source: give a vCard file or folder as PATH, or an address book&apos;s server address as URL, or set FENNIMORE_CONTACTS</source>
        <translation>keine Kontaktquelle: Geben Sie eine vCard-Datei oder einen Ordner als PATH an, die Serveradresse eines Adressbuchs als URL, oder setzen Sie FENNIMORE_CONTACTS</translation>
    </message>
    <message>
        <source>%1 was not read: %2</source>
        <translation>%1 wurde nicht gelesen: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n contacts could not be saved to %1: %2</source>
        <translation>
            <numerusform>%n Kontakt konnte nicht in %1 gespeichert werden: %2</numerusform>
            <numerusform>%n Kontakte konnten nicht in %1 gespeichert werden: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be read completely; nothing was listed</source>
        <translation>%1 konnte nicht vollständig gelesen werden; nichts wurde aufgelistet</translation>
    </message>
    <message>
        <source>the list could not be written</source>
        <translation>die Liste konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the reminder list, one entry per line</source>
        <translation>die Erinnerungsliste, ein Eintrag pro Zeile</translation>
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
        <translation>Gibt für jeden Eintrag eine Zeile aus, in der Reihenfolge der Liste: Nach Dringlichkeit
(der nächste zuerst) oder, mit --by-name, Nach Name. Die Felder trennt je ein TAB:
Schlüssel, Typ, Name, Datum, Zeitangabe, Markierungen (card, gift, task, durch &quot;,&quot;
verbunden; &quot;-&quot;, wenn keine). Innerhalb eines Felds steht ein Backslash als \\, ein TAB
als \t, ein Zeilenvorschub als \n und ein Wagenrücklauf als \r; andere Steuerzeichen,
DEL und bidirektionale Steuerzeichen als \xHH oder \uHHHH, damit kein Name das Terminal
steuern kann. --search TEXT listet nur die Einträge, deren angezeigter Name TEXT
enthält, ohne Rücksicht auf Groß- und Kleinschreibung.
--format=json schreibt ein JSON-Array mit einem Objekt je Eintrag (Version 2 in der
Handbuchseite), immer mit englischen Wörtern: &quot;key&quot;, &quot;type&quot; (&quot;birthday&quot; oder
&quot;occasion&quot;), &quot;name&quot;, &quot;date&quot; (&quot;1980-03-10&quot; oder &quot;--03-10&quot;, wenn das Jahr unbekannt
ist), &quot;year&quot; (null, wenn unbekannt), &quot;date_text&quot; (das Datum, wie das Fenster es zeigt)
und &quot;phrase&quot;, &quot;days&quot; (Tage bis dahin), &quot;years&quot; (Alter oder Jahre beim nächsten Mal,
null, wenn das Jahr unbekannt ist), &quot;card&quot;, &quot;gift&quot; und &quot;task&quot; (true oder false).
</translation>
    </message>
    <message>
        <source>a new birthday or occasion</source>
        <translation>ein neuer Geburtstag oder Anlass</translation>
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

Legt einen Eintrag an wie Neuer Geburtstag und Neuer Anlass im Programm, mit denselben
Prüfungen: Ein Geburtstag braucht einen Vor- oder Nachnamen, ein Anlass eine
Beschreibung; Namen, Beschreibungen und Aufgaben haben höchstens 30 Zeichen; eine
Aufgabe braucht ihren Text; ein zweiter Geburtstag mit demselben Namen oder ein
zweiter Anlass mit derselben Beschreibung wird mit der Meldung des Programms
abgelehnt. Ein leerer Name wird als &quot;&quot; angegeben. DATE ist 1980-03-10, oder --03-10
(03-10), wenn das Jahr unbekannt ist; Jahre reichen von 1900 bis 2099. --card und
--gift schalten die Erinnerung an Karte und Geschenk ein; --task TEXT plant die
Aufgabe des Anlasses --task-days Tage vorher (3, 7, 10 oder 14; ohne Angabe 7).
Gibt den neuen Schlüssel aus. Endet mit 1, wenn der Speicher den Eintrag abgelehnt
oder nicht aufgenommen hat, mit 2, wenn ein Argument gegen eine der Regeln oben
verstößt.
</translation>
    </message>
    <message>
        <source>changes the fields given of one entry</source>
        <translation>ändert die angegebenen Felder eines Eintrags</translation>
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
        <translation>Optionen: --first TEXT, --last TEXT, --description TEXT, --date DATE, --card oder
--no-card, --gift oder --no-gift, --task TEXT oder --no-task, --task-days 3|7|10|14.

Ändert den Eintrag mit dem Schlüssel (&quot;#12&quot;, wie list ihn ausgibt) oder dem angezeigten
Namen (ohne Rücksicht auf Groß- und Kleinschreibung). Nur die angegebenen Felder
ändern sich; die übrigen behalten, was der Speicher in diesem Moment enthält, auch wenn
das Programm sie inzwischen geändert hat, denn der Eintrag wird in einer einzigen
Transaktion gelesen und geschrieben. Es gelten die Prüfungen von add. Ein Name, den
mehrere Einträge tragen, wird mit deren Schlüsseln abgelehnt (Exit-Code 2). --no-task
behält Text und Tage der Aufgabe, wie der Editor des Programms.
</translation>
    </message>
    <message>
        <source>removes one entry</source>
        <translation>entfernt einen Eintrag</translation>
    </message>
    <message>
        <source>Removes the entry with the key or the displayed name, as edit finds it. Asks first
when standard input is a terminal; --yes removes without asking. Without --yes and
without a terminal nothing is removed (exit 2). Exits with 1 when no entry has the
key or name or the answer was not yes.
</source>
        <translation>Entfernt den Eintrag mit dem Schlüssel oder dem angezeigten Namen, so wie edit ihn
findet. Fragt vorher nach, wenn die Standardeingabe ein Terminal ist; --yes entfernt
ohne Rückfrage. Ohne --yes und ohne Terminal wird nichts entfernt (Exit-Code 2).
Endet mit 1, wenn kein Eintrag den Schlüssel oder Namen hat oder die Antwort nicht
&quot;yes&quot; war.
</translation>
    </message>
    <message>
        <source>the application key as registry text</source>
        <translation>der Anwendungsschlüssel als Registry-Text</translation>
    </message>
    <message>
        <source>Writes the application key with every entry in the registry text format (UTF-8) to
FILE, replacing it only once the whole text is written, or to standard output when
FILE is absent or &quot;-&quot;.
</source>
        <translation>Schreibt den Anwendungsschlüssel mit allen Einträgen im Registry-Textformat (UTF-8) in
FILE und ersetzt die Datei erst, wenn der ganze Text geschrieben ist, oder auf die
Standardausgabe, wenn FILE fehlt oder &quot;-&quot; ist.
</translation>
    </message>
    <message>
        <source>registry text into the settings store</source>
        <translation>Registry-Text in den Einstellungsspeicher</translation>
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
        <translation>Liest Registry-Text (UTF-8 oder UTF-16LE mit Byte-Order-Mark) aus FILE, oder von der
Standardeingabe, wenn FILE &quot;-&quot; ist, und speichert alles in einem Schritt: Ist eine
Zeile falsch oder nimmt der Speicher die Änderung nicht an, wird nichts importiert.
Gelesen wird nur eine reguläre Datei (oder die Standardeingabe) von höchstens 1 GB. Ein
Eintrag ersetzt nie einen anderen: Liegt unter seinem Schlüssel ein Eintrag anderen
Typs oder Namens, wird er unter einem freien Schlüssel gespeichert; enthält der
Speicher denselben Eintrag (Typ und Name), wird dieser aktualisiert. Meldet, wie viele
Einträge hinzugefügt, aktualisiert und umnummeriert wurden.
</translation>
    </message>
    <message>
        <source>make the settings store equal to a backup</source>
        <translation>den Einstellungsspeicher auf eine Sicherung zurücksetzen</translation>
    </message>
    <message>
        <source>Reads registry text as import does and makes the application key equal to it:
entries not in FILE are removed. First the store as it is is exported to a new file
in $XDG_STATE_HOME/fennimore/backups/ (~/.local/state/fennimore/backups/), named by
date and time and readable by you alone; the command says where. When the backup
cannot be written or the store cannot take the change, nothing is restored.
</source>
        <translation>Liest Registry-Text wie import und macht den Anwendungsschlüssel ihm gleich: Einträge,
die nicht in FILE stehen, werden entfernt. Vorher wird der Speicher, wie er ist, in
eine neue Datei in $XDG_STATE_HOME/fennimore/backups/ (~/.local/state/fennimore/backups/)
exportiert, benannt nach Datum und Uhrzeit und nur für Sie lesbar; der Befehl sagt,
wo sie liegt. Kann die Sicherung nicht geschrieben werden oder nimmt der Speicher die
Änderung nicht an, wird nichts wiederhergestellt.
</translation>
    </message>
    <message>
        <source>birthdays from vCard contacts or a CardDAV address book into the store</source>
        <translation>Geburtstage aus vCard-Kontakten oder einem CardDAV-Adressbuch in den Speicher</translation>
    </message>
    <message>
        <source>what is coming up today, with card, gift and task reminders</source>
        <translation>was heute ansteht, mit Erinnerungen an Karten, Geschenke und Aufgaben</translation>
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
        <translation>Gibt die Einträge aus, die höchstens DisplayPeriod Tage entfernt sind, die nächsten
zuerst, mit ihrer Zeitangabe (oder, wenn keiner so nah ist und AlwaysDisplayNext
eingeschaltet ist, die nächsten), dann Zeilen &quot;Karte&quot; und &quot;Geschenk&quot; für Geburtstage
innerhalb von CardReminderPeriod und GiftReminderPeriod und Zeilen &quot;Aufgabe&quot; für
Anlässe innerhalb ihrer Aufgabenfrist. Gibt nichts aus, wenn nichts ansteht.
--format=tsv schreibt durch TAB getrennte Felder: Art, Schlüssel, Name, Tage bis
dahin, Zeitangabe, Aufgabe. --format=json schreibt ein JSON-Array mit einem Objekt je
Punkt: &quot;kind&quot;, &quot;key&quot;, &quot;name&quot;, &quot;date&quot; und &quot;year&quot; (wie list sie ausgibt), &quot;phrase&quot;
(Text), &quot;days&quot; (Tage bis dahin) und &quot;task&quot; (der Text der Aufgabe, null außer bei
Aufgaben). TSV und JSON verwenden immer die englischen Wörter.
--notify sendet stattdessen eine Desktop-Benachrichtigung, die die heute noch nicht
gezeigten Punkte zusammenfasst (gemerkt in $XDG_STATE_HOME/fennimore/notified): die
ersten, dann &quot;und N weitere&quot;. Ein Klick darauf öffnet das Fenster oder holt es nach
vorn; ein eigener Prozess wartet auf den Klick, bis die Benachrichtigung geschlossen
wird oder der Tag endet. --notify=each sendet eine Benachrichtigung je Punkt. Schlägt
fehl, wenn es keinen Benachrichtigungsdienst gibt.
</translation>
    </message>
    <message>
        <source>every entry as a yearly event of an iCalendar file</source>
        <translation>jeder Eintrag als jährlicher Termin in einer iCalendar-Datei</translation>
    </message>
    <message>
        <source>Writes every entry as a yearly all-day event (iCalendar, RFC 5545) with alarms at the
card, gift and task lead times, to FILE, replacing it only once the whole file is
written, or to standard output when FILE is absent or &quot;-&quot;. Each event keeps one
identity (UID) for its entry across exports, unique to this store and never given to
another entry.
</source>
        <translation>Schreibt jeden Eintrag als jährlichen ganztägigen Termin (iCalendar, RFC 5545) mit
Alarmen zu den Vorlaufzeiten von Karte, Geschenk und Aufgabe in FILE und ersetzt die
Datei erst, wenn sie ganz geschrieben ist, oder auf die Standardausgabe, wenn FILE
fehlt oder &quot;-&quot; ist. Jeder Termin behält über alle Exporte hinweg eine Identität (UID)
für seinen Eintrag, eindeutig in diesem Speicher und nie an einen anderen Eintrag
vergeben.
</translation>
    </message>
    <message>
        <source>keeps a calendar on a CalDAV server in step with the store</source>
        <translation>hält einen Kalender auf einem CalDAV-Server auf dem Stand des Speichers</translation>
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
        <translation>Bringt einen Kalender auf einem CalDAV-Server auf den Stand des Speichers: ein Termin
je Eintrag, genau so, wie export-ics ihn schreibt, jeder eine eigene Ressource, benannt
nach seiner UID. URL ist die Adresse eines Kalenders oder die des Servers oder des
Benutzers: Dort werden die Kalender des Benutzers gesucht (/.well-known/caldav, der
Principal des Benutzers und das Kalender-Home), und der Kalender namens &quot;Birthdays&quot;
wird verwendet, mit einer Farbe angelegt, wenn es keinen gibt; --calendar NAME
verwendet (oder legt an) stattdessen den Kalender dieses Namens. Ohne URL der Kalender,
in den zuletzt veröffentlicht wurde. Gesendet wird nur, was sich seit dem letzten Lauf
geändert hat; neue Termine nur, wo keiner ist, Änderungen und Löschungen nur, wo der
Termin noch so ist, wie er veröffentlicht wurde, sodass eine fremde Änderung mit dem
Namen des Eintrags gemeldet und nie überschrieben wird. Termine werden nach ihrem
Inhalt verglichen, wie auch immer der Server sie umgeschrieben hat. --force ersetzt
die Termine von Einträgen, die jemand auf dem Server geändert hat, durch die der
Einträge selbst und löscht die gelöschter Einträge. Termine von hier gelöschten
Einträgen werden dort gelöscht; Termine anderer Programme werden nie angerührt. Was
veröffentlicht wurde, steht in $XDG_STATE_HOME/fennimore/published/. Der Benutzername
kommt aus --user oder der Adresse (https://NAME@host/...); das Passwort aus der ersten
Zeile der Standardeingabe mit --password-stdin, sonst aus dem Schlüsselbund des
Desktops, sonst wird es im Terminal abgefragt und im Schlüsselbund aufbewahrt, sobald
der Server es angenommen hat. --ca-file vertraut den Zertifizierungsstellen einer
PEM-Datei, zusätzlich zu denen des Systems und von $SSL_CERT_FILE und $SSL_CERT_DIR;
eine Kopie davon wird für den Server aufbewahrt, die Läufe des Timers brauchen also
keine Optionen. Meldet, wie viele Termine neu, geändert, gelöscht und unverändert
waren. Endet mit 1, wenn der Kalender nicht auf den Stand gebracht werden konnte oder
eine Änderung liegen blieb; ein späterer Lauf macht dort weiter.
</translation>
    </message>
    <message>
        <source>the display and reminder values, shown or changed</source>
        <translation>die Anzeige- und Erinnerungswerte, angezeigt oder geändert</translation>
    </message>
    <message>
        <source>Without arguments, shows the four values with their defaults: DisplayPeriod (14),
CardReminderPeriod (7), GiftReminderPeriod (7), days from 0 to 365, and
AlwaysDisplayNext (on or off). With NAME and VALUE, stores that one value; names
are compared without regard to case.
</source>
        <translation>Zeigt ohne Argumente die vier Werte mit ihren Standardwerten: DisplayPeriod (14),
CardReminderPeriod (7), GiftReminderPeriod (7), Tage von 0 bis 365, und
AlwaysDisplayNext (on oder off). Mit NAME und VALUE wird dieser eine Wert gespeichert;
Namen werden ohne Rücksicht auf Groß- und Kleinschreibung verglichen.
</translation>
    </message>
    <message>
        <source>usage: fennimore-cli &lt;command&gt; [arguments]

The terminal companion of Fennimore, on the same settings store as the program
($FENNIMORE_SETTINGS, else $XDG_CONFIG_HOME/fennimore/settings.sqlite3).

options: --help, --version

commands:
</source>
        <translation>Aufruf: fennimore-cli &lt;Befehl&gt; [Argumente]

Der Terminal-Begleiter von Fennimore, auf demselben Einstellungsspeicher wie das
Programm ($FENNIMORE_SETTINGS, sonst $XDG_CONFIG_HOME/fennimore/settings.sqlite3).

Optionen: --help, --version

Befehle:
</translation>
    </message>
    <message>
        <source>
&quot;fennimore-cli &lt;command&gt; --help&quot; describes one command. Options take their value
as &quot;--opt value&quot; or &quot;--opt=value&quot;. Exit codes: 0 done, 1 failed, 2 wrong arguments.
</source>
        <translation>
&quot;fennimore-cli &lt;Befehl&gt; --help&quot; beschreibt einen Befehl. Optionen nehmen ihren Wert als
&quot;--opt Wert&quot; oder &quot;--opt=Wert&quot;. Exit-Codes: 0 erledigt, 1 fehlgeschlagen, 2 falsche
Argumente.
</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>%1 new, %2 changed, %3 deleted, %4 unchanged</source>
        <translation>%1 neu, %2 geändert, %3 gelöscht, %4 unverändert</translation>
    </message>
    <message>
        <source>no calendar yet: give the address of a calendar on a CalDAV server</source>
        <translation>noch kein Kalender: Geben Sie die Adresse eines Kalenders auf einem CalDAV-Server an</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a calendar&apos;s address: it must start with https:// or http://</source>
        <translation>„%1“ ist keine Kalenderadresse: sie muss mit https:// oder http:// beginnen</translation>
    </message>
    <message>
        <source>Made the calendar &quot;%1&quot; at %2.</source>
        <translation>Kalender „%1“ unter %2 angelegt.</translation>
    </message>
    <message numerus="yes">
        <source>there is no settings file at %1; the %n events published from it to %2 were left as they are.</source>
        <translation>
            <numerusform>unter %1 gibt es keine Einstellungsdatei; der daraus in %2 veröffentlichte Termin bleibt, wie er ist.</numerusform>
            <numerusform>unter %1 gibt es keine Einstellungsdatei; die %n daraus in %2 veröffentlichten Termine bleiben, wie sie sind.</numerusform>
        </translation>
    </message>
    <message>
        <source>Publishing: %1 of %2</source>
        <translation>Veröffentlichen: %1 von %2</translation>
    </message>
    <message>
        <source>Published to %1: %2.</source>
        <translation>In %1 veröffentlicht: %2.</translation>
    </message>
    <message>
        <source>publish --force replaces the events changed on the server with the entries&apos; own, and deletes those of deleted entries.</source>
        <translation>publish --force ersetzt die auf dem Server geänderten Termine durch die der Einträge und löscht die Termine gelöschter Einträge.</translation>
    </message>
    <message>
        <source>--password-stdin found no password on standard input</source>
        <translation>--password-stdin hat auf der Standardeingabe kein Passwort gefunden</translation>
    </message>
    <message>
        <source>a password needs a user name: give it with --user NAME</source>
        <translation>zu einem Passwort gehört ein Benutzername: Geben Sie ihn mit --user NAME an</translation>
    </message>
    <message>
        <source>Password for %1 at %2: </source>
        <translation>Passwort für %1 auf %2: </translation>
    </message>
    <message>
        <source>no password for %1 at %2: give it with --password-stdin or run the command in a terminal</source>
        <translation>kein Passwort für %1 auf %2: Geben Sie es mit --password-stdin an oder starten Sie den Befehl in einem Terminal</translation>
    </message>
    <message>
        <source>Give the user name with --user NAME.</source>
        <translation>Geben Sie den Benutzernamen mit --user NAME an.</translation>
    </message>
    <message>
        <source>the password was not kept, so it will be asked again next time: %1</source>
        <translation>das Passwort wurde nicht gespeichert und wird beim nächsten Mal wieder abgefragt: %1</translation>
    </message>
    <message>
        <source>%1; give --ca-file again next time</source>
        <translation>%1; geben Sie --ca-file beim nächsten Mal wieder an</translation>
    </message>
    <message>
        <source>If the server&apos;s certificate comes from a certificate authority of your own, give that authority&apos;s certificate with --ca-file FILE; it is kept for the next runs.</source>
        <translation>Stammt das Zertifikat des Servers von einer eigenen Zertifizierungsstelle, geben Sie deren Zertifikat mit --ca-file FILE an; es wird für die nächsten Aufrufe aufbewahrt.</translation>
    </message>
    <message>
        <source>days ahead an entry counts as coming up</source>
        <translation>Tage im Voraus, ab denen ein Eintrag als bald gilt</translation>
    </message>
    <message>
        <source>days before a birthday its card is due</source>
        <translation>Tage vor einem Geburtstag, an denen die Karte fällig ist</translation>
    </message>
    <message>
        <source>days before a birthday its gift is due</source>
        <translation>Tage vor einem Geburtstag, an denen das Geschenk fällig ist</translation>
    </message>
    <message>
        <source>show the next entries when none is that close</source>
        <translation>die nächsten Einträge zeigen, wenn keiner so nah ist</translation>
    </message>
    <message>
        <source>default %1</source>
        <translation>Standard %1</translation>
    </message>
    <message>
        <source>%1 was not changed: %2 (%3)</source>
        <translation>%1 wurde nicht geändert: %2 (%3)</translation>
    </message>
    <message>
        <source>expected a NAME and a VALUE</source>
        <translation>NAME und VALUE erwartet</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;; the settings are DisplayPeriod, CardReminderPeriod, GiftReminderPeriod and AlwaysDisplayNext</source>
        <translation>unbekannte Einstellung „%1“; die Einstellungen heißen DisplayPeriod, CardReminderPeriod, GiftReminderPeriod und AlwaysDisplayNext</translation>
    </message>
    <message>
        <source>%1 must be on or off, not &quot;%2&quot;</source>
        <translation>%1 muss on oder off sein, nicht „%2“</translation>
    </message>
    <message>
        <source>%1 must be a number of days from 0 to %2, not &quot;%3&quot;</source>
        <translation>%1 muss eine Zahl von Tagen zwischen 0 und %2 sein, nicht „%3“</translation>
    </message>
    <message>
        <source>entry %1 in %2 could not be read completely; nothing is written to it until it is saved again or deleted</source>
        <translation>der Eintrag %1 in %2 konnte nicht vollständig gelesen werden; er wird erst wieder geschrieben, wenn er neu gespeichert oder gelöscht wird</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>Card reminder</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Gift reminder</source>
        <translation>Geschenk</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message numerus="yes">
        <source>%n reminders</source>
        <translation>
            <numerusform>%n Erinnerung</numerusform>
            <numerusform>%n Erinnerungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications shown now may be shown again today.</source>
        <translation>Die jetzt gezeigten Benachrichtigungen erscheinen heute vielleicht noch einmal.</translation>
    </message>
    <message>
        <source>could not start the notifications: %1</source>
        <translation>die Benachrichtigungen konnten nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>the notifications could not be sent</source>
        <translation>die Benachrichtigungen konnten nicht gesendet werden</translation>
    </message>
    <message>
        <source>--notify takes no value or &quot;each&quot;, not &quot;%1&quot;</source>
        <translation>--notify nimmt keinen Wert oder „each“, nicht „%1“</translation>
    </message>
    <message>
        <source>an anniversary that is no date of the calendar</source>
        <translation>ein Jahrestag, den es im Kalender nicht gibt</translation>
    </message>
    <message>
        <source>an anniversary&apos;s year before 1900 or after 2999</source>
        <translation>ein Jahrestag mit einem Jahr vor 1900 oder nach 2999</translation>
    </message>
    <message>
        <source>an anniversary named like an occasion of your own, which is left as it is</source>
        <translation>ein Jahrestag mit dem Namen eines eigenen Anlasses, der unverändert bleibt</translation>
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
        <translation>Liest die Kontakte einer vCard-Datei oder eines Ordners, in dem nach .vcf-Dateien
gesucht wird, oder eines Adressbuchs auf einem CardDAV-Server (eine https://-Adresse;
http:// nur zu diesem Rechner): PATH oder URL, sonst $FENNIMORE_CONTACTS, sonst die
zuletzt gewählte Quelle (PATH oder URL wird gemerkt). Jeder neue Geburtstag wird ein
Eintrag; einer mit dem Namen eines vorhandenen Geburtstags gibt diesem sein Datum.
Gibt die Meldung mit der Anzahl aus, die auch das Programm zeigt, dann je Grund eine
Zeile, wie viele Karten übergangen wurden (kein Geburtstag, ein Geburtstag, der kein
Datum ist, ein Geburtsjahr vor 1900 oder nach 2999); --verbose nennt diese Karten. Ein
Ordner ohne .vcf-Datei ist ein Fehler und wird nicht gemerkt. Dateien, die keine
regulären Dateien oder größer als 64 MB sind, werden nicht gelesen. Endet mit 1, wenn
eine Datei nicht gelesen wurde, der Server versagt hat oder der Speicher nicht jeden
Kontakt aufgenommen hat, und sagt, warum.

--anniversaries macht außerdem den Jahrestag jedes Kontakts (ANNIVERSARY,
X-ANNIVERSARY, X-EVOLUTION-ANNIVERSARY, X-KADDRESSBOOK-X-ANNIVERSARY oder ein X-ABDATE,
das Apple als Jahrestag beschriftet) zu einem jährlichen Anlass mit dem Namen des
Kontakts (seinen ersten 30 Zeichen), ohne Aufgabe, und sagt, wie viele neu waren. Ein
späterer Import gibt einem solchen Anlass das neue Datum des Kontakts und legt keinen
zweiten an; ein eigener Anlass mit diesem Namen bleibt, wie er ist. Ein Datum ohne Jahr
ergibt einen Anlass ohne erstes Jahr.

Ein Server wird über seine Adresse gefunden (sein /.well-known/carddav, der Principal
des Benutzers und das Adressbuch-Home); bei mehreren Adressbüchern wählt --book NAME
eines (die Wahl wird gemerkt). Das verwendete Adressbuch wird auf der
Standardfehlerausgabe genannt; die Adresse eines Kalenders wird abgelehnt. Ein späterer
Import holt nur die geänderten Karten. Der Benutzername kommt aus --user oder der
Adresse (https://NAME@host/); das Passwort aus der ersten Zeile der Standardeingabe mit
--password-stdin, sonst aus dem Schlüsselbund des Desktops, sonst wird es ohne Echo
abgefragt. Ein vom Server angenommenes Passwort wird im Schlüsselbund aufbewahrt, nie
in einer Datei; auf einen Schlüsselbund, der nicht binnen 5 s antwortet, wird nicht
noch einmal gewartet. --ca-file FILE vertraut den Zertifizierungsstellen einer
PEM-Datei, zusätzlich zu denen des Systems und von $SSL_CERT_FILE und $SSL_CERT_DIR;
eine Kopie davon wird für den Server aufbewahrt, spätere Aufrufe brauchen sie also
nicht mehr. Basic- und Digest-Anmeldungen werden beantwortet. $FENNIMORE_DAV_TIMEOUT
legt die Zeit für eine Anfrage in Sekunden fest.
</translation>
    </message>
    <message>
        <source>the settings in %1 could not be read completely; those not read keep their defaults, and nothing is written to them until a setting is changed</source>
        <translation>die Einstellungen in %1 konnten nicht vollständig gelesen werden; die nicht gelesenen behalten ihre Voreinstellungen, und nichts wird in sie geschrieben, bis eine Einstellung geändert wird</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Schedule card reminder</source>
        <translation>An Karte erinnern</translation>
    </message>
    <message>
        <source>Schedule gift reminder</source>
        <translation>An Geschenk erinnern</translation>
    </message>
    <message>
        <source>First Name:</source>
        <translation>Vorname:</translation>
    </message>
    <message>
        <source>Last Name:</source>
        <translation>Nachname:</translation>
    </message>
    <message>
        <source>Date of Birth:</source>
        <translation>Geboren am:</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Jahr:</translation>
    </message>
    <message>
        <source>Schedule task </source>
        <translation>Aufgabe planen </translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Start year:</source>
        <translation>Erstes Jahr:</translation>
    </message>
    <message>
        <source>Task text:</source>
        <translation>Aufgabe:</translation>
    </message>
    <message>
        <source>Add task:</source>
        <translation>Erinnern:</translation>
    </message>
    <message>
        <source>Birthday Item Screen</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>About Fennimore</source>
        <translation>Über Fennimore</translation>
    </message>
    <message>
        <source>Contacts: a vCard file, a folder or a server address</source>
        <translation>Kontakte: eine vCard-Datei, ein Ordner oder eine Serveradresse</translation>
    </message>
    <message>
        <source>vCard files (*.vcf *.VCF *.vcard)</source>
        <translation>vCard-Dateien (*.vcf *.VCF *.vcard)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>File, folder or https:// address:</source>
        <translation>Datei, Ordner oder https://-Adresse:</translation>
    </message>
    <message>
        <source>Sign in to %1</source>
        <translation>Bei %1 anmelden</translation>
    </message>
    <message>
        <source>The address book at %1 needs your user name and password. The password is kept in the desktop&apos;s secret store.</source>
        <translation>Das Adressbuch auf %1 braucht Ihren Benutzernamen und Ihr Passwort. Das Passwort wird im Schlüsselbund des Desktops aufbewahrt.</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Address books at %1</source>
        <translation>Adressbücher auf %1</translation>
    </message>
    <message>
        <source>Import the birthdays of:</source>
        <translation>Geburtstage importieren aus:</translation>
    </message>
    <message>
        <source>Import from contacts</source>
        <translation>Aus Kontakten importieren</translation>
    </message>
    <message>
        <source>Fetching contacts from %1…</source>
        <translation>Kontakte werden von %1 geholt …</translation>
    </message>
    <message>
        <source>Fetching contacts from %1:
%2 of %3 cards</source>
        <translation>Kontakte werden von %1 geholt:
%2 von %3 Karten</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>New Birthday</source>
        <translation>Neuer Geburtstag</translation>
    </message>
    <message>
        <source>Edit Birthday</source>
        <translation>Geburtstag bearbeiten</translation>
    </message>
    <message>
        <source>New Occasion</source>
        <translation>Neuer Anlass</translation>
    </message>
    <message>
        <source>Edit Occasion</source>
        <translation>Anlass bearbeiten</translation>
    </message>
    <message numerus="yes">
        <source>%n days before</source>
        <translation>
            <numerusform>%n Tag vorher</numerusform>
            <numerusform>%n Tage vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>List</name>
    <message>
        <source>Tap and hold to add new entries</source>
        <translation>Lange tippen, um Einträge hinzuzufügen</translation>
    </message>
    <message>
        <source>%1 today</source>
        <translation>heute %1</translation>
    </message>
    <message>
        <source>%1 tomorrow</source>
        <translation>morgen %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 in %n days</source>
        <translation>
            <numerusform>in %n Tag %1</numerusform>
            <numerusform>in %n Tagen %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Birthday today</source>
        <translation>Heute Geburtstag</translation>
    </message>
    <message>
        <source>Birthday tomorrow</source>
        <translation>Morgen Geburtstag</translation>
    </message>
    <message numerus="yes">
        <source>Birthday in %n days</source>
        <translation>
            <numerusform>Geburtstag in %n Tag</numerusform>
            <numerusform>Geburtstag in %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message numerus="yes">
        <source>%n days to go</source>
        <translation>
            <numerusform>noch %n Tag</numerusform>
            <numerusform>noch %n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 Jahr</translation>
    </message>
    <message numerus="yes">
        <source>%n years</source>
        <translation>
            <numerusform>%n Jahr</numerusform>
            <numerusform>%n Jahre</numerusform>
        </translation>
    </message>
    <message>
        <source>card</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>gift</source>
        <translation>Geschenk</translation>
    </message>
    <message>
        <source>card and gift</source>
        <translation>Karte und Geschenk</translation>
    </message>
    <message>
        <source>task</source>
        <translation>Aufgabe</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>New Birthday</source>
        <translation>Neuer Geburtstag</translation>
    </message>
    <message>
        <source>New Occasion</source>
        <translation>Neuer Anlass</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Import from contacts</source>
        <translation>Aus Kontakten importieren</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Anlass</translation>
    </message>
    <message>
        <source>By Priority</source>
        <translation>Nach Dringlichkeit</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>Nach Name</translation>
    </message>
    <message>
        <source>Edit reminder</source>
        <translation>Erinnerung bearbeiten</translation>
    </message>
    <message>
        <source>Delete reminder</source>
        <translation>Erinnerung löschen</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>There is an existing entry for this name. This item will not be saved.</source>
        <translation>Für diesen Namen gibt es schon einen Eintrag. Dieser Eintrag wird nicht gespeichert.</translation>
    </message>
    <message>
        <source>Duplicate item</source>
        <translation>Doppelter Eintrag</translation>
    </message>
    <message>
        <source>Please enter a task description or clear the task checkbox.</source>
        <translation>Bitte geben Sie eine Aufgabe ein oder nehmen Sie das Häkchen bei „Aufgabe planen“ weg.</translation>
    </message>
    <message>
        <source>An occasion with this description already exists. This item will not be saved.</source>
        <translation>Einen Anlass mit dieser Beschreibung gibt es schon. Dieser Eintrag wird nicht gespeichert.</translation>
    </message>
    <message>
        <source>The new reminder could not be saved because the settings store could not be changed. It has not been added.</source>
        <translation>Die neue Erinnerung konnte nicht gespeichert werden, weil sich der Einstellungsspeicher nicht ändern ließ. Sie wurde nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>The changes could not be saved because the settings store could not be changed. The reminder keeps its previous details.</source>
        <translation>Die Änderungen konnten nicht gespeichert werden, weil sich der Einstellungsspeicher nicht ändern ließ. Die Erinnerung behält ihre bisherigen Angaben.</translation>
    </message>
    <message>
        <source>Another program is using the settings store, so no contacts have been imported. Try again when it has finished.</source>
        <translation>Ein anderes Programm verwendet gerade den Einstellungsspeicher, deshalb wurden keine Kontakte importiert. Versuchen Sie es noch einmal, wenn es fertig ist.</translation>
    </message>
    <message>
        <source>These contacts files were not read, so their contacts have not been imported:</source>
        <translation>Diese Kontaktdateien wurden nicht gelesen, ihre Kontakte wurden deshalb nicht importiert:</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Permanently remove birthday for &apos;%1&apos;?</source>
        <translation>Geburtstag von „%1“ endgültig löschen?</translation>
    </message>
    <message>
        <source>Permanently remove occasion of &apos;%1&apos;?</source>
        <translation>Anlass „%1“ endgültig löschen?</translation>
    </message>
    <message>
        <source>The help page could not be found. It was looked for at:
%1</source>
        <translation>Die Hilfeseite wurde nicht gefunden. Gesucht wurde hier:
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened because xdg-open, which passes it to the web browser, could not be started.

The page is at:
%1</source>
        <translation>Die Hilfeseite konnte nicht geöffnet werden, weil xdg-open, das sie an den Webbrowser übergibt, nicht gestartet werden konnte.

Die Seite liegt hier:
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened because no web browser was found.

The page is at:
%1</source>
        <translation>Die Hilfeseite konnte nicht geöffnet werden, weil kein Webbrowser gefunden wurde.

Die Seite liegt hier:
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened: xdg-open ended with code %2.

The page is at:
%1</source>
        <translation>Die Hilfeseite konnte nicht geöffnet werden: xdg-open endete mit dem Code %2.

Die Seite liegt hier:
%1</translation>
    </message>
    <message>
        <source>The reminder could not be deleted because the settings store could not be changed. It is still in the list.</source>
        <translation>Die Erinnerung konnte nicht gelöscht werden, weil sich der Einstellungsspeicher nicht ändern ließ. Sie steht weiterhin in der Liste.</translation>
    </message>
    <message>
        <source>Fennimore is already running but does not answer. Wait a moment and start it again, or end the other copy first.</source>
        <translation>Fennimore läuft bereits, antwortet aber nicht. Warten Sie einen Moment und starten Sie es dann noch einmal, oder beenden Sie zuerst das andere Fennimore.</translation>
    </message>
    <message>
        <source>Fennimore cannot make sure that only one copy of it runs, because no private folder for it can be had (%1). Set XDG_RUNTIME_DIR to a folder that only you can use and start it again.</source>
        <translation>Fennimore kann nicht sicherstellen, dass es nur einmal läuft, weil es keinen privaten Ordner dafür bekommt (%1). Setzen Sie XDG_RUNTIME_DIR auf einen Ordner, den nur Sie verwenden können, und starten Sie es noch einmal.</translation>
    </message>
    <message>
        <source>%1 could not be read completely: %2</source>
        <translation>%1 konnte nicht vollständig gelesen werden: %2</translation>
    </message>
    <message>
        <source>Your reminders could not be read, so the list is empty.

%1.</source>
        <translation>Ihre Erinnerungen konnten nicht gelesen werden, deshalb ist die Liste leer.

%1.</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No contacts have been imported</source>
        <translation>Es wurden keine Kontakte importiert</translation>
    </message>
    <message numerus="yes">
        <source>%n contacts have been imported</source>
        <translation>
            <numerusform>%n Kontakt wurde importiert</numerusform>
            <numerusform>%n Kontakte wurden importiert</numerusform>
        </translation>
    </message>
    <message>
        <source>No contact could be saved because the settings store could not be changed. Nothing has been imported.</source>
        <translation>Kein Kontakt konnte gespeichert werden, weil sich der Einstellungsspeicher nicht ändern ließ. Es wurde nichts importiert.</translation>
    </message>
    <message numerus="yes">
        <source>%n contacts could not be saved because the settings store could not be changed. They have not been imported.</source>
        <translation>
            <numerusform>%n Kontakt konnte nicht gespeichert werden, weil sich der Einstellungsspeicher nicht ändern ließ. Er wurde nicht importiert.</numerusform>
            <numerusform>%n Kontakte konnten nicht gespeichert werden, weil sich der Einstellungsspeicher nicht ändern ließ. Sie wurden nicht importiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Another program deleted &apos;%1&apos; while you were editing it. Keep it?</source>
        <translation>Ein anderes Programm hat „%1“ gelöscht, während Sie den Eintrag bearbeitet haben. Behalten?</translation>
    </message>
    <message>
        <source>Another program also changed &apos;%1&apos; while you were editing it. Where you both changed the same detail, your change has been kept.</source>
        <translation>Ein anderes Programm hat „%1“ ebenfalls geändert, während Sie den Eintrag bearbeitet haben. Wo Sie beide dieselbe Angabe geändert haben, gilt Ihre Änderung.</translation>
    </message>
    <message>
        <source>the settings (those not read keep their defaults)</source>
        <translation>die Einstellungen (die nicht gelesenen behalten ihre Standardwerte)</translation>
    </message>
    <message>
        <source>Some of your reminders could not be read completely from %1:

%2

They show what could be read. Nothing is written to them until you save or delete them.</source>
        <translation>Einige Ihrer Erinnerungen konnten nicht vollständig aus %1 gelesen werden:

%2

Sie zeigen, was gelesen werden konnte. Sie werden erst wieder geschrieben, wenn Sie sie speichern oder löschen.</translation>
    </message>
    <message>
        <source>No anniversaries have been imported</source>
        <translation>Es wurden keine Jahrestage importiert</translation>
    </message>
    <message numerus="yes">
        <source>%n anniversaries have been imported</source>
        <translation>
            <numerusform>%n Jahrestag wurde importiert</numerusform>
            <numerusform>%n Jahrestage wurden importiert</numerusform>
        </translation>
    </message>
</context>
</TS>
