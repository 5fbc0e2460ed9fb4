<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="fr">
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
        <translation>Prénom :</translation>
    </message>
    <message>
        <source>Last Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Date of Birth:</source>
        <translation>Naissance :</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Année :</translation>
    </message>
    <message>
        <source>Schedule task </source>
        <translation>Prévoir une tâche </translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>Start year:</source>
        <translation>Depuis :</translation>
    </message>
    <message>
        <source>Task text:</source>
        <translation>Tâche :</translation>
    </message>
    <message>
        <source>Add task:</source>
        <translation>Rappel :</translation>
    </message>
    <message>
        <source>Birthday Item Screen</source>
        <translation>Fiche</translation>
    </message>
    <message>
        <source>About Fennimore</source>
        <translation>À propos de Fennimore</translation>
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
        <translation><numerusform>%n jour avant</numerusform><numerusform>%n jours avant</numerusform></translation>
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
        <translation><numerusform>%1 dans %n jour</numerusform><numerusform>%1 dans %n jours</numerusform></translation>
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
        <translation><numerusform>Anniversaire dans %n jour</numerusform><numerusform>Anniversaire dans %n jours</numerusform></translation>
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
        <translation><numerusform>Encore %n jour</numerusform><numerusform>Encore %n jours</numerusform></translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 an</translation>
    </message>
    <message numerus="yes">
        <source>%n years</source>
        <translation><numerusform>%n an</numerusform><numerusform>%n ans</numerusform></translation>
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
        <translation>Veuillez décrire la tâche ou décocher la case « Prévoir une tâche ».</translation>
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
        <translation>Un autre programme utilise la base des réglages ; aucun contact n’a donc été importé. Réessayez quand il aura terminé.</translation>
    </message>
    <message>
        <source>These contacts files were not read, so their contacts have not been imported:</source>
        <translation>Ces fichiers de contacts n’ont pas été lus ; leurs contacts n’ont donc pas été importés :</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation><numerusform>et %n autre</numerusform><numerusform>et %n autres</numerusform></translation>
    </message>
    <message>
        <source>Permanently remove birthday for '%1'?</source>
        <translation>Supprimer définitivement l’anniversaire de « %1 » ?</translation>
    </message>
    <message>
        <source>Permanently remove occasion of '%1'?</source>
        <translation>Supprimer définitivement l’événement « %1 » ?</translation>
    </message>
    <message>
        <source>The help page could not be found. It was looked for at:
%1</source>
        <translation>La page d’aide est introuvable. Elle a été cherchée ici :
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened because xdg-open, which passes it to the web browser, could not be started.

The page is at:
%1</source>
        <translation>La page d’aide n’a pas pu être ouverte, car xdg-open, qui la transmet au navigateur web, n’a pas pu être lancé.

La page se trouve ici :
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened because no web browser was found.

The page is at:
%1</source>
        <translation>La page d’aide n’a pas pu être ouverte, car aucun navigateur web n’a été trouvé.

La page se trouve ici :
%1</translation>
    </message>
    <message>
        <source>The help page could not be opened: xdg-open ended with code %2.

The page is at:
%1</source>
        <translation>La page d’aide n’a pas pu être ouverte : xdg-open s’est terminé avec le code %2.

La page se trouve ici :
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
        <translation>%1 n’a pas pu être lu entièrement : %2</translation>
    </message>
    <message>
        <source>Your reminders could not be read, so the list is empty.

%1.</source>
        <translation>Vos rappels n’ont pas pu être lus ; la liste est donc vide.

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
</context>
</TS>