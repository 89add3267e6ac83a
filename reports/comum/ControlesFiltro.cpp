#include "ControlesFiltro.h"

#include "data/DataSet.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <stdexcept>

namespace comum {

void HabilitaDatas(std::initializer_list<QWidget *> datas, bool habilita)
{
    for (QWidget *w : datas) {
        w->setEnabled(habilita);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, habilita ? QColor(Qt::white) : w->palette().color(QPalette::Button));
        w->setPalette(p);
    }
}

void PreencheLinhas(QComboBox *lista, const data::DataSet &linhas)
{
    PreencheLista(lista, linhas, QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DESCRICAO"));
}

void PreencheLista(QComboBox *lista, const data::DataSet &itens, const QString &codigo, const QString &texto)
{
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    const int id = itens.indexOf(codigo);
    const int descricao = itens.indexOf(texto);
    for (int r = 0; r < itens.recordCount(); ++r)
        lista->addItem(itens.value(r, descricao).toString(), itens.value(r, id).toDouble());
}

QStringList LinhasDoMemo(const QPlainTextEdit *memo)
{
    const QString texto = memo->toPlainText();
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
}

double NumeroEscolhido(const QString &texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto).toStdString());
    return n;
}

} // namespace comum
