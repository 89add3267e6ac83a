#pragma once
// What the reports' filter windows do alike with their controls: a date pair
// switched on and off by its check box, the production-line list, the lines of
// a typed list and the code a search hands back.

#include <QStringList>
#include <initializer_list>

class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace data {
class DataSet;
}

namespace comum {

// Enables or disables the date edits of a filter, white when on and grey when off.
void HabilitaDatas(std::initializer_list<QWidget *> datas, bool habilita);

// Fills the line list from the lines' data set (ID_LINHA_PRODUCAO, DESCRICAO),
// without signals; each window then chooses its preset.
void PreencheLinhas(QComboBox *lista, const data::DataSet &linhas);
// The same for any list of codes: the text shown and the code as the item's data.
void PreencheLista(QComboBox *lista, const data::DataSet &itens, const QString &codigo, const QString &texto);

// The lines of a memo as typed (none when it is empty).
QStringList LinhasDoMemo(const QPlainTextEdit *memo);

// A code that a search handed back, as a number; "'<texto>' não é um valor
// numérico válido." otherwise.
double NumeroEscolhido(const QString &texto);

} // namespace comum
