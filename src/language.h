// The program speaks German only. The texts of its own controls are German
// literals; the buttons and texts that the toolkit and GTK put into dialogs
// come from their German message catalogues, whatever UTF-8 locale the user
// runs. On Windows the toolkit's catalogue is one of the program's
// resources, and message boxes take their button labels from it.
#ifndef DUZEDAZIZODAVA_LANGUAGE_H
#define DUZEDAZIZODAVA_LANGUAGE_H

// Sets the character conversion of file contents from the environment
// (LC_ALL / LC_CTYPE / LANG); without it GTK leaves the C locale active.
void UseEnvironmentEncoding();

// Before the toolkit starts: asks GTK for German texts.
void AskForGermanTexts();

// Once the toolkit runs: the sorted lists follow the collation of the
// environment's locale, GTK looks its texts up in German, and the toolkit's
// own texts come from its German catalogue.
void UseGermanTexts();

#endif
