/*
 * Builds the version 6 window on the shared base, which receives the version; Inicia runs last,
 * once the form is set up.
 */
#include "U_RMapeamentoDesossaV6.h"

#include "NumEdit.h"
#include "ui_U_RMapeamentoDesossaV6.h"

TF_RMapeamentoDesossaV6::TF_RMapeamentoDesossaV6(QWidget *parent)
    : TCF_RMapeamentoDesossa(r13::Versao::V6, parent)
    , ui(std::make_unique<Ui::TF_RMapeamentoDesossaV6>())
{
    setObjectName(QStringLiteral("F_RMapeamentoDesossaV6"));
    setupForm(*ui);
    Inicia();
}

// Defined here because unique_ptr needs the complete form type to delete it.
TF_RMapeamentoDesossaV6::~TF_RMapeamentoDesossaV6() = default;

QWidget *CriaF_RMapeamentoDesossaV6(QWidget *dona)
{
    return new TF_RMapeamentoDesossaV6(dona);
}
