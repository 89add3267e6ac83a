#pragma once
// Creation of the report filter windows, one per entry point. Each returns a new
// window owned by `dona` (the module's hidden owner window).

class QWidget;

QWidget *CriaF_RMapeamentoDesossaV6(QWidget *dona);
QWidget *CriaF_RMapeamentoDesossaV7(QWidget *dona);
QWidget *CriaF_RRastreabilidadeSinteseDesossaV7(QWidget *dona);
QWidget *CriaF_RRastreio(QWidget *dona);
