/*
 * Builds the version 7 window on the shared base and maps its two radio buttons to the order
 * index.
 */
#include "U_RMapeamentoDesossaV7.h"

#include "NumEdit.h"
#include "ui_U_RMapeamentoDesossaV7.h"

#include <QRadioButton>

TF_RMapeamentoDesossaV7::TF_RMapeamentoDesossaV7(QWidget *parent)
    : TCF_RMapeamentoDesossa(r13::Versao::V7, parent)
    , ui(std::make_unique<Ui::TF_RMapeamentoDesossaV7>())
{
    setObjectName(QStringLiteral("F_RMapeamentoDesossaV7"));
    setupForm(*ui);
    Inicia();
}

TF_RMapeamentoDesossaV7::~TF_RMapeamentoDesossaV7() = default;

// Reads as 0 whenever rbHorarioDesossa is not checked.
int TF_RMapeamentoDesossaV7::ordenacao() const
{
    return ui->rbHorarioDesossa->isChecked() ? 1 : 0;
}

// An item other than 1, such as 2 or -1, selects rbSequenciaAbate.
void TF_RMapeamentoDesossaV7::setOrdenacao(int item)
{
    (item == 1 ? ui->rbHorarioDesossa : ui->rbSequenciaAbate)->setChecked(true);
}

QWidget *CriaF_RMapeamentoDesossaV7(QWidget *dona)
{
    return new TF_RMapeamentoDesossaV7(dona);
}
