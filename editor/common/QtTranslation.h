#pragma once
// Qt's own texts in German, as the programs' own texts are, whatever the user's locale.

class QTranslator;

// Loads Qt's German translation into translator and installs it in the application: key names in menus
// ("Strg+C"), the file dialog, a text box's context menu. Qt's translations touch only Qt's own texts. Where the
// system has none, nothing is installed and false comes back: those texts then stay English.
bool installQtGerman(QTranslator& translator);
