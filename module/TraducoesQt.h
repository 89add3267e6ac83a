#pragma once
// Qt's own texts (print dialog, standard buttons, context menus of the edits)
// in Brazilian Portuguese, from the translations Qt ships
// (Debian: qt6-translations-l10n).

// Installs them on the Qt application, unless Qt's texts are already
// translated there (the host installed a translator of its own, which stays
// as it is). Without the translation files the texts stay in English.
void CarregaTraducoesQt();

// Removes what CarregaTraducoesQt installed, before the module lets go of the
// application.
void LiberaTraducoesQt();
