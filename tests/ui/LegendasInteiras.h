#pragma once
// The captions of a window that do not show whole: a label, check box or
// radio button whose text needs more room than the control gives it.

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>
#include <QWidget>

inline QStringList legendasCortadas(const QWidget *janela)
{
    QStringList cortadas;
    const auto confere = [&](const QWidget *controle, const QString &texto, int precisa) {
        if (controle->isVisibleTo(janela) && !texto.isEmpty() && precisa > controle->width())
            cortadas << QStringLiteral("%1 \"%2\": %3 de %4 px")
                            .arg(controle->objectName(), texto)
                            .arg(controle->width())
                            .arg(precisa);
    };
    for (const QLabel *rotulo : janela->findChildren<QLabel *>())
        if (!rotulo->wordWrap())
            confere(rotulo, rotulo->text(), rotulo->minimumSizeHint().width());
    // A box's text starts where the style puts the contents, after the mark.
    const auto texto = [&](const QAbstractButton *botao, QStyle::SubElement conteudo) {
        QStyleOptionButton opcao;
        opcao.initFrom(botao);
        opcao.text = botao->text();
        const QRect area = botao->style()->subElementRect(conteudo, &opcao, botao);
        const QString visivel = QString(botao->text()).remove(QLatin1Char('&'));
        confere(botao, botao->text(), area.left() + botao->fontMetrics().horizontalAdvance(visivel));
    };
    for (const QCheckBox *caixa : janela->findChildren<QCheckBox *>())
        texto(caixa, QStyle::SE_CheckBoxContents);
    for (const QRadioButton *opcao : janela->findChildren<QRadioButton *>())
        texto(opcao, QStyle::SE_RadioButtonContents);
    return cortadas;
}
