#pragma once
// The captions of a window that do not show whole: a label, check box or
// radio button whose text needs more room than the control gives it.

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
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
    for (const QCheckBox *caixa : janela->findChildren<QCheckBox *>())
        confere(caixa, caixa->text(), caixa->sizeHint().width());
    for (const QRadioButton *opcao : janela->findChildren<QRadioButton *>())
        confere(opcao, opcao->text(), opcao->sizeHint().width());
    return cortadas;
}
