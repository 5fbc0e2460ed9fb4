<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="de">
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
        <translation><numerusform>%n Tag vorher</numerusform><numerusform>%n Tage vorher</numerusform></translation>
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
        <translation><numerusform>in %n Tag %1</numerusform><numerusform>in %n Tagen %1</numerusform></translation>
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
        <translation><numerusform>Geburtstag in %n Tag</numerusform><numerusform>Geburtstag in %n Tagen</numerusform></translation>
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
        <translation><numerusform>noch %n Tag</numerusform><numerusform>noch %n Tage</numerusform></translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 Jahr</translation>
    </message>
    <message numerus="yes">
        <source>%n years</source>
        <translation><numerusform>%n Jahr</numerusform><numerusform>%n Jahre</numerusform></translation>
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
        <translation><numerusform>und %n weitere</numerusform><numerusform>und %n weitere</numerusform></translation>
    </message>
    <message>
        <source>Permanently remove birthday for '%1'?</source>
        <translation>Geburtstag von „%1“ endgültig löschen?</translation>
    </message>
    <message>
        <source>Permanently remove occasion of '%1'?</source>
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
</context>
</TS>